/*
 * Builds the two groups of buttons and the view switch, and keeps them in step with the settings.
 * A segment click does no more than write the chosen view to the settings holder; its stateChanged
 * signal leads back to onSettingsChanged, which checks the segment and shows the matching group.
 * The other buttons open dialogs, start a refresh, forward a signal to the window or run the
 * shutdown coroutine. That coroutine may outlast the toolbar, so it checks a QPointer after each
 * question.
 */
#include "features/workspace/presentation/widgets/window/main_toolbar.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include "core/platform/local_shutdown.h"
#include "features/computer_manager/presentation/providers/computer_list_provider.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/desktop_services_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/widgets/dialogs/groups/group_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/projector/add_projector_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/projector/projector_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/task_dialogs.h"
#include "features/workspace/presentation/widgets/window/top_menu_bar.h"
#include "ui/controls/painted_button.h"
#include "ui/dialogs/question_service.h"
#include "ui/theme/app_theme.h"

namespace halvex {

MainToolbar::MainToolbar(ProviderContainer& container, QWidget* parent) : QWidget(parent), _container(container) {
  setObjectName(QStringLiteral("MainToolbar"));
  setFixedHeight(barHeight);

  auto* row = new QHBoxLayout(this);
  // The bottom margin of 1 keeps the child widgets off the line that paintEvent draws at height()
  // - 1, which is y 47 for a height of 48.
  row->setContentsMargins(12, 0, 12, 1);
  row->setSpacing(12);

  _scroll = new QScrollArea(this);
  _scroll->setObjectName(QStringLiteral("ToolbarButtons"));
  _scroll->setFrameShape(QFrame::NoFrame);
  // The holder fills the viewport while there is room; once it can't shrink below its minimum
  // width, the 4 pixel scroll bar appears.
  _scroll->setWidgetResizable(true);
  _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  _scroll->setFocusPolicy(Qt::NoFocus);
  _scroll->horizontalScrollBar()->setFixedHeight(4);
  _scroll->viewport()->setAutoFillBackground(false);
  auto* holder = new QWidget(_scroll);
  holder->setAutoFillBackground(false);
  auto* groups = new QHBoxLayout(holder);
  groups->setContentsMargins(0, 0, 0, 0);
  groups->setSpacing(0);
  _projectorButtons = new QWidget(holder);
  _computerButtons = new QWidget(holder);
  // Both groups sit in the same row. onSettingsChanged hides one of them, and a hidden widget
  // takes no room in a layout. The layouts set here must exist before addButton uses them.
  for (QWidget* g : {_projectorButtons, _computerButtons}) {
    auto* l = new QHBoxLayout(g);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    groups->addWidget(g);
  }
  groups->addStretch(1);
  _scroll->setWidget(holder);
  row->addWidget(_scroll, 1);

  // Projector buttons.
  connect(addButton(_projectorButtons, QStringLiteral("添加投影机"), "plus", PaintedButton::Kind::pillFilled),
          &QAbstractButton::clicked, this, [this] {
            QStringList ips;
            // Read at the click, so the dialog gets the addresses of the projectors present at
            // that moment.
            for (const ProjectorNode& n : _container.read(workspaceProvider).state()) ips << n.ipAddress;
            connect(showAddProjectorDialog(_container, this, ips), &AddProjectorDialog::projectorsAdded, this,
                    [this](const QList<ProjectorEntry>& entries) { _container.read(workspaceProvider).addProjectors(entries); });
          });
  connect(addButton(_projectorButtons, QStringLiteral("管理分组"), "group", PaintedButton::Kind::pillOutlined),
          &QAbstractButton::clicked, this, [this] { showManageGroupsDialog(_container, this); });
  connect(addButton(_projectorButtons, QStringLiteral("定时任务"), "clock", PaintedButton::Kind::pillOutlined),
          &QAbstractButton::clicked, this, [this] { showScheduledTasksDialog(_container, this); });

  // Computer buttons: the computer manager's dialogs, which the window opens for them.
  connect(addButton(_computerButtons, QStringLiteral("扫描局域网"), "search", PaintedButton::Kind::pillFilled),
          &QAbstractButton::clicked, this, &MainToolbar::scanLanClicked);
  connect(addButton(_computerButtons, QStringLiteral("添加电脑"), "plus", PaintedButton::Kind::pillOutlined),
          &QAbstractButton::clicked, this, &MainToolbar::addComputerClicked);
  connect(addButton(_computerButtons, QStringLiteral("刷新状态"), "refresh", PaintedButton::Kind::pillOutlined),
          &QAbstractButton::clicked, this, [this] {
            auto task = _container.read(computerListProvider).refreshAll();
            Q_UNUSED(task);
          });
  connect(addButton(_computerButtons, QStringLiteral("关闭本电脑"), "power", PaintedButton::Kind::pillDanger),
          &QAbstractButton::clicked, this, [this] {
            // A QCoro task starts at once and runs on after its task object is destroyed, so
            // letting it go here doesn't stop the shutdown.
            auto task = _shutDownThisComputer();
            Q_UNUSED(task);
          });

  // The view switch: three segments, one of them selected.
  auto* segments = new QWidget(this);
  segments->setObjectName(QStringLiteral("ViewSwitch"));
  auto* segRow = new QHBoxLayout(segments);
  segRow->setContentsMargins(0, 0, 0, 0);
  segRow->setSpacing(0);
  _segments = new QButtonGroup(this);
  _segments->setExclusive(true);
  const struct {
    const char* caption;
    const char* icon;
    WorkspaceView view;
    PaintedButton::Kind kind;
  } segmentList[] = {{"控制面板", "grid", WorkspaceView::controls, PaintedButton::Kind::segmentFirst},
                     {"监控视图", "table", WorkspaceView::monitoring, PaintedButton::Kind::segmentMiddle},
                     {"电脑管理", "computer", WorkspaceView::computerManager, PaintedButton::Kind::segmentLast}};
  for (const auto& s : segmentList) {
    auto* b = new PaintedButton(s.kind, QString::fromUtf8(s.caption), segments);
    b->setObjectName(QStringLiteral("ViewSegment"));
    b->setSymbol(QString::fromLatin1(s.icon), 16);
    // The view's number is the button's id, by which viewSegment finds it again.
    _segments->addButton(b, int(s.view));
    segRow->addWidget(b);
    connect(b, &QAbstractButton::clicked, this,
            [this, view = s.view] { _container.read(appSettingsProvider).setWorkspaceView(view); });
  }
  row->addWidget(segments, 0, Qt::AlignVCenter);

  auto& settings = _container.watch(appSettingsProvider, this);
  // The signal reports later changes; the direct call sets the first state.
  connect(&settings, &StateHolder::stateChanged, this, &MainToolbar::onSettingsChanged);
  onSettingsChanged();
}

QAbstractButton* MainToolbar::addButton(QWidget* group, const QString& caption, const char* icon,
                                        PaintedButton::Kind kind) {
  auto* b = new PaintedButton(kind, caption, group);
  // The caption doubles as the object name that button() searches for, so a changed caption also
  // changes the lookup.
  b->setObjectName(caption);
  b->setSymbol(QString::fromLatin1(icon), 18);
  group->layout()->addWidget(b);
  return b;
}

QAbstractButton* MainToolbar::viewSegment(WorkspaceView view) const { return _segments->button(int(view)); }

// Searches all descendants and returns null if no button has that name. The segments share the
// name ViewSegment and can't be found by caption.
QAbstractButton* MainToolbar::button(const QString& caption) const { return findChild<QAbstractButton*>(caption); }

void MainToolbar::onSettingsChanged() {
  auto* settings = _container.peek(appSettingsProvider);
  // Without a settings holder the controls view is taken.
  const WorkspaceView view = settings ? settings->state().workspaceView : WorkspaceView::controls;
  // setChecked emits toggled but not clicked, so this doesn't write the view back to the settings.
  // The exclusive group unchecks the former segment.
  if (auto* b = viewSegment(view); b && !b->isChecked()) b->setChecked(true);
  const bool computers = view == WorkspaceView::computerManager;
  _projectorButtons->setVisible(!computers);
  _computerButtons->setVisible(computers);
}

QCoro::Task<> MainToolbar::_shutDownThisComputer() {
  // Taken before the first wait: while a question is open the toolbar may be destroyed, and then
  // neither this nor _container may be touched.
  QPointer<MainToolbar> self(this);
  const bool goOn = co_await TopMenuBar::confirmUnsavedChanges(_container, this);
  if (!self || !goOn) co_return;
  ConfirmationRequest request;
  request.title = QStringLiteral("确认关闭本机");
  request.text = QStringLiteral("确定要关闭本台电脑吗？此操作无法撤销！");
  request.cancelCaption = QStringLiteral("取消");
  request.confirmCaption = QStringLiteral("确认关闭");
  request.destructive = true;
  request.warning = true;
  const bool confirmed = co_await confirmAction(_container, this, std::move(request));
  if (!self || !confirmed) co_return;
  // The question has closed; the runner outlives the toolbar if the window goes meanwhile.
  std::shared_ptr<ProcessRunner> runner = _container.read(desktopServicesProvider).processRunner();
  // Without a runner the coroutine ends and nothing is shut down.
  if (!runner) co_return;
  co_await shutdownThisComputer(*runner);
}

void MainToolbar::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.fillRect(rect(), c.surface);
  p.setPen(QPen(c.outlineVariant, 1));
  p.drawLine(0, height() - 1, width(), height() - 1);
}

}  // namespace halvex
