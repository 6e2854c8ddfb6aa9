/*
 * Scans the subnet of a chosen network interface for projectors and submits the ticked ones.
 * Interfaces are read by a coroutine that may finish after the tab has gone; the first one is then
 * chosen automatically. _startScan hands the session an address prefix, port and credentials, and
 * the session answers with `found` and `finished`. The slots change only the state in _results,
 * _selected and _scanning, and the _render methods rebuild the view from it, so a change of state
 * has to be followed by the matching render call.
 */
#include "features/workspace/presentation/widgets/dialogs/projector/auto_discovery_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/controls/painted_button.h"
#include "ui/controls/busy_spinner.h"
#include "ui/dialogs/dialog_frame.h"
#include "ui/dialogs/notices.h"
#include "ui/icons.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/check_box_painting.h"
#include "features/workspace/presentation/widgets/dialogs/projector/form_field.h"

namespace halvex {

namespace {

// Fixed colours for the two special states, the same in every theme, unlike the colours taken from
// the ColorScheme.
constexpr QRgb kAuthErrorColor = 0xFFFFA000;
constexpr QRgb kUnprotectedColor = 0xFF1E88E5;

// The scan button's spinner: a little inside its 16-pixel box, as the search icon's glyph is;
// drawn edge to edge it touches the button's text.
QIcon scanSpinnerIcon(int angle, qreal devicePixelRatio) {
  // The pixmap is made in device pixels, 32 x 32 at a ratio of 2, while the painting below still
  // counts in 16 logical units. A 13-unit frame at (1, 1.5) leaves a margin on all sides.
  QPixmap box(QSize(16, 16) * devicePixelRatio);
  box.setDevicePixelRatio(devicePixelRatio);
  box.fill(Qt::transparent);
  QPainter p(&box);
  p.drawPixmap(QPointF(1, 1.5), BusySpinner::frame(13, angle, AppTheme::current().primary, devicePixelRatio));
  return QIcon(box);
}

// One found projector: its check box, name, lock symbol and status line. A click anywhere on
// the row ticks or unticks it.
class ResultRow : public QWidget {
 public:
  ResultRow(const FoundProjector& hit, bool checked, QWidget* parent) : QWidget(parent) {
    const ColorScheme& c = AppTheme::current();
    const QString& ip = hit.ip;
    setObjectName(QStringLiteral("ResultRow:") + ip);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(10);
    check = new ThemedCheckBox(this);
    check->setObjectName(QStringLiteral("ResultCheck:") + ip);
    check->setChecked(checked);
    row->addWidget(check, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    auto* title = makeTextLabel(hit.name, this, 14, QFont::DemiBold, c.onSurface);
    title->setObjectName(QStringLiteral("ResultTitle"));
    titleRow->addWidget(title);
    // The default for any status other than the two handled below. Projectors with wrong
    // credentials or without protection are listed too and can be ticked, with a lock and a
    // different colour.
    QString statusText = QStringLiteral(" • 在线");
    QColor statusColor = c.onSurface;
    if (hit.status == ProbeResult::unauthorized || hit.status == ProbeResult::unprotected) {
      const bool auth = hit.status == ProbeResult::unauthorized;
      const QColor color = QColor::fromRgba(auth ? kAuthErrorColor : kUnprotectedColor);
      auto* lock = new QLabel(this);
      lock->setObjectName(QStringLiteral("ResultLock"));
      lock->setPixmap(
          tintedPixmap(auth ? QStringLiteral("lock") : QStringLiteral("lock_open"), color, 16, devicePixelRatioF()));
      lock->setToolTip(auth ? QStringLiteral("找到投影机但凭据不正确")
                            : QStringLiteral("投影机处于非保护模式 — 不需要凭据"));
      titleRow->addWidget(lock);
      statusText = auth ? QStringLiteral(" • 认证错误 — 请检查用户名/密码") : QStringLiteral(" • 非保护模式");
      statusColor = color;
    }
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    auto* subtitleRow = new QHBoxLayout;
    subtitleRow->setSpacing(0);
    auto* address = makeTextLabel(ip, this, 12, QFont::Normal, c.onSurfaceVariant);
    auto* state = makeTextLabel(statusText, this, 12, QFont::Normal, statusColor);
    state->setObjectName(QStringLiteral("ResultStatus"));
    subtitleRow->addWidget(address);
    subtitleRow->addWidget(state);
    subtitleRow->addStretch(1);
    texts->addLayout(subtitleRow);
    row->addLayout(texts, 1);
  }

  // Public so that _renderResults can listen to its toggled signal.
  QCheckBox* check;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The position test ignores a press that is dragged off the row before release. The check box
    // handles clicks on itself, so such a click does not toggle twice.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) check->toggle();
    QWidget::mouseReleaseEvent(e);
  }
};

}  // namespace

QCoro::Task<std::vector<DiscoveryInterface>> machineDiscoveryInterfaces() {
  // The scanner is a local of the coroutine and so stays alive while the listing is awaited.
  const NetworkScanner scanner;
  const std::vector<NetworkInterfaceInfo> listed = co_await scanner.listInterfaces();
  co_return discoveryInterfaces(listed);
}

// `settings` is used during construction only; what is needed later is copied. A scanSession
// function has to return a real session, because _session is used everywhere without a null check.
AutoDiscoveryTab::AutoDiscoveryTab(QStringList existingIps, const AddProjectorDialogSettings& settings,
                                   QWidget* parent)
    : QWidget(parent),
      _existingIps(std::move(existingIps)),
      _listInterfaces(settings.listInterfaces ? settings.listInterfaces : machineDiscoveryInterfaces),
      _session(settings.scanSession ? settings.scanSession()
                                    : std::make_unique<ProjectorScanSession>(settings.timeouts)) {
  setObjectName(QStringLiteral("AutoDiscoveryTab"));
  const ColorScheme& c = AppTheme::current();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 4, 0, 0);
  layout->setSpacing(12);

  _noInterfaces = makeHintLine(QStringLiteral("warning"), QStringLiteral("未找到活动的网络接口"), true, this);
  _noInterfaces->setObjectName(QStringLiteral("NoInterfaces"));
  layout->addWidget(_noInterfaces);

  _interfaceRow = new QWidget(this);
  auto* itfLayout = new QHBoxLayout(_interfaceRow);
  itfLayout->setContentsMargins(0, 0, 0, 0);
  itfLayout->setSpacing(12);
  auto* boxColumn = new QVBoxLayout;
  boxColumn->setSpacing(4);
  auto* boxLabel = makeTextLabel(QStringLiteral("网络接口"), _interfaceRow, 12, QFont::Normal, c.primary);
  _interfaceBox = new QComboBox(_interfaceRow);
  _interfaceBox->setObjectName(QStringLiteral("InterfaceBox"));
  _interfaceBox->setMinimumHeight(34);
  _interfaceBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  boxColumn->addWidget(boxLabel);
  boxColumn->addWidget(_interfaceBox);
  boxColumn->addStretch(1);
  itfLayout->addLayout(boxColumn, 2);
  _port = new FormField(QStringLiteral("端口"), _interfaceRow);
  _port->setDigitsOnly();
  _port->setText(QStringLiteral("1024"));
  itfLayout->addWidget(_port, 1, Qt::AlignTop);
  layout->addWidget(_interfaceRow);
  // Fires for the user's choice only, so the setCurrentIndex call in _choose does not lead back
  // here.
  connect(_interfaceBox, &QComboBox::activated, this,
          [this](int index) { _choose(_interfaceBox->itemData(index).toString()); });

  auto* credentials = new QHBoxLayout;
  credentials->setSpacing(12);
  _login = new FormField(QStringLiteral("用户名"), this);
  _password = new FormField(QStringLiteral("密码"), this);
  _password->setMasked(true);
  credentials->addWidget(_login, 1);
  credentials->addWidget(_password, 1);
  layout->addLayout(credentials);
  layout->addWidget(
      makeHintLine(QStringLiteral("info"), QStringLiteral("非保护模式下的投影机不需要凭据。"), false, this));

  auto* scanRow = makeButtonRow();
  _scanButton = new PaintedButton(PaintedButton::Kind::dialogOutlined, {}, this);
  _scanButton->setObjectName(QStringLiteral("ScanButton"));
  _scanButton->setIconSize(QSize(16, 16));
  scanRow->addWidget(_scanButton);
  layout->addLayout(scanRow);
  connect(_scanButton, &QPushButton::clicked, this, &AutoDiscoveryTab::_toggleScan);
  _spinnerTimer = new QTimer(this);
  // 15 degrees every 50 ms makes a full turn in 24 steps, or 1.2 seconds.
  _spinnerTimer->setInterval(50);
  connect(_spinnerTimer, &QTimer::timeout, this, [this] {
    _spinnerAngle = (_spinnerAngle + 15) % 360;
    _scanButton->setIcon(scanSpinnerIcon(_spinnerAngle, devicePixelRatioF()));
  });

  layout->addWidget(makeDivider(this));
  layout->addWidget(makeTextLabel(QStringLiteral("已发现的投影机"), this, 14, QFont::DemiBold, c.onSurface));

  _resultsBox = new QWidget(this);
  _resultsBox->setObjectName(QStringLiteral("ResultsBox"));
  auto* boxLayout = new QVBoxLayout(_resultsBox);
  boxLayout->setContentsMargins(0, 0, 0, 0);
  _emptyText = makeTextLabel(QStringLiteral("未找到投影机。点击扫描进行搜索。"), _resultsBox, 13, QFont::Normal,
                             c.onSurfaceVariant);
  _emptyText->setObjectName(QStringLiteral("NoResults"));
  _emptyText->setAlignment(Qt::AlignCenter);
  boxLayout->addWidget(_emptyText, 1);
  _resultRows = new QWidget;
  _resultRowsLayout = new QVBoxLayout(_resultRows);
  _resultRowsLayout->setContentsMargins(0, 0, 6, 0);
  _resultRowsLayout->setSpacing(0);
  // This stretch stays the last item and keeps a few rows at the top. _renderResults relies on it:
  // rows are inserted before it and clearing stops at it.
  _resultRowsLayout->addStretch(1);
  _resultsScroll = makeScrollArea(_resultRows, _resultsBox);
  _resultsScroll->setObjectName(QStringLiteral("ResultsScroll"));
  boxLayout->addWidget(_resultsScroll, 1);
  layout->addWidget(_resultsBox, 1);

  auto* buttons = makeButtonRow();
  _cancel = new PaintedButton(PaintedButton::Kind::dialogText, QStringLiteral("取消"), this);
  _add = new PaintedButton(PaintedButton::Kind::dialogFilled, {}, this);
  _add->setObjectName(QStringLiteral("AddSelectedButton"));
  buttons->addWidget(_cancel);
  buttons->addWidget(_add);
  layout->addLayout(buttons);
  connect(_cancel, &QPushButton::clicked, this, &AutoDiscoveryTab::cancelled);
  connect(_add, &QPushButton::clicked, this, &AutoDiscoveryTab::_addSelected);
  // Connected before any scan can start, so no hit is missed.
  connect(_session.get(), &ProjectorScanSession::found, this, &AutoDiscoveryTab::_hit);
  connect(_session.get(), &ProjectorScanSession::finished, this, &AutoDiscoveryTab::_scanEnded);

  _renderInterfaceRow();
  _renderResults();
  _renderButtons();
  _loadInterfaces();
}

// When the dialog has already discarded the tab this is the second call, so discard has to stand
// being repeated.
AutoDiscoveryTab::~AutoDiscoveryTab() { discard(); }

// Ends all activity without deleting anything, so the dialog can call it while the tab is still
// emitting a signal. Clearing _listInterfaces also serves as the mark that the tab is finished,
// which _readInterfaces looks for.
void AutoDiscoveryTab::discard() {
  _listInterfaces = nullptr;  // an interface list arriving later is ignored
  _session->stop();
  _scanning = false;
  _spinnerTimer->stop();
}

// Finds the box by the object name ResultRow gave it; null if that address has no row. The next
// _renderResults deletes the box, so the pointer should not be kept.
QCheckBox* AutoDiscoveryTab::resultCheckBox(const QString& ip) const {
  return _resultRows->findChild<QCheckBox*>(QStringLiteral("ResultCheck:") + ip);
}

// The coroutine gets its own copy of the function and a guarded pointer, because the tab can be
// deleted while the list is awaited. The task is not waited for; it runs on by itself.
void AutoDiscoveryTab::_loadInterfaces() { _readInterfaces(QPointer<AutoDiscoveryTab>(this), _listInterfaces); }

QCoro::Task<> AutoDiscoveryTab::_readInterfaces(QPointer<AutoDiscoveryTab> tab,
                                                std::function<QCoro::Task<std::vector<DiscoveryInterface>>()> list) {
  // `list` lives in this frame for the whole wait.
  std::vector<DiscoveryInterface> interfaces = co_await list();
  // The tab may have been deleted during the wait, or discarded and still awaiting deletion.
  // Either way the result is dropped.
  if (!tab || !tab->_listInterfaces) co_return;
  tab->_interfacesArrived(std::move(interfaces));
}

void AutoDiscoveryTab::_interfacesArrived(std::vector<DiscoveryInterface> list) {
  _interfaces = std::move(list);
  _interfacesLoaded = true;
  // The old choice is an index into the replaced list and would no longer fit, so it is reset
  // before a new one is made.
  _chosenInterface = -1;
  _chosenAddress.clear();
  _interfaceBox->clear();
  // Each item carries its interface's first address, by which _choose finds it again; value(0)
  // gives an empty string if there is none.
  for (const DiscoveryInterface& itf : _interfaces)
    _interfaceBox->addItem(discoveryInterfaceLabel(itf), itf.addresses.value(0));
  if (!_interfaces.empty() && !_interfaces.front().addresses.isEmpty()) _choose(_interfaces.front().addresses.front());
  _renderInterfaceRow();
}

// Keeps three things in step: the address, the index of the interface owning it and the box's
// current item. An address of the second interface sets _chosenInterface to 1; one that belongs to
// none leaves -1, and then _startScan does nothing.
void AutoDiscoveryTab::_choose(const QString& address) {
  _chosenAddress = address;
  _chosenInterface = -1;
  for (int i = 0; i < int(_interfaces.size()); ++i)
    if (_interfaces[std::size_t(i)].addresses.contains(address)) {
      _chosenInterface = i;
      break;
    }
  const int index = _interfaceBox->findData(address);
  if (index >= 0) _interfaceBox->setCurrentIndex(index);
}

void AutoDiscoveryTab::_toggleScan() {
  if (_scanning)
    _stopScan();
  else
    _startScan();
}

void AutoDiscoveryTab::_startScan() {
  if (_chosenInterface < 0 || _interfaces[std::size_t(_chosenInterface)].addresses.isEmpty()) return;
  _session->stop();
  // Set after the stop above, so a `finished` signal sent from within that call could not switch
  // the new scan's flag off again.
  _scanning = true;
  _results.clear();
  _selected.clear();
  const std::optional<QString> prefix = scanPrefix(_interfaces[std::size_t(_chosenInterface)].addresses.front());
  // No prefix can be formed from the address, so the tab returns to idle. The old results are
  // already cleared.
  if (!prefix) {
    _scanning = false;
    _renderResults();
    _renderButtons();
    return;
  }
  const int port = portOrDefault(_port->text());
  _renderResults();
  _renderButtons();
  // The last step on purpose: should the session end at once, _scanEnded has the final word and
  // nothing here overrides it.
  _session->start(*prefix, port, _login->text(), _password->text());
}

void AutoDiscoveryTab::_scanEnded() {
  _scanning = false;
  // The rows have not changed, but the text for an empty list is held back during a scan and may
  // have to appear now.
  _renderResults();
  _renderButtons();
}

void AutoDiscoveryTab::_stopScan() {
  _session->stop();
  _scanning = false;
  _renderResults();
  _renderButtons();
}

void AutoDiscoveryTab::_hit(const FoundProjector& hit) {
  // Projectors already in the project are not listed. New ones start ticked, so a finished scan
  // can be added with one click.
  if (_existingIps.contains(hit.ip)) return;
  _results.append(hit);
  _selected.insert(hit.ip);
  _renderResults();
  _renderButtons();
}

void AutoDiscoveryTab::_addSelected() {
  // Port, user name and password are taken from the fields as they stand now, not as they were
  // when the scan started.
  const DiscoveryAddOutcome outcome = discoveryAddOutcome(
      _results, _selected, _existingIps, portOrDefault(_port->text()), _login->text(), _password->text());
  if (outcome.skipped > 0)
    showNotice(this, QStringLiteral("已跳过 %1 个已在项目中的重复 IP").arg(outcome.skipped), NoticeKind::warning);
  if (outcome.leftOut > 0) showNotice(this, projectorLimitNotice(outcome.leftOut), NoticeKind::warning);
  // Submitting comes last, after the notices, because the dialog closes in response and discards
  // this tab. If nothing is left to add, the surrounding dialog is closed as cancelled.
  if (!outcome.entries.isEmpty())
    emit submitted(outcome.entries);
  else if (auto* frame = qobject_cast<DialogFrame*>(window()))
    frame->reject();
}

void AutoDiscoveryTab::_renderInterfaceRow() {
  const bool none = _interfaces.empty();
  _noInterfaces->setVisible(none);
  _interfaceRow->setVisible(!none);
}

// Rebuilds all rows from _results; the ticks survive because they are kept in _selected, not in
// the check boxes. The old rows are deleted at once, so this must not be called from a signal of
// one of them.
void AutoDiscoveryTab::_renderResults() {
  while (_resultRowsLayout->count() > 1) {
    QLayoutItem* item = _resultRowsLayout->takeAt(0);
    delete item->widget();
    delete item;
  }
  // While scanning, an empty list area is shown rather than the text saying that nothing was
  // found.
  const bool empty = _results.isEmpty() && !_scanning;
  _emptyText->setVisible(empty);
  _resultsScroll->setVisible(!empty);
  int index = 0;
  for (const FoundProjector& hit : _results) {
    const QString ip = hit.ip;
    // A divider goes before each row except the first: three hits give three rows, two dividers
    // and the stretch, six items in all.
    if (index++ > 0) _resultRowsLayout->insertWidget(_resultRowsLayout->count() - 1, makeDivider(_resultRows));
    auto* row = new ResultRow(hit, _selected.contains(ip), _resultRows);
    // The address is captured by value, since `hit` refers into _results, which changes with later
    // hits. The handler refreshes the buttons only; redrawing the rows would delete the check box
    // that is sending this signal.
    connect(row->check, &QCheckBox::toggled, this, [this, ip](bool on) {
      if (on)
        _selected.insert(ip);
      else
        _selected.remove(ip);
      _renderButtons();
    });
    _resultRowsLayout->insertWidget(_resultRowsLayout->count() - 1, row);
  }
}

void AutoDiscoveryTab::_renderButtons() {
  if (_scanning) {
    _scanButton->setText(QStringLiteral("取消扫描"));
    _scanButton->setIcon(scanSpinnerIcon(_spinnerAngle, devicePixelRatioF()));
    // Called for every hit and tick during a scan. Starting an active timer again would restart
    // its 50 ms, and quick hits could then hold the spinner still.
    if (!_spinnerTimer->isActive()) _spinnerTimer->start();
  } else {
    _spinnerTimer->stop();
    _scanButton->setText(QStringLiteral("扫描网络"));
    _scanButton->setIcon(tintedIcon(QStringLiteral("search"), AppTheme::current().primary, 16));
  }
  _add->setText(QStringLiteral("添加选中 (%1)").arg(_selected.size()));
  // The count already grows during a scan, but adding has to wait until the scan has ended or been
  // stopped.
  _add->setEnabled(!_selected.isEmpty() && !_scanning);
}

}  // namespace halvex
