#pragma once

#include <QColor>
#include <QString>

namespace halvex {

// One entry of the card menu's group submenu.
struct GroupMenuEntry {
  enum class Kind { group, divider, newGroup, removeFromGroup };
  Kind kind = Kind::group;
  QString caption;
  QColor color;          // the group's dot
  bool current = false;  // the projector's own group: a check mark
  QString groupId;       // the group a `group` entry assigns
};

}  // namespace halvex
