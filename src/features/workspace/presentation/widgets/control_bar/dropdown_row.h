#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/workspace/presentation/widgets/control_bar/control_bar_tables.h"

class QLabel;

namespace halvex {

class DropdownCombo;
class PaintedButton;

// `DropdownRow`: an optional small label, the drop-down over a table of command to caption,
// and "设置" beside it. Choosing an entry reports its command; "设置" reports a click, and
// is disabled while setting is not allowed.
class DropdownRow : public QWidget {
  Q_OBJECT
 public:
  // The picture of an entry's command: a provider the list asks, not an event.
  using IconBuilder = std::function<std::optional<QIcon>(const QString& command)>;

  DropdownRow(const std::optional<QString>& label, const QList<CommandChoice>& items, const QString& value,
              int menuHeight = 250, IconBuilder iconBuilder = {}, QWidget* parent = nullptr);

  // The stored command shown in the list.
  void setValue(const QString& command);
  QString value() const { return _value; }
  // "设置" is disabled while the control bar is not enabled.
  void setSetEnabled(bool enabled);

  DropdownCombo* combo() const { return _combo; }
  PaintedButton* setButton() const { return _set; }
  QLabel* label() const { return _label; }

 Q_SIGNALS:
  // The operator chose an entry (also the one shown).
  void commandChosen(const QString& command);
  // The operator pressed "设置".
  void setClicked();

 private:
  QList<CommandChoice> _items;
  QString _value;
  QLabel* _label = nullptr;
  DropdownCombo* _combo;
  PaintedButton* _set;
};

}  // namespace halvex
