/*
 * Builds a row from a table of commands and captions and translates between the two: the combo
 * works with indexes, the outside with commands. Entries are added in the order of _items, so a
 * combo index is also an index into _items, and both lambdas rely on that. A choice by the
 * operator updates _value and is reported; setValue changes the shown entry without a report.
 */
#include "features/workspace/presentation/widgets/control_bar/dropdown_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "features/workspace/presentation/widgets/control_bar/dropdown_combo.h"
#include "ui/controls/painted_button.h"

namespace halvex {

DropdownRow::DropdownRow(const std::optional<QString>& label, const QList<CommandChoice>& items, const QString& value,
                         int menuHeight, IconBuilder iconBuilder, QWidget* parent)
    : QWidget(parent), _items(items), _value(value) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  if (label) {
    _label = new QLabel(*label, this);
    _label->setObjectName(QStringLiteral("dropdownLabel"));
    _label->setTextFormat(Qt::PlainText);
    QFont f = _label->font();
    f.setPixelSize(12);
    _label->setFont(f);
    _label->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(_label);
  }
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  _combo = new DropdownCombo(menuHeight, this);
  // The command is stored as the entry's user data, where setValue looks it up.
  for (const CommandChoice& item : _items) _combo->addItem(item.caption, item.command);
  if (iconBuilder) {
    _combo->setIconSize(QSize(18, 18));
    _combo->setIconSource([this, iconBuilder](int index) {
      return index < _items.size() ? iconBuilder(_items[index].command) : std::nullopt;
    });
  }
  setValue(value);
  // activated, not currentIndexChanged: the operator's choice, also of the entry shown.
  connect(_combo, &QComboBox::activated, this, [this](int index) {
    if (index < 0 || index >= _items.size()) return;
    _value = _items[index].command;
    Q_EMIT commandChosen(_value);
  });
  row->addWidget(_combo, 1);
  _set = new PaintedButton(PaintedButton::Kind::outlined, QStringLiteral("设置"), this);
  _set->setObjectName(QStringLiteral("set"));
  _set->setFixedWidth(64);
  // Starts disabled and stays so until setSetEnabled(true) is called.
  _set->setEnabled(false);
  connect(_set, &QAbstractButton::clicked, this, &DropdownRow::setClicked);
  row->addWidget(_set);
  column->addLayout(row);
}

void DropdownRow::setValue(const QString& command) {
  _value = command;
  // An unknown command gives -1, which leaves the box without a current entry while value() still
  // returns that command.
  const int index = _combo->findData(command);
  _combo->setCurrentIndex(index);
}

void DropdownRow::setSetEnabled(bool enabled) { _set->setEnabled(enabled); }

}  // namespace halvex
