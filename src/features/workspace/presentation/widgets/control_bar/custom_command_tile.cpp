/*
 * Builds and paints one row of the custom command list from its own copy of the command. Clicks
 * leave the row as signals without arguments, so whoever creates the tile has to remember which
 * command they concern. After construction, one setter switches the run button and another stores
 * the dragged look, which paintEvent turns into fill and border colours.
 */
#include "features/workspace/presentation/widgets/control_bar/custom_command_tile.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "features/workspace/presentation/widgets/control_bar/drag_handle.h"
#include "ui/controls/elided_label.h"
#include "ui/controls/painted_button.h"
#include "ui/theme/app_theme.h"

namespace halvex {

CustomCommandTile::CustomCommandTile(int index, CustomCommand customCommand, bool enabled, QWidget* parent)
    : QWidget(parent), _index(index), _customCommand(std::move(customCommand)) {
  // The parameter has already been moved from here, so the body reads the member instead.
  setObjectName(QStringLiteral("customCommand:") + _customCommand.id);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 6, 4, 6);
  row->setSpacing(2);
  _handle = new DragHandle(this);
  row->addWidget(_handle);

  auto* texts = new QVBoxLayout;
  texts->setContentsMargins(0, 0, 0, 0);
  texts->setSpacing(2);
  _name = new ElidedLabel(_customCommand.name, this);
  _name->setObjectName(QStringLiteral("name"));
  QFont nameFont = _name->font();
  nameFont.setPixelSize(13);
  nameFont.setBold(true);
  _name->setFont(nameFont);
  _command = new ElidedLabel(_customCommand.command, this);
  _command->setObjectName(QStringLiteral("command"));
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPixelSize(11);
  _command->setFont(mono);
  _command->setTone(ElidedLabel::Tone::dimmed);
  texts->addWidget(_name);
  texts->addWidget(_command);
  // The texts take all the spare width, while the buttons after them keep their fixed sizes.
  row->addLayout(texts, 1);

  _run = new PaintedButton(PaintedButton::Kind::outlined, QStringLiteral("运行"), this);
  _run->setObjectName(QStringLiteral("run"));
  _run->setAccent(true);
  _run->setFixedSize(52, 32);
  _run->setEnabled(enabled);
  connect(_run, &QAbstractButton::clicked, this, &CustomCommandTile::runClicked);
  row->addWidget(_run);
  // The name doubles as object name and symbol name, so changing it also changes the icon
  // requested. The click is forwarded directly to the tile signal passed as a member pointer.
  auto symbolButton = [this, row](const QString& name, const QString& hint, void (CustomCommandTile::*clicked)()) {
    auto* b = new PaintedButton(PaintedButton::Kind::flat, {}, this);
    b->setObjectName(name);
    b->setSymbol(name, 18);
    b->setFixedSize(30, 30);
    b->setToolTip(hint);
    // A symbol alone: assistive tools read the hover text.
    b->setAccessibleName(hint);
    connect(b, &QAbstractButton::clicked, this, clicked);
    row->addWidget(b);
    return b;
  };
  _edit = symbolButton(QStringLiteral("edit"), QStringLiteral("编辑"), &CustomCommandTile::editClicked);
  _delete = symbolButton(QStringLiteral("delete"), QStringLiteral("删除"), &CustomCommandTile::deleteClicked);
}

// Follows the rule for the run button alone; dragging, editing and deleting stay available when it
// is off.
void CustomCommandTile::setEnabledRule(bool enabled) { _run->setEnabled(enabled); }

void CustomCommandTile::setDragged(bool dragged) {
  if (dragged == _dragged) return;
  _dragged = dragged;
  update();
}

void CustomCommandTile::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(_dragged ? c.surfaceContainerHighest : c.surfaceContainer);
  p.setPen(QPen(_dragged ? c.primary : c.outlineVariant, 1));
  // The half-pixel inset centres the 1 px pen inside the widget: at width 200 the outline runs
  // from 0.5 to 199.5 and is not cut at the edges.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace halvex
