/*
 * Edits one group's name and colour and writes the result to the workspace. The constructor fills
 * the field and the palette from the given group, or starts with an empty name and the first
 * palette colour. Typing checks for control characters only; the check for empty and duplicate
 * names waits for _save, which leaves the dialog open on a refusal. On success the group goes to
 * the workspace and into _saved before accept(), because the opener reads saved() as the dialog
 * finishes.
 */
#include "features/workspace/presentation/widgets/dialogs/groups/group_editor_dialog.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/theme/app_theme.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "ui/icons.h"
#include "ui/dialogs/question_service.h"
#include "features/workspace/presentation/widgets/dialogs/groups/group_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/groups/group_rules.h"
#include "features/workspace/presentation/widgets/dialogs/projector/form_field.h"

namespace halvex {

namespace {

constexpr int kSwatchSize = 28;
constexpr int kSwatchColumns = 8;

// A round palette swatch; the chosen one carries a white check mark and a ring.
class ColorSwatch : public QAbstractButton {
 public:
  ColorSwatch(quint32 argb, QWidget* parent) : QAbstractButton(parent), _argb(argb) {
    // The name holds the colour in upper-case hex: 0xFFF44336 gives "Swatch:FFF44336".
    setObjectName(QStringLiteral("Swatch:") + QString::number(argb, 16).toUpper());
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Three pixels on each side of the disc leave room for the ring and the focus line: 28 + 6 =
    // 34.
    setFixedSize(kSwatchSize + 6, kSwatchSize + 6);
    setFocusPolicy(Qt::TabFocus);
  }
  quint32 argb() const { return _argb; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(3, 3, kSwatchSize, kSwatchSize);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(_argb));
    p.drawEllipse(disc);
    if (isChecked()) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(AppTheme::current().onSurface, 2));
      p.drawEllipse(QRectF(1, 1, kSwatchSize + 4, kSwatchSize + 4));
      const QPixmap check = tintedPixmap(QStringLiteral("check"), Qt::white, 18, devicePixelRatioF());
      // Centres the 18-pixel mark in the disc: 3 + (28 - 18) / 2 = 8 from the left and the top.
      p.drawPixmap(QPointF(3 + (kSwatchSize - 18) / 2.0, 3 + (kSwatchSize - 18) / 2.0), check);
    }
    if (hasFocus()) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(AppTheme::current().primary, 1, Qt::DotLine));
      // The half-pixel inset keeps the one-pixel line inside the widget: the outline runs from 0.5
      // to 33.5 of 34.
      p.drawEllipse(QRectF(0.5, 0.5, kSwatchSize + 5, kSwatchSize + 5));
    }
  }

 private:
  quint32 _argb;
};

}  // namespace

// The title tests the parameter before it is moved from. _color then reads the member _existing,
// so the class must go on declaring _existing before _color.
GroupEditorDialog::GroupEditorDialog(ProviderContainer& container, QWidget* from,
                                     std::optional<ProjectorGroup> existing)
    : DialogFrame(from, existing ? QStringLiteral("编辑分组") : QStringLiteral("新建分组")),
      _container(&container),
      _existing(std::move(existing)),
      _color(_existing ? _existing->color : kGroupPalette.front()) {
  setObjectName(QStringLiteral("GroupEditorDialog"));
  setFixedWidth(380);
  container.watch(workspaceProvider, this);
  const ColorScheme& c = AppTheme::current();

  _name = new FormField(QStringLiteral("分组名称"), this);
  _name->setObjectName(QStringLiteral("GroupName"));
  _name->setText(_existing ? _existing->name : QString());
  bodyLayout()->addWidget(_name);
  // Every change clears a shown refusal, except that a control character is refused at once.
  connect(_name->edit(), &QLineEdit::textChanged, this,
          [this](const QString& text) { _name->setError(groupNameControlError(text)); });

  auto* caption = makeTextLabel(QStringLiteral("颜色"), this, 13, QFont::DemiBold, c.onSurface);
  bodyLayout()->addSpacing(4);
  bodyLayout()->addWidget(caption);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(6);
  for (std::size_t i = 0; i < kGroupPalette.size(); ++i) {
    auto* swatch = new ColorSwatch(kGroupPalette[i], this);
    // A group whose colour is not in the palette starts with no swatch checked and keeps that
    // colour unless one is clicked.
    swatch->setChecked(kGroupPalette[i] == _color);
    connect(swatch, &QAbstractButton::clicked, this, [this, argb = kGroupPalette[i]] { _chooseColor(argb); });
    // Fills row by row, eight to a row: index 10 lands in row 1, column 2.
    grid->addWidget(swatch, int(i) / kSwatchColumns, int(i) % kSwatchColumns);
    _swatches << swatch;
  }
  // The empty column after the last swatch takes the spare width, which keeps the swatches
  // together on the left.
  grid->setColumnStretch(kSwatchColumns, 1);
  bodyLayout()->addLayout(grid);

  _cancel = addButton(QStringLiteral("取消"), ButtonStyle::text);
  _saveButton = addButton(_existing ? QStringLiteral("保存") : QStringLiteral("创建"), ButtonStyle::filled);
  _saveButton->setObjectName(QStringLiteral("SaveGroupButton"));
  connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(_saveButton, &QPushButton::clicked, this, &GroupEditorDialog::_save);
}

void GroupEditorDialog::showEvent(QShowEvent* event) {
  DialogFrame::showEvent(event);
  _name->edit()->setFocus(Qt::OtherFocusReason);
}

// A click has already toggled the checkable swatch, so clicking the chosen one unchecks it.
// Setting every swatch from the colour checks it again and clears the others. The cast holds
// because only ColorSwatch objects go into _swatches.
void GroupEditorDialog::_chooseColor(quint32 color) {
  _color = color;
  for (QAbstractButton* b : _swatches) b->setChecked(static_cast<ColorSwatch*>(b)->argb() == color);
}

void GroupEditorDialog::_save() {
  if (!_container) return;
  WorkspaceNotifier& workspace = _container->read(workspaceProvider);
  // The other groups as they are now, not as they were when the editor opened.
  const GroupNameCheck check = checkGroupName(
      _name->text(), _existing ? std::optional<QString>(_existing->id) : std::nullopt, workspace.groups());
  if (!check.ok()) {
    _name->setError(check.error);
    return;
  }
  ProjectorGroup group;
  // An edited group keeps its id, since projectors refer to their group by it; only a new group
  // draws one from the clock and the random generator.
  group.id = _existing ? _existing->id
                       : newGroupId(workspace.settings().clock->currentMicrosSinceEpoch(), *QRandomGenerator::global());
  group.name = check.name;
  group.color = _color;
  group.oscAddress = check.oscAddress;
  if (_existing)
    workspace.updateGroup(group);
  else
    workspace.addGroup(group);
  _saved = group;
  accept();
}

}  // namespace halvex
