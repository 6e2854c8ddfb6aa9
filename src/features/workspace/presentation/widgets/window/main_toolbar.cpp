#include "features/workspace/presentation/widgets/window/main_toolbar.h"

#include "core/platform/local_shutdown.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/colors.h"
#include "features/computer_manager/presentation/providers/computer_list_provider.h"
#include "features/computer_manager/presentation/widgets/dialogs/computer_dialogs.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/desktop_services_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "ui/icons.h"
#include "ui/dialogs/question_service.h"
#include "features/workspace/presentation/widgets/dialogs/groups/group_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/projector/add_projector_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/projector/projector_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/task_dialogs.h"
#include "features/workspace/presentation/widgets/window/top_menu_bar.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QAbstractButton>
#include <QHash>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

namespace halvex {

namespace {

// The red "关闭本电脑": filled red with white text.
enum class Kind { filled, outlined, danger };
enum class Segment { first, middle, last };

// Icons drawn once per name, colour and pixel ratio: buttons repaint often (hover, theme).
QPixmap cachedIcon(const QString& name, const QColor& colour, int size, qreal dpr) {
  static QHash<QString, QPixmap> cache;
  const QString key = name + colour.name(QColor::HexArgb) + QString::number(size) + QLatin1Char('@') + QString::number(dpr);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.insert(key, tintedPixmap(name, colour, size, dpr));
  return *it;
}

// A button of the bar that paints itself from the theme: an icon, 6 apart its caption.
class PaintedButton : public QAbstractButton {
 public:
  PaintedButton(const QString& caption, const QString& icon, int iconSize, QWidget* parent)
      : QAbstractButton(parent), _icon(icon), _iconSize(iconSize) {
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }

 protected:
  int contentWidth() const { return _iconSize + 6 + QFontMetrics(font()).horizontalAdvance(text()); }
  void paintContent(QPainter& p, int x, const QColor& colour) {
    p.drawPixmap(x, (height() - _iconSize) / 2, cachedIcon(_icon, colour, _iconSize, devicePixelRatioF()));
    p.setPen(colour);
    p.setFont(font());
    p.drawText(QRect(x + _iconSize + 6, 0, width() - x - _iconSize - 6, height()), Qt::AlignVCenter | Qt::AlignLeft,
               text());
  }
  void changeEvent(QEvent* e) override {
    QAbstractButton::changeEvent(e);
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange) update();
  }

 private:
  QString _icon;
  int _iconSize;
};

// The toolbar's buttons paint themselves from the theme (no style sheets: a bar of them would
// cost the first frame more than the whole rest of the bar).
class ToolbarButton : public PaintedButton {
 public:
  ToolbarButton(Kind kind, const QString& caption, const QString& icon, QWidget* parent)
      : PaintedButton(caption, icon, 18, parent), _kind(kind) {
    setObjectName(caption);
  }

  QSize sizeHint() const override { return {14 + contentWidth() + 16, 34}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ColorScheme& c = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = r.height() / 2;
    const bool hover = underMouse() || isDown();
    QColor fg;
    switch (_kind) {
      case Kind::filled:
        p.setPen(Qt::NoPen);
        p.setBrush(hover ? c.primary.lighter(112) : c.primary);
        fg = c.onPrimary;
        break;
      case Kind::danger: {
        const QColor red = AppTheme::status().error;
        p.setPen(Qt::NoPen);
        p.setBrush(hover ? red.lighter(112) : red);
        fg = Qt::white;
        break;
      }
      case Kind::outlined:
        p.setPen(QPen(c.outline, 1));
        p.setBrush(hover ? withAlpha(c.primary, 0.12) : QColor(Qt::transparent));
        fg = c.primary;
        break;
    }
    if (!isEnabled()) fg = withAlpha(c.onSurface, disabledAlpha);
    p.drawRoundedRect(r, radius, radius);
    paintContent(p, 14, fg);
  }

 private:
  Kind _kind;
};

// One segment of the view switch; the selected one filled, without a check icon.
class SegmentButton : public PaintedButton {
 public:
  SegmentButton(const QString& caption, const QString& icon, Segment position, QWidget* parent)
      : PaintedButton(caption, icon, 16, parent), _position(position) {
    setObjectName(QStringLiteral("ViewSegment"));
    setCheckable(true);
  }

  QSize sizeHint() const override {
    const int pad = _position == Segment::middle ? 12 : 14;
    return {pad + contentWidth() + pad, 32};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ColorScheme& c = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal rad = r.height() / 2;
    // The outline without the right edge: the next segment's left edge divides them.
    QPainterPath outline;
    switch (_position) {
      case Segment::first:
        outline.moveTo(r.right() + 0.5, r.top());
        outline.lineTo(r.left() + rad, r.top());
        outline.arcTo(QRectF(r.left(), r.top(), 2 * rad, 2 * rad), 90, 180);
        outline.lineTo(r.right() + 0.5, r.bottom());
        break;
      case Segment::middle:
        outline.moveTo(r.right() + 0.5, r.top());
        outline.lineTo(r.left(), r.top());
        outline.lineTo(r.left(), r.bottom());
        outline.lineTo(r.right() + 0.5, r.bottom());
        break;
      case Segment::last:
        outline.moveTo(r.left(), r.bottom());
        outline.lineTo(r.left(), r.top());
        outline.lineTo(r.right() - rad, r.top());
        outline.arcTo(QRectF(r.right() - 2 * rad, r.top(), 2 * rad, 2 * rad), 90, -180);
        outline.lineTo(r.left(), r.bottom());
        break;
    }
    QPainterPath shape = outline;
    shape.closeSubpath();
    const QColor fill = isChecked() ? c.secondaryContainer : underMouse() ? withAlpha(c.onSurface, 0.08) : QColor(Qt::transparent);
    p.fillPath(shape, fill);
    p.setPen(QPen(c.outline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    paintContent(p, (width() - contentWidth()) / 2, isChecked() ? c.onSecondaryContainer : c.onSurface);
  }

 private:
  Segment _position;
};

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
  connect(addButton(_projectorButtons, QStringLiteral("添加投影机"), "plus", int(Kind::filled)), &QAbstractButton::clicked,
          this, [this] {
            QStringList ips;
            for (const ProjectorNode& n : _container.read(workspaceProvider).state()) ips << n.ipAddress;
            connect(showAddProjectorDialog(_container, this, ips), &AddProjectorDialog::projectorsAdded, this,
                    [this](const QList<ProjectorEntry>& entries) { _container.read(workspaceProvider).addProjectors(entries); });
          });
  connect(addButton(_projectorButtons, QStringLiteral("管理分组"), "group", int(Kind::outlined)), &QAbstractButton::clicked,
          this, [this] { showManageGroupsDialog(_container, this); });
  connect(addButton(_projectorButtons, QStringLiteral("定时任务"), "clock", int(Kind::outlined)), &QAbstractButton::clicked,
          this, [this] { showScheduledTasksDialog(_container, this); });

  // Computer buttons.
  connect(addButton(_computerButtons, QStringLiteral("扫描局域网"), "search", int(Kind::filled)), &QAbstractButton::clicked,
          this, [this] {
            connect(showScanDialog(_container, this), &ScanDialog::computersAdded, this,
                    [this](const QList<ComputerNode>& nodes) { _container.read(computerListProvider).addComputers(nodes); });
          });
  connect(addButton(_computerButtons, QStringLiteral("添加电脑"), "plus", int(Kind::outlined)), &QAbstractButton::clicked,
          this, [this] {
            QStringList ips;
            for (const ComputerNode& n : _container.read(computerListProvider).state()) ips << n.ipAddress;
            connect(showAddComputerDialog(_container, this, ips), &AddComputerDialog::submitted, this,
                    [this](const QString& name, const QString& ip, const QString& mac, const QString& notes) {
                      const qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000;
                      _container.read(computerListProvider).addComputer(newComputer(name, ip, mac, notes, micros));
                    });
          });
  connect(addButton(_computerButtons, QStringLiteral("刷新状态"), "refresh", int(Kind::outlined)), &QAbstractButton::clicked,
          this, [this] {
            auto task = _container.read(computerListProvider).refreshAll();
            Q_UNUSED(task);
          });
  connect(addButton(_computerButtons, QStringLiteral("关闭本电脑"), "power", int(Kind::danger)), &QAbstractButton::clicked, this,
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
    Segment position;
  } segmentList[] = {{"控制面板", "grid", WorkspaceView::controls, Segment::first},
                     {"监控视图", "table", WorkspaceView::monitoring, Segment::middle},
                     {"电脑管理", "computer", WorkspaceView::computerManager, Segment::last}};
  for (const auto& s : segmentList) {
    auto* b = new SegmentButton(QString::fromUtf8(s.caption), QString::fromLatin1(s.icon), s.position, segments);
    _segments->addButton(b, int(s.view));
    segRow->addWidget(b);
    connect(b, &QAbstractButton::clicked, this, [this, view = s.view] {
      _container.read(appSettingsProvider).setWorkspaceView(view);
    });
  }
  row->addWidget(segments, 0, Qt::AlignVCenter);

  auto& settings = _container.watch(appSettingsProvider, this);
  connect(&settings, &StateHolder::stateChanged, this, &MainToolbar::onSettingsChanged);
  onSettingsChanged();
}

QAbstractButton* MainToolbar::addButton(QWidget* group, const QString& caption, const char* icon, int kind) {
  auto* b = new ToolbarButton(Kind(kind), caption, QString::fromLatin1(icon), group);
  group->layout()->addWidget(b);
  return b;
}

QAbstractButton* MainToolbar::viewSegment(WorkspaceView view) const { return _segments->button(int(view)); }

QAbstractButton* MainToolbar::button(const QString& caption) const { return findChild<QAbstractButton*>(caption); }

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

}  // namespace halvex
