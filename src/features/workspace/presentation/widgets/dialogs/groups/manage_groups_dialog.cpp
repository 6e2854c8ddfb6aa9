/*
 * Shows the workspace's groups as rows with edit and delete buttons, and rebuilds all rows
 * whenever the workspace reports a change. The rows hold no live link to the workspace: each
 * button carries a copy of its group from the last _rebuild. Editing and deleting are coroutines
 * that wait for another dialog, so they are static and take guarded pointers in place of `this`.
 * After the wait they test those pointers before touching the dialog or the container, and then
 * rebuild the list.
 */
#include "features/workspace/presentation/widgets/dialogs/groups/manage_groups_dialog.h"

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

#include "ui/controls/painted_button.h"
#include "ui/theme/app_theme.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "ui/icons.h"
#include "ui/dialogs/question_service.h"
#include "features/workspace/presentation/widgets/dialogs/groups/group_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/groups/group_rules.h"
#include "features/workspace/presentation/widgets/dialogs/projector/form_field.h"

namespace halvex {

namespace {

// The group's colour as a filled circle.
class ColorDot : public QWidget {
 public:
  ColorDot(quint32 argb, QWidget* parent) : QWidget(parent), _argb(argb) { setFixedSize(16, 16); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(_argb));
    p.drawEllipse(QRectF(0, 0, 16, 16));
  }

 private:
  quint32 _argb;
};

QToolButton* iconButton(const QString& icon, const QString& tooltip, const QColor& color, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setIcon(tintedIcon(icon, color, 18));
  b->setIconSize(QSize(18, 18));
  b->setToolTip(tooltip);
  b->setAutoRaise(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setFixedSize(34, 34);
  return b;
}

}  // namespace

ManageGroupsDialog::ManageGroupsDialog(ProviderContainer& container, QWidget* from)
    : DialogFrame(from, QStringLiteral("管理分组"), QSize(460, 480)), _container(&container) {
  setObjectName(QStringLiteral("ManageGroupsDialog"));
  setFixedSize(460, 480);
  const ColorScheme& c = AppTheme::current();
  _newGroup = new PaintedButton(PaintedButton::Kind::dialogText, QStringLiteral("新建分组"), this);
  _newGroup->setObjectName(QStringLiteral("NewGroupButton"));
  _newGroup->setIcon(tintedIcon(QStringLiteral("plus"), c.primary, 18));
  headerLayout()->addWidget(_newGroup);
  connect(_newGroup, &QPushButton::clicked, this,
          [this] { _openEditor(QPointer<ManageGroupsDialog>(this), std::nullopt); });

  QLabel* empty = makeTextLabel(QStringLiteral("暂无分组"), this, 0, QFont::Normal, c.onSurfaceVariant);
  empty->setObjectName(QStringLiteral("NoGroups"));
  empty->setAlignment(Qt::AlignCenter);
  _empty = empty;
  // The notice and the scroll area both take the whole body; _rebuild shows one of them at a time.
  bodyLayout()->addWidget(_empty, 1);

  _list = new QWidget;
  _list->setAutoFillBackground(false);
  auto* listLayout = new QVBoxLayout(_list);
  listLayout->setContentsMargins(0, 0, 6, 0);
  listLayout->setSpacing(0);
  QScrollArea* scroll = makeScrollArea(_list, this);
  scroll->setObjectName(QStringLiteral("GroupList"));
  bodyLayout()->addWidget(scroll, 1);
  _scroll = scroll;

  QPushButton* close = addButton(QStringLiteral("关闭"), ButtonStyle::text);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  WorkspaceNotifier& workspace = container.watch(workspaceProvider, this);
  connect(&workspace, &StateHolder::stateChanged, this, &ManageGroupsDialog::_rebuild);
  // The first fill comes last, because _rebuild uses _list, its layout, _empty and _scroll.
  _rebuild();
}

QList<QWidget*> ManageGroupsDialog::rows() const {
  QList<QWidget*> out;
  // Only direct children are searched, which leaves out the labels and buttons inside the rows;
  // the prefix test then drops the dividers. Children come in the order they were created, which
  // is the order of the groups.
  for (QWidget* w : _list->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w->objectName().startsWith(QStringLiteral("GroupRow:"))) out << w;
  return out;
}

void ManageGroupsDialog::_rebuild() {
  if (!_container) return;
  const WorkspaceNotifier& workspace = _container->read(workspaceProvider);
  const QList<ProjectorGroup> groups = workspace.groups();
  const QList<ProjectorNode>& nodes = workspace.state();
  const ColorScheme& c = AppTheme::current();
  auto* layout = static_cast<QVBoxLayout*>(_list->layout());
  // Empties the layout completely, including the stretch from the previous run, which has no
  // widget.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      // The old row lives on until the event loop deletes it. Without its name, rows() and lookups
      // by name find only the new rows.
      w->setObjectName(QString());
      w->deleteLater();  // a row's own button may be what asked for this
    }
    // This frees the layout's item only; the widget is left to deleteLater.
    delete item;
  }
  _empty->setVisible(groups.isEmpty());
  _scroll->setVisible(!groups.isEmpty());
  for (int i = 0; i < groups.size(); ++i) {
    const ProjectorGroup& g = groups[i];
    if (i > 0) layout->addWidget(makeDivider(_list));
    auto* row = new QWidget(_list);
    row->setObjectName(QStringLiteral("GroupRow:") + g.id);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(4, 8, 0, 8);
    h->setSpacing(12);
    h->addWidget(new ColorDot(g.color, row), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = makeTextLabel(g.name, row, 14, QFont::Medium, c.onSurface);
    name->setObjectName(QStringLiteral("GroupName"));
    auto* count = makeTextLabel(groupCountLine(groupProjectorCount(g.id, nodes), g.oscAddress), row, 12, QFont::Normal,
                                c.onSurfaceVariant);
    count->setObjectName(QStringLiteral("GroupCount"));
    texts->addWidget(name);
    texts->addWidget(count);
    h->addLayout(texts, 1);
    QToolButton* edit = iconButton(QStringLiteral("edit"), QStringLiteral("编辑"), c.onSurfaceVariant, row);
    edit->setObjectName(QStringLiteral("EditGroup:") + g.id);
    QToolButton* remove = iconButton(QStringLiteral("delete"), QStringLiteral("删除"), c.error, row);
    remove->setObjectName(QStringLiteral("DeleteGroup:") + g.id);
    h->addWidget(edit);
    h->addWidget(remove);
    // Both lambdas copy the group, since g refers to a list that ends with this call.
    connect(edit, &QToolButton::clicked, this, [this, g] { _openEditor(QPointer<ManageGroupsDialog>(this), g); });
    connect(remove, &QToolButton::clicked, this, [this, g] { _delete(QPointer<ManageGroupsDialog>(this), g); });
    layout->addWidget(row);
    // A widget created under a parent that is already on screen starts hidden, so the row is shown
    // explicitly.
    row->show();
  }
  // Takes the height left over, so that a few rows stay at the top instead of spreading out.
  layout->addStretch(1);
}

// The parameters are taken by value because they must live in the coroutine across the wait, when
// the caller's own are gone. The guarded pointer turns null if the dialog is destroyed meanwhile.
QCoro::Task<> ManageGroupsDialog::_openEditor(QPointer<ManageGroupsDialog> dialog,
                                              std::optional<ProjectorGroup> existing) {
  if (!dialog || !dialog->_container) co_return;
  QPointer<ProviderContainer> container = dialog->_container;
  const std::optional<ProjectorGroup> saved = co_await showGroupEditorDialog(*container, dialog, std::move(existing));
  Q_UNUSED(saved);
  // Runs after a cancel too, which just builds the same rows again.
  if (dialog) dialog->_rebuild();
}

// Asks first, then deletes by id. The number in the question is counted before the wait, so it
// tells how many projectors the group had when the question opened.
QCoro::Task<> ManageGroupsDialog::_delete(QPointer<ManageGroupsDialog> dialog, ProjectorGroup group) {
  if (!dialog || !dialog->_container) co_return;
  QPointer<ProviderContainer> container = dialog->_container;
  const int count = groupProjectorCount(group.id, container->read(workspaceProvider).state());
  ConfirmationRequest request;
  request.title = QStringLiteral("删除分组");
  request.text = deleteGroupQuestion(group.name, count);
  const bool confirmed = co_await confirmAction(*container, dialog, request);
  // The container and the dialog may both have gone while the question was open. If either has,
  // nothing is deleted, even after a yes.
  if (!confirmed || !container || !dialog) co_return;
  container->read(workspaceProvider).deleteGroup(group.id);
  // Refreshes the rows here without relying on a change signal from the workspace.
  dialog->_rebuild();
}

}  // namespace halvex
