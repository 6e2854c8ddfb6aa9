#include "features/workspace/presentation/widgets/window/main_toolbar.h"

#include "core/platform/local_shutdown.h"
#include "core/theme/app_theme.h"
#include "features/computer_manager/presentation/providers/computer_list_provider.h"
#include "features/computer_manager/presentation/widgets/dialogs/computer_dialogs.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/desktop_services_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/widgets/common/dialog_frame.h"
#include "features/workspace/presentation/widgets/common/icons.h"
#include "features/workspace/presentation/widgets/common/question_service.h"
#include "features/workspace/presentation/widgets/dialogs/groups/group_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/projector/projector_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/task_dialogs.h"
#include "features/workspace/presentation/widgets/window/top_menu_bar.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace halvex {

namespace {

constexpr const char* iconProperty = "halvexIcon";
constexpr const char* styleProperty = "halvexToolbarStyle";
// The red "关闭本电脑": filled red with white text.
constexpr int dangerStyle = 100;

}  // namespace

ComputerNode MainToolbar::newComputer(const QString& name, const QString& ip, const QString& mac,
                                      const QString& notes, qint64 micros) {
  ComputerNode n;
  n.id = QString::number(micros);
  n.name = name;
  n.ipAddress = ip;
  n.macAddress = mac;
  n.notes = notes;
  n.isSelected = false;
  n.powerStatus = ComputerPowerStatus::unknown;
  n.connectionStatus = ComputerConnectionStatus::offline;
  n.latencyMs = 0;
  return n;
}

MainToolbar::MainToolbar(ProviderContainer& container, QWidget* parent) : QWidget(parent), _container(container) {
  setObjectName(QStringLiteral("MainToolbar"));
  setFixedHeight(barHeight);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 0, 12, 1);
  row->setSpacing(12);

  _scroll = new QScrollArea(this);
  _scroll->setObjectName(QStringLiteral("ToolbarButtons"));
  _scroll->setFrameShape(QFrame::NoFrame);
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
  connect(addButton(_projectorButtons, QStringLiteral("添加投影机"), "plus", int(ButtonStyle::filled)), &QPushButton::clicked,
          this, [this] {
            QStringList ips;
            for (const ProjectorNode& n : _container.read(workspaceProvider).state()) ips << n.ipAddress;
            QPointer<MainToolbar> self(this);
            showAddProjectorDialog(_container, this, ips, [self](QList<QVariantMap> entries) {
              if (self) self->_container.read(workspaceProvider).addProjectors(entries);
            });
          });
  connect(addButton(_projectorButtons, QStringLiteral("管理分组"), "group", int(ButtonStyle::outlined)), &QPushButton::clicked,
          this, [this] { showManageGroupsDialog(_container, this); });
  connect(addButton(_projectorButtons, QStringLiteral("定时任务"), "clock", int(ButtonStyle::outlined)), &QPushButton::clicked,
          this, [this] { showScheduledTasksDialog(_container, this); });

  // Computer buttons.
  connect(addButton(_computerButtons, QStringLiteral("扫描局域网"), "search", int(ButtonStyle::filled)), &QPushButton::clicked,
          this, [this] {
            QPointer<MainToolbar> self(this);
            showScanDialog(_container, this, [self](QList<ComputerNode> nodes) {
              if (self) self->_container.read(computerListProvider).addComputers(nodes);
            });
          });
  connect(addButton(_computerButtons, QStringLiteral("添加电脑"), "plus", int(ButtonStyle::outlined)), &QPushButton::clicked,
          this, [this] {
            QStringList ips;
            for (const ComputerNode& n : _container.read(computerListProvider).state()) ips << n.ipAddress;
            QPointer<MainToolbar> self(this);
            showAddComputerDialog(_container, this, ips,
                                  [self](QString name, QString ip, QString mac, QString notes) {
                                    if (!self) return;
                                    const qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000;
                                    self->_container.read(computerListProvider)
                                        .addComputer(newComputer(name, ip, mac, notes, micros));
                                  });
          });
  connect(addButton(_computerButtons, QStringLiteral("刷新状态"), "refresh", int(ButtonStyle::outlined)), &QPushButton::clicked,
          this, [this] {
            auto task = _container.read(computerListProvider).refreshAll();
            Q_UNUSED(task);
          });
  connect(addButton(_computerButtons, QStringLiteral("关闭本电脑"), "power", dangerStyle), &QPushButton::clicked, this,
          [this] {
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
    const char* position;
  } segmentList[] = {{"控制面板", "grid", WorkspaceView::controls, "first"},
                     {"监控视图", "table", WorkspaceView::monitoring, "middle"},
                     {"电脑管理", "computer", WorkspaceView::computerManager, "last"}};
  for (const auto& s : segmentList) {
    auto* b = new QToolButton(segments);
    b->setObjectName(QStringLiteral("ViewSegment"));
    b->setProperty("segment", QString::fromLatin1(s.position));
    b->setProperty(iconProperty, QString::fromLatin1(s.icon));
    b->setText(QString::fromUtf8(s.caption));
    b->setCheckable(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIconSize(QSize(16, 16));
    b->setFixedHeight(32);
    _segments->addButton(b, int(s.view));
    segRow->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, view = s.view] {
      _container.read(appSettingsProvider).setWorkspaceView(view);
    });
  }
  row->addWidget(segments, 0, Qt::AlignVCenter);

  auto& settings = _container.watch(appSettingsProvider, this);
  connect(&settings, &StateHolder::stateChanged, this, &MainToolbar::onSettingsChanged);
  applyColors();
  onSettingsChanged();
}

QPushButton* MainToolbar::addButton(QWidget* group, const QString& caption, const char* icon, int style) {
  auto* b = new QPushButton(caption, group);
  b->setObjectName(caption);
  b->setProperty(iconProperty, QString::fromLatin1(icon));
  b->setProperty(styleProperty, style);
  b->setFocusPolicy(Qt::NoFocus);
  b->setIconSize(QSize(18, 18));
  group->layout()->addWidget(b);
  return b;
}

QToolButton* MainToolbar::viewSegment(WorkspaceView view) const {
  return qobject_cast<QToolButton*>(_segments->button(int(view)));
}

QPushButton* MainToolbar::button(const QString& caption) const { return findChild<QPushButton*>(caption); }

void MainToolbar::onSettingsChanged() {
  auto* settings = _container.peek(appSettingsProvider);
  const WorkspaceView view = settings ? settings->state().workspaceView : WorkspaceView::controls;
  if (auto* b = viewSegment(view); b && !b->isChecked()) b->setChecked(true);
  const bool computers = view == WorkspaceView::computerManager;
  _projectorButtons->setVisible(!computers);
  _computerButtons->setVisible(computers);
}

QCoro::Task<> MainToolbar::_shutDownThisComputer() {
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

void MainToolbar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) applyColors();
}

void MainToolbar::applyColors() {
  const ColorScheme& c = AppTheme::current();
  // Palette changes come many times per theme switch (its transition): restyle once per scheme.
  const QString key = c.primary.name() + c.surface.name() + c.onSurface.name();
  if (key == _styledFor) return;
  _styledFor = key;
  for (QPushButton* b : findChildren<QPushButton*>()) {
    const int style = b->property(styleProperty).toInt();
    const QString icon = b->property(iconProperty).toString();
    if (style == dangerStyle) {
      DialogFrame::styleButton(b, ButtonStyle::destructive);
      b->setIcon(tintedIcon(icon, Qt::white, 18));
    } else {
      DialogFrame::styleButton(b, ButtonStyle(style));
      b->setIcon(tintedIcon(icon, style == int(ButtonStyle::filled) ? c.onPrimary : c.primary, 18));
    }
    b->setMinimumHeight(34);
  }
  const QString hover = QColor(c.onSurface.red(), c.onSurface.green(), c.onSurface.blue(), 20).name(QColor::HexArgb);
  findChild<QWidget*>(QStringLiteral("ViewSwitch"))
      ->setStyleSheet(
          QStringLiteral("QToolButton#ViewSegment{border:1px solid %1;border-left:none;padding:0 12px;color:%2;"
                         "background:transparent;font-size:13px;}"
                         "QToolButton#ViewSegment[segment=\"first\"]{border-left:1px solid %1;"
                         "border-top-left-radius:16px;border-bottom-left-radius:16px;padding-left:14px;}"
                         "QToolButton#ViewSegment[segment=\"last\"]{border-top-right-radius:16px;"
                         "border-bottom-right-radius:16px;padding-right:14px;}"
                         "QToolButton#ViewSegment:hover:!checked{background:%3;}"
                         "QToolButton#ViewSegment:checked{background:%4;color:%5;}")
              .arg(c.outline.name(), c.onSurface.name(), hover, c.secondaryContainer.name(),
                   c.onSecondaryContainer.name()));
  for (QAbstractButton* b : _segments->buttons()) {
    QIcon icon;
    const QString name = b->property(iconProperty).toString();
    icon.addPixmap(tintedPixmap(name, c.onSurface, 16, 1.0), QIcon::Normal, QIcon::Off);
    icon.addPixmap(tintedPixmap(name, c.onSurface, 16, 2.0), QIcon::Normal, QIcon::Off);
    icon.addPixmap(tintedPixmap(name, c.onSecondaryContainer, 16, 1.0), QIcon::Normal, QIcon::On);
    icon.addPixmap(tintedPixmap(name, c.onSecondaryContainer, 16, 2.0), QIcon::Normal, QIcon::On);
    b->setIcon(icon);
  }
  update();
}

}  // namespace halvex
