#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "features/workspace/domain/projector_group.h"
#include "features/workspace/domain/projector_node.h"

class QRandomGenerator;

namespace halvex {

// The group dialogs' rules, without widgets.

// The sixteen group colours (ARGB) in the order offered; a new group starts with the first.
inline constexpr std::array<quint32, 16> kGroupPalette = {
    0xFFF44336, 0xFFE91E63, 0xFF9C27B0, 0xFF673AB7, 0xFF3F51B5, 0xFF2196F3, 0xFF03A9F4, 0xFF00BCD4,
    0xFF009688, 0xFF4CAF50, 0xFF8BC34A, 0xFFCDDC39, 0xFFFFC107, 0xFFFF9800, 0xFFFF5722, 0xFF795548,
};

// The one rule for a group's OSC address: "/group/" and the trimmed, lower-cased name with
// every run of characters other than a-z and 0-9 turned into one "-" (runs at the ends too).
QString groupOscAddress(const QString& name);

// A new group's id: the microseconds since the epoch, "_", a random number below 99999.
QString newGroupId(qint64 microsSinceEpoch, QRandomGenerator& random);

// How many projectors belong to the group.
int groupProjectorCount(const QString& groupId, const QList<ProjectorNode>& nodes);
// "3 projectors  ·  /group/stage"; the address part only when there is one.
QString groupCountLine(int count, const QString& oscAddress);
// The delete question's text.
QString deleteGroupQuestion(const QString& name, int count);

// The message beside the name field while it holds a control character (a pasted line break);
// none when it holds none.
std::optional<QString> groupNameControlError(const QString& typed);

// What saving the editor's name gives: the refusal, or the trimmed name and its address.
struct GroupNameCheck {
  // "分组名称不能为空", "不能包含控制字符（如回车、换行）" or "该分组名称已存在"; empty when it may be saved
  QString error;
  QString name;
  QString oscAddress;
  bool ok() const { return error.isEmpty(); }
};
// `editedId`: the edited group's id (none for a new group), which never conflicts with itself.
GroupNameCheck checkGroupName(const QString& typed, const std::optional<QString>& editedId,
                              const QList<ProjectorGroup>& groups);

}  // namespace halvex
