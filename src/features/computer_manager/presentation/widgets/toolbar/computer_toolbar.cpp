#include "features/computer_manager/presentation/widgets/toolbar/computer_toolbar.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <functional>

#include "features/computer_manager/presentation/providers/computer_list_provider.h"
#include "features/computer_manager/presentation/widgets/toolbar/stat_item.h"
#include "ui/controls/linear_progress.h"
#include "ui/controls/painted_button.h"
#include "ui/dialogs/question_service.h"
#include "ui/icons.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/check_box_painting.h"

namespace halvex {

ComputerCounts computerCounts(const QList<ComputerNode>& nodes) {
  ComputerCounts c;
  c.total = static_cast<int>(nodes.size());
  for (const auto& n : nodes) {
    if (n.connectionStatus == ComputerConnectionStatus::online) ++c.online;
    if (n.isSelected) ++c.selected;
  }
  // The remainder, not a count of its own: 5 computers with 2 online, 1 booting and 2 offline give
  // 3 here.
  c.offline = c.total - c.online;
  // Without the test for a total above 0, an empty list would count as fully selected, since 0 ==
  // 0.
  c.allSelected = c.total > 0 && c.selected == c.total;
  return c;
}

namespace {

// Between the groups of the bar; small enough that everything fits the narrowest window.
constexpr int kGap = 12;

// A translucent form of the online colour, computed at each call so that it follows the theme.
QColor paleGreen() {
  QColor c = AppTheme::status().online;
  c.setAlphaF(0.22f);
  return c;
}

}  // namespace

ComputerToolbar::ComputerToolbar(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), _container(container) {
  setObjectName(QStringLiteral("ComputerToolbar"));
  setFixedHeight(48);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 0, 16, 0);
  row->setSpacing(0);

  _selectAll = new ThemedCheckBox(QStringLiteral("全选"), this);
  _selectAll->setObjectName(QStringLiteral("selectAll"));
  _selectAll->setFocusPolicy(Qt::NoFocus);
  _selectAll->setTristate(false);
  connect(_selectAll, &QCheckBox::clicked, this, &ComputerToolbar::toggleAll);
  row->addWidget(_selectAll);
  row->addSpacing(kGap);

  auto* separator = new QWidget(this);
  separator->setObjectName(QStringLiteral("separator"));
  separator->setFixedSize(1, 20);
  separator->setAutoFillBackground(true);
  row->addWidget(separator);
  row->addSpacing(kGap);

  _total = new StatItem(
      QStringLiteral("computer"), [] { return AppTheme::current().primary; }, QStringLiteral("电脑"), 16, this);
  _online = new StatItem(
      QStringLiteral("dot"), [] { return AppTheme::status().online; }, QStringLiteral("在线"), 10, this);
  _offline = new StatItem(
      QStringLiteral("dot"), [] { return AppTheme::status().error; }, QStringLiteral("离线"), 10, this);
  row->addWidget(_total);
  row->addSpacing(kGap);
  row->addWidget(_online);
  row->addSpacing(kGap);
  row->addWidget(_offline);
  row->addSpacing(kGap);

  _progress = new LinearProgress([] { return AppTheme::status().online; }, paleGreen, this);
  _progress->setObjectName(QStringLiteral("refreshProgress"));
  _progress->setFixedSize(140, 6);
  row->addWidget(_progress);
  row->addSpacing(kGap);

  _selectedLabel = new QLabel(this);
  _selectedLabel->setObjectName(QStringLiteral("selectedCount"));
  _selectedLabel->setTextFormat(Qt::PlainText);
  row->addWidget(_selectedLabel);
  row->addStretch(1);

  auto action = [this](PaintedButton::Kind kind, const QString& caption, const QString& icon) {
    auto* b = new PaintedButton(kind, caption, this);
    b->setSymbol(icon, 16);
    return b;
  };
  _wake = action(PaintedButton::Kind::statusOnline, QStringLiteral("开机"), QStringLiteral("power"));
  _shutdown = action(PaintedButton::Kind::statusError, QStringLiteral("关机"), QStringLiteral("power_off"));
  _delete = action(PaintedButton::Kind::statusWarning, QStringLiteral("删除"), QStringLiteral("delete"));
  _wake->setObjectName(QStringLiteral("wake"));
  _shutdown->setObjectName(QStringLiteral("shutdown"));
  _delete->setObjectName(QStringLiteral("delete"));
  row->addWidget(_wake);
  row->addSpacing(8);
  row->addWidget(_shutdown);
  row->addSpacing(8);
  row->addWidget(_delete);
  // The count is the one the bar shows when the button is pressed.
  connect(_wake, &QPushButton::clicked, this, [this] { _showWakeConfirmDialog(_selectedCount); });
  connect(_shutdown, &QPushButton::clicked, this, [this] { showShutdownConfirmDialog(_selectedCount); });
  connect(_delete, &QPushButton::clicked, this, [this] { _showDeleteConfirmDialog(_selectedCount); });

  connect(&_container.watch(computerListProvider, this), &StateHolder::stateChanged, this, &ComputerToolbar::redraw);
  connect(&_container.watch(computerRefreshingProvider, this), &StateHolder::stateChanged, this,
          &ComputerToolbar::redraw);
  changeEvent(nullptr);
  redraw();
}

void ComputerToolbar::redraw() {
  const ComputerCounts c = computerCounts(_container.read(computerListProvider).state());
  // Kept for the click handlers, so the question names the number the user saw.
  _selectedCount = c.selected;
  // Checked only when all are selected; never the mixed state.
  _selectAll->setCheckState(c.allSelected ? Qt::Checked : Qt::Unchecked);
  _total->setCount(c.total);
  _online->setCount(c.online);
  _offline->setCount(c.offline);
  _progress->setVisible(_container.read(computerRefreshingProvider).state());
  _selectedLabel->setVisible(c.selected > 0);
  _selectedLabel->setText(QStringLiteral("已选择 %1 台").arg(c.selected));
  // With nothing selected the buttons are disabled, so a click cannot ask about 0 computers.
  for (QPushButton* b : {_wake, _shutdown, _delete}) b->setEnabled(c.selected > 0);
}

void ComputerToolbar::toggleAll() {
  auto& list = _container.read(computerListProvider);
  // The decision rests on the list and not on the box, which the click has already flipped. A
  // partial selection, such as 2 of 5, is therefore extended to all.
  if (computerCounts(list.state()).allSelected)
    list.deselectAll();
  else
    list.selectAll();
  // Brings the box back in line with the list even if the list did not change: a click on an empty
  // list ticks the box, and this clears it again.
  redraw();
}

QList<int> ComputerToolbar::shownCounts() const { return {_total->count(), _online->count(), _offline->count()}; }

namespace {

// Asks; on "确认" starts `action` on the list without waiting for it.
QCoro::Task<> confirmThen(QPointer<ComputerToolbar> self, ProviderContainer& container, ConfirmationRequest request,
                          std::function<void(ComputerListNotifier&)> action) {
  // The coroutine is suspended here while the question is open. The QPointer is copied into its
  // frame, but the container is held by reference and must outlive the wait.
  const bool confirmed = co_await confirmAction(container, self, std::move(request));
  // The toolbar may have been destroyed during the wait. The pointer is then null, and the action
  // is dropped even if it was confirmed.
  if (!confirmed || !self) co_return;
  // The list holder is fetched after the answer, and the action receives no count: the number in
  // the question is text only.
  action(container.read(computerListProvider));
}

ConfirmationRequest request(const QString& title, const QString& verb, int count, bool destructive) {
  ConfirmationRequest r;
  r.title = title;
  // The verb fills %1 and the count %2, so waking 3 computers asks "确定要远程唤醒选中的 3 台电脑吗？".
  r.text = QStringLiteral("确定要%1选中的 %2 台电脑吗？").arg(verb).arg(count);
  r.confirmCaption = QStringLiteral("确认");
  r.destructive = destructive;
  return r;
}

}  // namespace

// Not a coroutine itself, it hands on the task of confirmThen. A QCoro task starts at once and
// runs on after its task object is dropped, which is why the click handlers can ignore the result.
QCoro::Task<> ComputerToolbar::_showWakeConfirmDialog(int count) {
  return confirmThen(this, _container, request(QStringLiteral("确认开机"), QStringLiteral("远程唤醒"), count, false),
                     [](ComputerListNotifier& l) { l.wakeSelected(); });
}

QCoro::Task<> ComputerToolbar::showShutdownConfirmDialog(int count) {
  return confirmThen(this, _container, request(QStringLiteral("确认关机"), QStringLiteral("远程关闭"), count, true),
                     [](ComputerListNotifier& l) { l.shutdownSelected(); });
}

QCoro::Task<> ComputerToolbar::_showDeleteConfirmDialog(int count) {
  return confirmThen(this, _container, request(QStringLiteral("确认删除"), QStringLiteral("删除"), count, true),
                     [](ComputerListNotifier& l) { l.deleteSelected(); });
}

// The surface is filled first, because the 1 px line along the top edge is 60% opaque and blends
// with what lies beneath.
void ComputerToolbar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const ColorScheme& c = AppTheme::current();
  p.fillRect(rect(), c.surface);
  QColor line = c.outlineVariant;
  line.setAlphaF(0.6f);
  p.fillRect(QRect(0, 0, width(), 1), line);
}

void ComputerToolbar::changeEvent(QEvent* event) {
  if (!event || event->type() == QEvent::PaletteChange) {
    // The counters hold tinted pixmaps and palettes of their own, which a palette change of the
    // bar does not renew.
    for (StatItem* s : {_total, _online, _offline}) s->applyColors();
    if (auto* separator = findChild<QWidget*>(QStringLiteral("separator"))) {
      QPalette pal = separator->palette();
      pal.setColor(QPalette::Window, AppTheme::current().outlineVariant);
      // The palette is set on the child and not on the bar, so it does not trigger this handler
      // again.
      separator->setPalette(pal);
    }
    update();
  }
  // The base class reads the event, so the constructor's null must not reach it.
  if (event) QWidget::changeEvent(event);
}

}  // namespace halvex
