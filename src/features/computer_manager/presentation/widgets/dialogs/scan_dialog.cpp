#include "features/computer_manager/presentation/widgets/dialogs/scan_dialog.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QVBoxLayout>

#include "core/services/computer_scan_session.h"
#include "ui/theme/app_theme.h"
#include "ui/controls/linear_progress.h"
#include "ui/theme/check_box_painting.h"
#include "ui/theme/sheet_look.h"
#include "ui/icons.h"
#include "ui/dialogs/notices.h"
#include "ui/controls/busy_spinner.h"

namespace halvex {

namespace {

// The whole content has this fixed size, so the dialog does not jump when the progress line or
// results come and go.
constexpr int kContentWidth = 620;
constexpr int kContentHeight = 520;
constexpr int kCardHeight = 56;
constexpr int kCardGap = 6;

QColor accentFor(int tab) {
  return tab == ScanDialog::autoTab ? AppTheme::status().online : AppTheme::current().primary;
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  // QLabel otherwise guesses the format from the text, and names or messages that look like markup
  // would be rendered as such.
  l->setTextFormat(Qt::PlainText);
  return l;
}

void setTextColor(QWidget* w, const QColor& color) {
  // Only the text role is replaced. The colour is stored as a value, so it has to be set again
  // after a theme change.
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, color);
  w->setPalette(pal);
}

// A tab's page: its information line, then what the tab adds.
std::pair<QWidget*, QVBoxLayout*> tabPage(QWidget* parent, const QString& info) {
  auto* page = new QWidget(parent);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  auto* line = plainLabel(info, page);
  line->setObjectName(QStringLiteral("info"));
  column->addWidget(line);
  return {page, column};
}

// What a failed stream raised, as the operator reads it.

QString macText(const NetworkScanHit& hit) { return hit.mac.value_or(QStringLiteral("未知")); }

// The tiles of the results list: check box, address in bold, "address | MAC: ..." under it
// and the latency at the side.
class ScanResultDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const ColorScheme& c = AppTheme::current();
    // The row is 62 pixels high: 56 for the card and 6 left free below it as the gap to the next
    // one.
    const QRect card = option.rect.adjusted(0, 0, -4, -kCardGap);
    const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QColor fill = ticked ? c.secondaryContainer : c.surfaceContainer;
    if (option.state.testFlag(QStyle::State_MouseOver))
      fill = fill.lighter(c.brightness == Brightness::dark ? 115 : 97);
    p->setPen(Qt::NoPen);
    p->setBrush(fill);
    p->drawRoundedRect(QRectF(card), 8, 8);

    // Nine is half the box, which centres it on the card's height; the 18 matches the size
    // paintCheckBox() draws.
    const QRectF box(card.left() + 14, card.center().y() - 9, 18, 18);
    paintCheckBox(p, box.topLeft(), ticked);

    const QString ip = index.data(Qt::DisplayRole).toString();
    const QString latency = index.data(Qt::UserRole + 1).toString();
    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const int latencyWidth = boldMetrics.horizontalAdvance(latency);
    const int left = static_cast<int>(box.right()) + 14;
    // The latency is measured first and the text gets what is left. On a card from 0 to 595 with a
    // latency 40 wide, the text starts at 46 and is 595 - 16 - 40 - 12 - 46 = 481 wide.
    const QRect text(left, card.top() + 8, card.right() - 16 - latencyWidth - 12 - left, card.height() - 16);
    p->setFont(bold);
    p->setPen(c.onSurface);
    // The address takes the upper half and the subtitle the lower; each is cut with an ellipsis
    // rather than running into the latency.
    p->drawText(QRect(text.left(), text.top(), text.width(), text.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
                boldMetrics.elidedText(ip, Qt::ElideRight, text.width()));
    p->setFont(option.font);
    p->setPen(c.onSurfaceVariant);
    const QString subtitle = index.data(Qt::UserRole + 2).toString();
    p->drawText(QRect(text.left(), text.top() + text.height() / 2, text.width(), text.height() / 2),
                Qt::AlignLeft | Qt::AlignVCenter,
                option.fontMetrics.elidedText(subtitle, Qt::ElideRight, text.width()));
    p->setFont(bold);
    p->setPen(AppTheme::status().online);
    p->drawText(QRect(card.right() - 16 - latencyWidth, card.top(), latencyWidth + 2, card.height()),
                Qt::AlignLeft | Qt::AlignVCenter, latency);
    p->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // The same for every row, which the view's uniform item sizes depend on.
    return {kContentWidth - 20, kCardHeight + kCardGap};
  }
};

}  // namespace

// The scan hits as list rows, with their ticks.
class ScanResultsModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override {
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(_rows.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= _rows.size()) return {};
    const NetworkScanHit& hit = _rows[index.row()];
    switch (role) {
      case Qt::DisplayRole:
        return hit.ip;
      case Qt::CheckStateRole:
        return _ticked.contains(hit.ip) ? Qt::Checked : Qt::Unchecked;
      case Qt::UserRole + 1:
        return QStringLiteral("%1ms").arg(hit.latencyMs);
      case Qt::UserRole + 2:
        return hit.ip + QStringLiteral(" | MAC: ") + macText(hit);
      default:
        return {};
    }
  }

  void show(const QList<NetworkScanHit>& rows, const QSet<QString>& ticked) {
    if (rows != _rows) {
      beginResetModel();
      _rows = rows;
      _ticked = ticked;
      endResetModel();
      return;
    }
    if (ticked == _ticked) return;
    _ticked = ticked;
    if (!_rows.isEmpty()) Q_EMIT dataChanged(index(0), index(static_cast<int>(_rows.size()) - 1));
  }

  // Gives an empty string for a row outside the list, which the click handler ignores.
  QString ipAt(int row) const { return row >= 0 && row < _rows.size() ? _rows[row].ip : QString(); }

 private:
  QList<NetworkScanHit> _rows;
  QSet<QString> _ticked;
};

QString interfaceLabel(const NetworkInterfaceInfo& info) {
  return info.name + QStringLiteral(" (") + info.ip + QStringLiteral(")") +
         (info.isWireless ? QStringLiteral(" [无线]") : QStringLiteral(" [有线]"));
}

ComputerNode computerFromScanHit(const NetworkScanHit& hit, qint64 microsSinceEpoch) {
  QString suffix = hit.ip;
  suffix.replace(QLatin1Char('.'), QLatin1Char('_'));
  return ComputerNode{.id = QString::number(microsSinceEpoch) + QLatin1Char('_') + suffix,
                      .name = hit.ip,
                      .ipAddress = hit.ip,
                      .macAddress = hit.mac.value_or(QString()),
                      .notes = QString(),
                      .isSelected = false,
                      .powerStatus = ComputerPowerStatus::on,
                      .connectionStatus = ComputerConnectionStatus::online,
                      .latencyMs = hit.latencyMs};
}

ScanDialog::ScanDialog(QWidget* from, ScanDialogSettings settings)
    : DialogFrame(from, QStringLiteral("扫描局域网")),
      _settings(std::move(settings)),
      _session(_settings.scanSession ? _settings.scanSession()
                                     : std::make_unique<ComputerScanSession>(_settings.concurrency, _settings.timeout,
                                                                             _settings.platform)) {
  setObjectName(QStringLiteral("ScanDialog"));
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("titleIcon"));
  headerLayout()->insertWidget(0, icon);

  auto* content = new QWidget(this);
  content->setFixedSize(kContentWidth, kContentHeight);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  _tabController = new QTabBar(content);
  _tabController->setObjectName(QStringLiteral("scanTabs"));
  _tabController->addTab(QStringLiteral("范围扫描"));
  _tabController->addTab(QStringLiteral("自动扫描"));
  _tabController->setExpanding(true);
  _tabController->setDrawBase(false);
  _tabController->setFocusPolicy(Qt::NoFocus);
  column->addWidget(_tabController);
  _pages = new QStackedWidget(content);
  _pages->addWidget(buildRangeTab());
  _pages->addWidget(buildAutoTab());
  _pages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  column->addWidget(_pages);
  column->addWidget(buildProgressAndResults(), 1);
  bodyLayout()->addWidget(content);
  connect(_tabController, &QTabBar::currentChanged, this, [this](int index) {
    _pages->setCurrentIndex(index);
    applyAccent();
    redraw();
  });

  _toggleAll = addButton(QStringLiteral("全选"), ButtonStyle::text);
  _toggleAll->setObjectName(QStringLiteral("toggleAll"));
  connect(_toggleAll, &QPushButton::clicked, this, &ScanDialog::_toggleSelectAll);
  _cancel = addButton(QStringLiteral("取消"), ButtonStyle::text);
  _cancel->setObjectName(QStringLiteral("cancel"));
  connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
  _scan = addButton(QStringLiteral("扫描"), ButtonStyle::outlined);
  _scan->setObjectName(QStringLiteral("scan"));
  connect(_scan, &QPushButton::clicked, this, &ScanDialog::startScan);
  _add = addButton(QStringLiteral("添加 (0)"), ButtonStyle::filled);
  _add->setObjectName(QStringLiteral("add"));
  connect(_add, &QPushButton::clicked, this, &ScanDialog::_addToComputers);

  applyAccent();
  connect(_session.get(), &ComputerScanSession::interfacesListed, this, &ScanDialog::_interfacesListed);
  connect(_session.get(), &ComputerScanSession::progressed, this, [this](int scanned) {
    if (_closed) return;
    _progress = scanned;
    redraw();
  });
  connect(_session.get(), &ComputerScanSession::found, this, [this](const NetworkScanHit& hit) {
    _results.append(hit);
    redraw();
  });
  connect(_session.get(), &ComputerScanSession::finished, this, &ScanDialog::finishScan);
  redraw();
  _loadInterfaces();
}

ScanDialog::~ScanDialog() {
  // The session's signals refer to this dialog: it goes first, ending the scan.
  _session.reset();
}

QWidget* ScanDialog::buildRangeTab() {
  auto [page, column] = tabPage(this, QStringLiteral("按指定 IP 范围精确扫描"));
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  // Returns the layout and the edit together: the row needs the first, and the dialog keeps the
  // second to read the address.
  const auto field = [page](const QString& caption, const QString& text, const char* name) {
    auto* box = new QVBoxLayout;
    box->setSpacing(4);
    auto* label = plainLabel(caption, page);
    label->setObjectName(QStringLiteral("caption"));
    box->addWidget(label);
    auto* edit = new QLineEdit(text, page);
    edit->setObjectName(QString::fromLatin1(name));
    box->addWidget(edit);
    return std::pair{box, edit};
  };
  auto [startBox, start] = field(QStringLiteral("起始IP"), _settings.startIp, "startIp");
  auto [endBox, end] = field(QStringLiteral("结束IP"), _settings.endIp, "endIp");
  _startIpController = start;
  _endIpController = end;
  row->addLayout(startBox, 1);
  auto* arrowColumn = new QVBoxLayout;
  // The stretch pushes the arrow down beside the edits instead of leaving it level with the
  // captions.
  arrowColumn->addStretch(1);
  auto* arrow = new QLabel(page);
  arrow->setObjectName(QStringLiteral("arrow"));
  arrowColumn->addWidget(arrow);
  arrowColumn->addSpacing(6);
  row->addLayout(arrowColumn);
  row->addLayout(endBox, 1);
  column->addLayout(row);
  return page;
}

QWidget* ScanDialog::buildAutoTab() {
  auto [page, column] = tabPage(this, QStringLiteral("自动扫描所选网卡下的全部可用 IP"));
  auto* status = new QHBoxLayout;
  status->setSpacing(8);
  _interfaceSpinner = new BusySpinner(16, page);
  status->addWidget(_interfaceSpinner);
  _interfaceStatus = plainLabel(QString(), page);
  _interfaceStatus->setObjectName(QStringLiteral("interfaceStatus"));
  status->addWidget(_interfaceStatus, 1);
  column->addLayout(status);
  _interfaceBox = new QComboBox(page);
  _interfaceBox->setObjectName(QStringLiteral("interfaces"));
  column->addWidget(_interfaceBox);
  // The activated signal comes only from the operator's choice, so filling the box in
  // _loadInterfaces() does not end up here.
  connect(_interfaceBox, &QComboBox::activated, this, [this](int index) {
    if (index < 0 || index >= static_cast<int>(_interfaces.size())) return;
    _selectedInterface = _interfaces[static_cast<std::size_t>(index)];
    redraw();
  });
  _rangeLine = plainLabel(QString(), page);
  _rangeLine->setObjectName(QStringLiteral("rangeLine"));
  column->addWidget(_rangeLine);
  return page;
}

QWidget* ScanDialog::buildProgressAndResults() {
  auto* section = new QWidget(this);
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 4, 0, 0);
  column->setSpacing(8);
  // Without colour functions the bar would use the theme's defaults; applyAccent() supplies the
  // tab's own.
  _progressBar = new LinearProgress({}, {}, section);
  _progressBar->setObjectName(QStringLiteral("scanProgress"));
  column->addWidget(_progressBar);
  _progressRow = new QWidget(section);
  auto* progressRow = new QHBoxLayout(_progressRow);
  progressRow->setContentsMargins(0, 0, 0, 0);
  progressRow->setSpacing(8);
  progressRow->addWidget(new BusySpinner(14, _progressRow));
  _progressText = plainLabel(QString(), _progressRow);
  _progressText->setObjectName(QStringLiteral("progressText"));
  progressRow->addWidget(_progressText, 1);
  column->addWidget(_progressRow);
  _foundText = plainLabel(QString(), section);
  _foundText->setObjectName(QStringLiteral("foundText"));
  QFont f = _foundText->font();
  f.setWeight(QFont::Medium);
  _foundText->setFont(f);
  column->addWidget(_foundText);

  _resultsStack = new QStackedWidget(section);
  auto* empty = new QWidget(_resultsStack);
  auto* emptyColumn = new QVBoxLayout(empty);
  emptyColumn->addStretch(1);
  _emptyIcon = new QLabel(empty);
  _emptyIcon->setAlignment(Qt::AlignCenter);
  emptyColumn->addWidget(_emptyIcon);
  _emptyText = plainLabel(QString(), empty);
  _emptyText->setObjectName(QStringLiteral("emptyText"));
  _emptyText->setAlignment(Qt::AlignCenter);
  emptyColumn->addWidget(_emptyText);
  emptyColumn->addStretch(1);
  // Page 0 is the empty state and page 1 the list; redraw() switches by these numbers.
  _resultsStack->addWidget(empty);
  _resultsView = new QListView(_resultsStack);
  _resultsView->setObjectName(QStringLiteral("results"));
  // The view takes no ownership through setModel() or setItemDelegate(), so both objects get it as
  // their parent.
  _resultsModel = new ScanResultsModel(_resultsView);
  _resultsView->setModel(_resultsModel);
  _resultsView->setItemDelegate(new ScanResultDelegate(_resultsView));
  // Ticks live in _selectedIps, and the view's own selection would be a second, competing state.
  _resultsView->setSelectionMode(QAbstractItemView::NoSelection);
  _resultsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  _resultsView->setFrameShape(QFrame::NoFrame);
  // Hover changes a card's fill, and without tracking the view would get no mouse moves while no
  // button is pressed.
  _resultsView->setMouseTracking(true);
  _resultsView->setUniformItemSizes(true);
  _resultsView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  _resultsView->viewport()->setAutoFillBackground(false);
  connect(_resultsView, &QListView::clicked, this, [this](const QModelIndex& index) {
    // A click anywhere on the card flips its tick, not just one on the box.
    const QString ip = _resultsModel->ipAt(index.row());
    if (!ip.isEmpty()) setTicked(ip, !_selectedIps.contains(ip));
  });
  _resultsStack->addWidget(_resultsView);
  column->addWidget(_resultsStack, 1);
  return section;
}

void ScanDialog::applyAccent() {
  const ColorScheme& c = AppTheme::current();
  const int tab = _tabController->currentIndex();
  const QColor accent = accentFor(tab);
  _progressBar->setColors([tab] { return accentFor(tab); },
                          [tab] {
                            QColor track = accentFor(tab);
                            track.setAlphaF(0.22f);
                            return track;
                          });
  setTextColor(_foundText, accent);
  for (auto* info : findChildren<QLabel*>(QStringLiteral("info"))) setTextColor(info, c.onSurfaceVariant);
  for (auto* caption : findChildren<QLabel*>(QStringLiteral("caption"))) setTextColor(caption, c.onSurfaceVariant);
  setTextColor(_progressText, c.onSurfaceVariant);
  setTextColor(_emptyText, c.onSurfaceVariant);
  _emptyIcon->setPixmap(tintedPixmap(QStringLiteral("search"), c.outline, 56, devicePixelRatioF()));
  if (auto* title = findChild<QLabel*>(QStringLiteral("titleIcon")))
    title->setPixmap(tintedPixmap(QStringLiteral("lan"), c.primary, 22, devicePixelRatioF()));
  // The chosen tab in the accent colour with a line under it.
  setSheetLook(_tabController, tab == autoTab ? SheetLook::onlineAccentTabs : SheetLook::primaryAccentTabs);
  if (auto* arrow = findChild<QLabel*>(QStringLiteral("arrow")))
    arrow->setPixmap(tintedPixmap(QStringLiteral("chevron_right"), c.onSurfaceVariant, 20, devicePixelRatioF()));
}

void ScanDialog::_loadInterfaces() { _session->loadInterfaces(); }

void ScanDialog::_interfacesListed(std::vector<NetworkInterfaceInfo> list) {
  if (_closed) return;
  _interfaces = std::move(list);
  _loadingInterfaces = false;
  const auto wired = std::find_if(_interfaces.begin(), _interfaces.end(), [](const auto& i) { return !i.isWireless; });
  if (wired != _interfaces.end())
    _selectedInterface = *wired;
  else if (!_interfaces.empty())
    _selectedInterface = _interfaces.front();
  _interfaceBox->clear();
  for (const auto& i : _interfaces) _interfaceBox->addItem(interfaceLabel(i));
  if (_selectedInterface)
    _interfaceBox->setCurrentIndex(static_cast<int>(
        std::distance(_interfaces.begin(), std::find(_interfaces.begin(), _interfaces.end(), *_selectedInterface))));
  redraw();
}

// Derives the texts, visibility and enabled state of the widgets from the members. It changes none
// of those members, so calling it again does no harm.
void ScanDialog::redraw() {
  // Automatic tab.
  _interfaceSpinner->setVisible(_loadingInterfaces);
  // One label serves two cases: detection still running, and detection finished with nothing
  // found.
  _interfaceStatus->setVisible(_loadingInterfaces || _interfaces.empty());
  _interfaceStatus->setText(_loadingInterfaces ? QStringLiteral("正在检测网卡...")
                                               : QStringLiteral("未检测到可用网卡，无法自动扫描"));
  _interfaceBox->setVisible(!_loadingInterfaces && !_interfaces.empty());
  QString range;
  if (!_loadingInterfaces && _selectedInterface) {
    const HostRange r = NetworkScanner::interfaceToRange(*_selectedInterface);
    // An interface that yields no usable range leaves the line empty and so hidden; _startScan()
    // reports the reason when the operator tries to scan.
    if (r.ok()) range = QStringLiteral("将扫描范围：") + r.first + QStringLiteral(" - ") + r.last;
  }
  _rangeLine->setText(range);
  _rangeLine->setVisible(!range.isEmpty());

  // Progress and results, shared by both tabs.
  _progressBar->setVisible(_scanning);
  // With 127 of 254 addresses probed this is 0.5. The cast avoids integer division, and a total of
  // zero turns into the moving segment instead of a division by zero.
  _progressBar->setValue(_total >= 1 ? std::optional<double>(double(_progress) / _total) : std::nullopt);
  _progressRow->setVisible(_scanning);
  _progressText->setText(QStringLiteral("正在扫描... %1 / %2").arg(_progress).arg(_total));
  _foundText->setVisible(!_scanning && !_results.isEmpty());
  _foundText->setText(QStringLiteral("发现 %1 台设备").arg(_results.size()));
  _resultsModel->show(_results, _selectedIps);
  _resultsStack->setCurrentIndex(_results.isEmpty() ? 0 : 1);
  _emptyText->setText(_scanning ? QStringLiteral("扫描中...") : QStringLiteral("点击扫描开始"));

  // Buttons.
  const bool allTicked = !_results.isEmpty() && _selectedIps.size() == _results.size();
  _toggleAll->setVisible(!_results.isEmpty());
  _toggleAll->setText(allTicked ? QStringLiteral("取消全选") : QStringLiteral("全选"));
  _scan->setEnabled(!_scanning);
  _scan->setText(_scanning ? QStringLiteral("扫描中...") : QStringLiteral("扫描"));
  _add->setText(QStringLiteral("添加 (%1)").arg(_selectedIps.size()));
  // Does not depend on _scanning, so hits can be ticked and added while the scan still runs.
  _add->setEnabled(!_selectedIps.isEmpty());
}

void ScanDialog::setTicked(const QString& ip, bool ticked) {
  if (ticked)
    _selectedIps.insert(ip);
  else
    _selectedIps.remove(ip);
  redraw();
}

void ScanDialog::_toggleSelectAll() {
  // Comparing counts is enough only as long as every tick belongs to a result and no address is
  // listed twice. With one of three ticked, the first press ticks all and the next clears them.
  if (_selectedIps.size() == _results.size()) {
    _selectedIps.clear();
  } else {
    for (const auto& hit : _results) _selectedIps.insert(hit.ip);
  }
  redraw();
}

void ScanDialog::startScan() {
  if (_scanning || _closed) return;
  _scanning = true;
  _results.clear();
  _selectedIps.clear();
  _progress = 0;
  redraw();

  const bool automatic = _tabController->currentIndex() == autoTab;
  _scanLabel = automatic ? QStringLiteral("自动扫描") : QStringLiteral("范围扫描");
  AddressList addresses;
  if (automatic && !_selectedInterface) {
    addresses.error = QStringLiteral("未选择网卡，无法自动扫描");
  } else if (automatic) {
    const HostRange r = NetworkScanner::interfaceToRange(*_selectedInterface);
    addresses = r.ok() ? NetworkScanner::parseRange(r.first, r.last) : AddressList{.error = r.error};
  } else {
    addresses = NetworkScanner::parseRange(_startIpController->text().trimmed(), _endIpController->text().trimmed());
  }
  _total = static_cast<int>(addresses.addresses.size());
  if (addresses.ok() && addresses.addresses.isEmpty()) addresses.error = QStringLiteral("扫描范围为空");
  if (!addresses.ok()) {
    finishScan(addresses.error);
    return;
  }
  redraw();
  _session->start(addresses.addresses);
}

// Ends a run; an empty error means success. The widgets are released before the notice appears, so
// a new scan can be started straight away.
void ScanDialog::finishScan(const QString& error) {
  if (_closed) return;
  _scanning = false;
  redraw();
  // Hits found before a failure stay listed and can still be added.
  if (!error.isEmpty()) {
    // A failed scan is not reported as done.
    showNotice(this, QStringLiteral("扫描失败: ") + error, NoticeKind::error);
    return;
  }
  // Finding nothing is no error, but it gets a warning and then a dialog with things to check.
  const auto found = _results.size();
  showNotice(this, _scanLabel + QStringLiteral("完成：发现 %1 台设备").arg(found),
             found > 0 ? NoticeKind::success : NoticeKind::warning, _settings.finishedNoticeMs);
  if (found == 0) showNoDevices();
}

void ScanDialog::showNoDevices() {
  auto* dialog = new DialogFrame(this, QStringLiteral("未发现设备"));
  dialog->setObjectName(QStringLiteral("NoDevicesDialog"));
  // openModal() returns at once, so the dialog has to delete itself when it is closed.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto* icon = new QLabel(dialog);
  icon->setPixmap(tintedPixmap(QStringLiteral("search"), AppTheme::status().warning, 22, dialog->devicePixelRatioF()));
  dialog->headerLayout()->insertWidget(0, icon);
  auto* text =
      plainLabel(QStringLiteral("在当前") + _scanLabel +
                     QStringLiteral("范围内未发现任何设备。\n请检查：\n• 网络连接是否正常\n• 目标设备是否开机\n"
                                    "• IP 范围设置是否正确"),
                 dialog);
  text->setObjectName(QStringLiteral("NoDevicesText"));
  text->setWordWrap(true);
  dialog->bodyLayout()->addWidget(text);
  auto* ok = dialog->addButton(QStringLiteral("确定"), ButtonStyle::filled);
  connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  dialog->openModal();
}

void ScanDialog::_addToComputers() {
  QList<ComputerNode> nodes;
  for (const auto& hit : _results)
    if (_selectedIps.contains(hit.ip))
      nodes.append(computerFromScanHit(hit, _settings.clock->currentMicrosSinceEpoch()));
  QPointer<ScanDialog> self(this);
  emit computersAdded(nodes);
  if (self) self->accept();
}

void ScanDialog::changeEvent(QEvent* event) {
  DialogFrame::changeEvent(event);
  // Restyling sends palette changes of its own; one pass per theme change is enough.
  if (event->type() == QEvent::PaletteChange && !_restyling) {
    // applyAccent() sets palettes and a style sheet, and the events these cause must not lead back
    // into it.
    _restyling = true;
    applyAccent();
    _restyling = false;
  }
}

void ScanDialog::done(int result) {
  // Ends a scan under way: its probes stop and nothing of it reaches the list.
  _closed = true;
  _session->stop();
  DialogFrame::done(result);
}

}  // namespace halvex
