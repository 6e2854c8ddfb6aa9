#include "features/computer_manager/presentation/widgets/dialogs/scan_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabBar>
#include <QTcpServer>
#include <QTest>

#include "core/services/computer_scan_session.h"
#include "core/platform/arp_cache.h"
#include "core/services/completion.h"
#include "ui/controls/linear_progress.h"
#include "features/computer_manager/presentation/widgets/dialogs/computer_dialogs.h"
#include "ui/dialogs/notices.h"
#include "support/fake_clock.h"
#include "support/gui_theme_switch.h"
#include "support/fake_process_runner.h"
#include "support/loopback_hosts.h"

using namespace std::chrono_literals;

namespace halvex {
namespace {

using test::FakeProcessRunner;

// The interface listing, given at once or held until release().
class ScriptedLister : public InterfaceLister {
 public:
  // Passing no text scripts a listing that failed, and hold keeps the caller waiting so that the
  // loading state can be observed.
  explicit ScriptedLister(std::optional<QString> text, bool hold = false) : _text(std::move(text)), _hold(hold) {}
  QCoro::Task<std::optional<QString>> listing() override {
    // Without hold the coroutine never suspends, so the answer is there before the dialog's
    // constructor code moves on to wait for anything.
    if (!_hold) co_return _text;
    // The copy shares its state with the member, since release() completes the member and wakes
    // the wait on this copy. It lives in the coroutine frame, so the wait does not depend on the
    // lister still existing.
    const Completion<std::optional<QString>> done = _release;
    auto text = co_await done.wait();
    co_return text;
  }
  void release() { _release.complete(_text); }

 private:
  std::optional<QString> _text;
  bool _hold;
  Completion<std::optional<QString>> _release;
};

// Gives the same table at every read, so which hits receive a hardware address is fixed in
// advance.
class ScriptedNeighbours : public NeighbourTable {
 public:
  explicit ScriptedNeighbours(NeighbourMap table) : _table(std::move(table)) {}
  QCoro::Task<NeighbourMap> read() override { co_return _table; }

 private:
  NeighbourMap _table;
};

// Compares with the command the platform code itself supplies, so the tests hold on each system.
// Any other recorded call is counted as a ping.
bool isArpClear(const test::ProcessCall& call) {
  const ArpCacheClearCommand clear = arpCacheClearCommand();
  return call.program == clear.program && call.arguments == clear.arguments;
}

// Listeners on `addresses` on a port that nothing else listens on in `range`: other programs
// of the machine listen on loopback addresses too, and one of them would be a hit.
std::unique_ptr<test::LoopbackHosts> hostsAlone(const QStringList& addresses, const QStringList& range) {
  // Each round opens a new set of listeners and drops it if the port is taken elsewhere in the
  // range. The limit turns a crowded machine into a failed assertion instead of an endless loop.
  for (int attempt = 0; attempt < 20; ++attempt) {
    auto hosts = std::make_unique<test::LoopbackHosts>(addresses);
    if (!hosts->ok()) continue;
    bool alone = true;
    for (const QString& a : range) {
      // These addresses are held by our own listeners, so trying to bind them again would fail and
      // look like a foreign program.
      if (addresses.contains(a)) continue;
      QTcpServer other;
      // Binding succeeds only if the port is free on that address. The trial server is closed at
      // the end of the round, before any scan begins.
      alone = other.listen(QHostAddress(a), hosts->port());
      if (!alone) break;
    }
    if (alone) return hosts;
  }
  // Callers must assert on the result before they ask for the port.
  return nullptr;
}

TEST(ScanDialogRules, InterfaceLabelsAndComputersFromHits) {
  EXPECT_EQ(interfaceLabel({"Ethernet", "192.168.1.7", 24, false}), "Ethernet (192.168.1.7) [有线]");
  EXPECT_EQ(interfaceLabel({"WLAN", "10.0.0.3", 16, true}), "WLAN (10.0.0.3) [无线]");

  const ComputerNode withMac =
      computerFromScanHit({.ip = "127.0.0.12", .mac = QString("AA:BB:CC:DD:EE:01"), .latencyMs = 4}, 1767600000123456);
  EXPECT_EQ(withMac.id, "1767600000123456_127_0_0_12");
  EXPECT_EQ(withMac.name, "127.0.0.12");
  EXPECT_EQ(withMac.ipAddress, "127.0.0.12");
  EXPECT_EQ(withMac.macAddress, "AA:BB:CC:DD:EE:01");
  EXPECT_EQ(withMac.notes, "");
  EXPECT_FALSE(withMac.isSelected);
  EXPECT_EQ(withMac.powerStatus, ComputerPowerStatus::on);
  EXPECT_EQ(withMac.connectionStatus, ComputerConnectionStatus::online);
  EXPECT_EQ(withMac.latencyMs, 4);
  EXPECT_FALSE(withMac.lastOnlineAt.has_value());
  EXPECT_FALSE(withMac.groupId.has_value());
  EXPECT_EQ(computerFromScanHit({.ip = "127.0.0.13", .latencyMs = 1}, 5).macAddress, "");

  const ScanDialogSettings defaults;
  EXPECT_EQ(defaults.concurrency, 50);
  EXPECT_EQ(defaults.timeout, 800ms);
  EXPECT_EQ(defaults.startIp, "192.168.0.1");
  EXPECT_EQ(defaults.endIp, "192.168.0.254");
  EXPECT_EQ(defaults.finishedNoticeMs, 3000);
}

class ScanDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(1100, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // With every ping failing, a host can be found only through its TCP port, so the tests decide
    // exactly which addresses are hits.
    runner->setHandler([](const test::ProcessCall& call) {
      // The cache clears; every ping goes unanswered.
      return FakeProcessRunner::exited(isArpClear(call) ? 0 : 1);
    });
  }
  void TearDown() override {
    for (auto* d : DialogFrame::openFrames()) d->reject();
    // A rejected dialog is deleted through the event loop, so one turn lets it go while the window
    // and the fakes still exist.
    QTest::qWait(1);
  }

  ScanDialogSettings settings(std::vector<int> ports, QString start = "127.0.0.1", QString end = "127.0.0.8") {
    ScanDialogSettings s;
    s.timeout = 2000ms;  // refused loopback ports answer at once; a loaded machine may stall
    s.platform.processes = runner;
    s.platform.interfaces = lister;
    s.platform.neighbours = neighbours;
    s.platform.tcpPorts = std::move(ports);
    s.startIp = std::move(start);
    s.endIp = std::move(end);
    s.clock = clock;
    return s;
  }
  ScanDialog* open(ScanDialogSettings s) {
    dialog = showScanDialog(container, &window, std::move(s));
    QObject::connect(dialog, &ScanDialog::computersAdded, &window,
                     [this](const QList<ComputerNode>& nodes) { added.append(nodes); });
    return dialog;
  }
  bool waitForEnd(int ms = 10000) {
    return QTest::qWaitFor([this] { return dialog && !dialog->scanning(); }, ms);
  }
  QStringList notices() { return NoticeHost::of(&window)->texts(); }
  QStringList resultIps() const {
    QStringList out;
    for (const auto& r : dialog->results()) out << r.ip;
    return out;
  }
  DialogFrame* noDevicesDialog() {
    for (auto* d : DialogFrame::openFrames())
      if (d->objectName() == "NoDevicesDialog") return d;
    return nullptr;
  }
  std::size_t pings() const {
    const auto calls = runner->calls();
    return std::count_if(calls.begin(), calls.end(), [](const auto& c) { return !isArpClear(c); });
  }

  ProviderContainer container;
  QWidget window;
  std::shared_ptr<FakeProcessRunner> runner = std::make_shared<FakeProcessRunner>();
  std::shared_ptr<ScriptedLister> lister = std::make_shared<ScriptedLister>(QString());
  std::shared_ptr<ScriptedNeighbours> neighbours =
      std::make_shared<ScriptedNeighbours>(NeighbourMap{{"127.0.0.2", "AA:BB:CC:DD:EE:02"}});
  std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
  // Becomes null by itself when the dialog is deleted, which the closing tests rely on.
  QPointer<ScanDialog> dialog;
  QList<QList<ComputerNode>> added;
};

TEST_F(ScanDialogTest, OpensOnTheRangeTabReadyToScan) {
  open(settings({1}));
  ASSERT_EQ(DialogFrame::openFrames().size(), 1);
  EXPECT_EQ(dialog->titleText(), "扫描局域网");
  EXPECT_EQ(dialog->tabs()->count(), 2);
  EXPECT_EQ(dialog->tabs()->tabText(0), "范围扫描");
  EXPECT_EQ(dialog->tabs()->tabText(1), "自动扫描");
  EXPECT_EQ(dialog->tabs()->currentIndex(), ScanDialog::rangeTab);
  EXPECT_EQ(dialog->startField()->text(), "127.0.0.1");
  EXPECT_EQ(dialog->endField()->text(), "127.0.0.8");
  EXPECT_EQ(dialog->emptyText()->text(), "点击扫描开始");
  EXPECT_FALSE(dialog->toggleAllButton()->isVisible());
  EXPECT_EQ(dialog->scanButton()->text(), "扫描");
  EXPECT_TRUE(dialog->scanButton()->isEnabled());
  EXPECT_EQ(dialog->addToListButton()->text(), "添加 (0)");
  EXPECT_FALSE(dialog->addToListButton()->isEnabled());
  EXPECT_FALSE(dialog->progressBar()->isVisible());
  EXPECT_EQ(dialog->scanLabel(), "范围扫描");
}

// The tabs show the chosen one in the accent of its kind of scan, in the theme shown, also when
// the theme changes while the dialog is open.
TEST_F(ScanDialogTest, TabsTakeTheAccentOfTheChosenTabAndFollowAThemeChange) {
  open(settings({1}));
  QTabBar* tabs = dialog->tabs();
  EXPECT_TRUE(test::showsSheetLook(tabs, SheetLook::primaryAccentTabs));
  {
    test::LightThemeForScope light;
    EXPECT_TRUE(test::showsSheetLook(tabs, SheetLook::primaryAccentTabs));
    tabs->setCurrentIndex(ScanDialog::autoTab);
    EXPECT_TRUE(test::showsSheetLook(tabs, SheetLook::onlineAccentTabs));
    EXPECT_TRUE(tabs->styleSheet().contains(StatusColors::forBrightness(Brightness::light).online.name()));
  }
  EXPECT_TRUE(test::showsSheetLook(tabs, SheetLook::onlineAccentTabs));
  tabs->setCurrentIndex(ScanDialog::rangeTab);
  EXPECT_TRUE(test::showsSheetLook(tabs, SheetLook::primaryAccentTabs));
}

TEST_F(ScanDialogTest, InterfaceListPrefersAWiredInterface) {
  // The wireless interface comes first, so picking the wired one cannot be the result of taking
  // the first entry.
  lister = std::make_shared<ScriptedLister>(QString("WLAN|10.9.8.7|24|True\nEthernet|10.1.2.77|24|False\n"), true);
  open(settings({1}));
  dialog->tabs()->setCurrentIndex(ScanDialog::autoTab);
  EXPECT_TRUE(dialog->loadingInterfaces());
  EXPECT_TRUE(dialog->interfaceStatus()->isVisible());
  EXPECT_EQ(dialog->interfaceStatus()->text(), "正在检测网卡...");
  EXPECT_FALSE(dialog->interfaceBox()->isVisible());

  lister->release();
  // One turn of the event loop lets the dialog resume with the released listing and fill the box.
  QTest::qWait(1);
  EXPECT_FALSE(dialog->loadingInterfaces());
  EXPECT_FALSE(dialog->interfaceStatus()->isVisible());
  ASSERT_EQ(dialog->interfaceBox()->count(), 2);
  EXPECT_EQ(dialog->interfaceBox()->itemText(0), "WLAN (10.9.8.7) [无线]");
  EXPECT_EQ(dialog->interfaceBox()->currentText(), "Ethernet (10.1.2.77) [有线]");
  ASSERT_TRUE(dialog->selectedInterface());
  EXPECT_EQ(dialog->selectedInterface()->name, "Ethernet");
  EXPECT_EQ(dialog->rangeLine()->text(), "将扫描范围：10.1.2.1 - 10.1.2.254");

  // Qt emits this signal when a user picks an entry, not when the index is set by code, so the
  // test emits it to act as the user.
  Q_EMIT dialog->interfaceBox()->activated(0);
  EXPECT_EQ(dialog->selectedInterface()->name, "WLAN");
  EXPECT_EQ(dialog->rangeLine()->text(), "将扫描范围：10.9.8.1 - 10.9.8.254");
}

TEST_F(ScanDialogTest, OnlyWirelessOrNoInterfaces) {
  lister = std::make_shared<ScriptedLister>(QString("WLAN|10.9.8.7|24|True\n"));
  open(settings({1}));
  // This lister does not hold its answer, so the selection is already made when open() returns.
  ASSERT_TRUE(dialog->selectedInterface());
  EXPECT_EQ(dialog->selectedInterface()->name, "WLAN") << "else the first one";
  // Closed first, because the fixture tracks one dialog and open() will overwrite the pointer.
  dialog->reject();

  lister = std::make_shared<ScriptedLister>(std::nullopt);
  open(settings({1}));
  dialog->tabs()->setCurrentIndex(ScanDialog::autoTab);
  EXPECT_FALSE(dialog->selectedInterface());
  EXPECT_TRUE(dialog->interfaceStatus()->isVisible());
  EXPECT_EQ(dialog->interfaceStatus()->text(), "未检测到可用网卡，无法自动扫描");
  EXPECT_FALSE(dialog->interfaceBox()->isVisible());
  EXPECT_FALSE(dialog->rangeLine()->isVisible());
}

TEST_F(ScanDialogTest, RangeScanOfLoopbackFindsTheListeners) {
  // The port is checked on all 254 addresses of the scan, because a foreign listener on any of
  // them would add a third hit.
  const auto hosts =
      hostsAlone({"127.0.0.2", "127.0.0.130"}, NetworkScanner::parseRange("127.0.0.1", "127.0.0.254").addresses);
  ASSERT_TRUE(hosts);
  open(settings({hosts->port()}, "127.0.0.1", "127.0.0.254"));
  QList<int> progressSeen;
  QStringList progressTexts;
  QTest::mouseClick(dialog->scanButton(), Qt::LeftButton);
  EXPECT_TRUE(dialog->scanning());
  EXPECT_EQ(dialog->total(), 254);
  EXPECT_FALSE(dialog->scanButton()->isEnabled());
  EXPECT_EQ(dialog->scanButton()->text(), "扫描中...");
  EXPECT_TRUE(dialog->progressBar()->isVisible());
  EXPECT_EQ(dialog->emptyText()->text(), "扫描中...");
  // Takes a sample whenever the progress has changed. The first is taken before the event loop has
  // run, so it must read 0 of 254.
  while (dialog && dialog->scanning() && progressSeen.size() < 100) {
    if (progressSeen.isEmpty() || progressSeen.last() != dialog->progress()) {
      progressSeen << dialog->progress();
      progressTexts << dialog->progressText()->text();
    }
    QTest::qWait(1);
  }
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(progressTexts.value(0), "正在扫描... 0 / 254");
  // With 254 addresses the possible values are 0, 50, 100, 150, 200, 250 and 254, the last batch
  // holding four. A poll may miss some of them, so the values are checked one by one and not as a
  // full list.
  for (int p : progressSeen) EXPECT_TRUE(p % 50 == 0 || p == 254) << p;  // after every batch of 50

  EXPECT_EQ(resultIps(), (QStringList{"127.0.0.2", "127.0.0.130"}));
  EXPECT_EQ(dialog->results()[0].mac, QString("AA:BB:CC:DD:EE:02"));
  EXPECT_FALSE(dialog->results()[1].mac.has_value());
  EXPECT_EQ(dialog->progress(), 254);
  EXPECT_FALSE(dialog->progressBar()->isVisible());
  EXPECT_TRUE(dialog->foundText()->isVisible());
  EXPECT_EQ(dialog->foundText()->text(), "发现 2 台设备");
  EXPECT_EQ(notices(), (QStringList{"范围扫描完成：发现 2 台设备"}));
  EXPECT_EQ(noDevicesDialog(), nullptr);
  EXPECT_EQ(dialog->scanButton()->text(), "扫描");
  EXPECT_TRUE(dialog->scanButton()->isEnabled());
  EXPECT_TRUE(dialog->toggleAllButton()->isVisible());
  EXPECT_EQ(dialog->toggleAllButton()->text(), "全选");

  // The rows as shown.
  auto* view = dialog->resultsView();
  ASSERT_EQ(view->model()->rowCount(), 2);
  // This role carries the second line of a row, where a missing hardware address is spelled out as
  // unknown.
  EXPECT_EQ(view->model()->index(1, 0).data(Qt::UserRole + 2).toString(), "127.0.0.130 | MAC: 未知");
  EXPECT_EQ(view->model()->index(0, 0).data(Qt::UserRole + 2).toString(), "127.0.0.2 | MAC: AA:BB:CC:DD:EE:02");

  // The ARP cache was cleared before anything was probed.
  const auto calls = runner->calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_TRUE(isArpClear(calls.front()));
  // The cache is cleared once per scan, not once per batch or address.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), isArpClear), 1);
  // A ping follows only when no port answered, so 254 addresses less the two listeners leave 252.
  EXPECT_EQ(pings(), 252u) << "the two listeners answered the port";
}

TEST_F(ScanDialogTest, TickingSelectingAllAndAdding) {
  const auto hosts =
      hostsAlone({"127.0.0.2", "127.0.0.5"}, NetworkScanner::parseRange("127.0.0.1", "127.0.0.8").addresses);
  ASSERT_TRUE(hosts);
  clock->setMicroExtra(321);
  open(settings({hosts->port()}));
  dialog->startScan();
  ASSERT_TRUE(waitForEnd());
  ASSERT_EQ(resultIps(), (QStringList{"127.0.0.2", "127.0.0.5"}));

  auto* view = dialog->resultsView();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
  EXPECT_EQ(dialog->selectedIps(), (QSet<QString>{"127.0.0.5"}));
  EXPECT_EQ(dialog->addToListButton()->text(), "添加 (1)");
  EXPECT_TRUE(dialog->addToListButton()->isEnabled());
  EXPECT_EQ(dialog->toggleAllButton()->text(), "全选");
  QTest::mouseClick(dialog->toggleAllButton(), Qt::LeftButton);
  EXPECT_EQ(dialog->selectedIps().size(), 2);
  EXPECT_EQ(dialog->toggleAllButton()->text(), "取消全选");
  QTest::mouseClick(dialog->toggleAllButton(), Qt::LeftButton);
  EXPECT_TRUE(dialog->selectedIps().isEmpty());
  EXPECT_EQ(dialog->addToListButton()->text(), "添加 (0)");
  EXPECT_FALSE(dialog->addToListButton()->isEnabled());

  dialog->setTicked("127.0.0.5", true);
  dialog->setTicked("127.0.0.2", true);
  QTest::mouseClick(dialog->addToListButton(), Qt::LeftButton);
  ASSERT_EQ(added.size(), 1) << "one call with every ticked hit";
  ASSERT_EQ(added[0].size(), 2);
  const qint64 micros = clock->currentMicrosSinceEpoch();
  EXPECT_EQ(added[0][0].id, QString::number(micros) + "_127_0_0_2") << "in the order of the results";
  EXPECT_EQ(added[0][0].name, "127.0.0.2");
  EXPECT_EQ(added[0][0].macAddress, "AA:BB:CC:DD:EE:02");
  EXPECT_EQ(added[0][1].macAddress, "");
  EXPECT_EQ(added[0][1].connectionStatus, ComputerConnectionStatus::online);
  EXPECT_EQ(added[0][1].latencyMs, dialog->results()[1].latencyMs);
  QTest::qWait(1);
  EXPECT_TRUE(DialogFrame::openFrames().isEmpty());
  EXPECT_TRUE(dialog.isNull()) << "closed and released";
}

TEST_F(ScanDialogTest, FailedScansReportTheFailureOnly) {
  struct Case {
    const char* start;
    const char* end;
    int tab;
    const char* notice;
  };
  // The cases are a reversed range, an address with a leading zero, and an automatic scan without
  // an interface.
  const Case cases[] = {
      {"127.0.0.9", "127.0.0.1", ScanDialog::rangeTab, "扫描失败: Start IP must be less than or equal to end IP"},
      {"127.0.0.010", "127.0.0.20", ScanDialog::rangeTab, "扫描失败: Invalid IPv4 address: \"127.0.0.010\""},
      {"127.0.0.1", "127.0.0.2", ScanDialog::autoTab, "扫描失败: 未选择网卡，无法自动扫描"},
  };
  // No interface is found for any case. Only the last one depends on that, since the first two
  // scan a typed range.
  lister = std::make_shared<ScriptedLister>(std::nullopt);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice);
    open(settings({1}, c.start, c.end));
    dialog->tabs()->setCurrentIndex(c.tab);
    QTest::mouseClick(dialog->scanButton(), Qt::LeftButton);
    // These failures show as soon as the click returns, without waiting, because the input is
    // refused before any probe starts.
    EXPECT_FALSE(dialog->scanning());
    EXPECT_TRUE(dialog->scanButton()->isEnabled());
    // Notices from earlier cases may still be showing, so only the newest is compared. With no
    // notice at all value() yields an empty text and the check fails without a crash.
    EXPECT_EQ(notices().value(notices().size() - 1), QString::fromUtf8(c.notice));
    for (const QString& n : notices()) EXPECT_FALSE(n.contains("完成")) << n.toStdString();
    EXPECT_EQ(noDevicesDialog(), nullptr);
    EXPECT_TRUE(runner->calls().empty()) << "nothing cleared, nothing probed";
    dialog->reject();
  }
}

TEST_F(ScanDialogTest, NothingFoundOpensTheNoDevicesDialog) {
  open(settings({1}, " 127.0.0.3 ", "127.0.0.4 "));
  dialog->startScan();
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(dialog->total(), 2) << "the fields are trimmed";
  EXPECT_EQ(notices(), (QStringList{"范围扫描完成：发现 0 台设备"}));
  DialogFrame* none = noDevicesDialog();
  ASSERT_TRUE(none);
  EXPECT_EQ(none->titleText(), "未发现设备");
  auto* text = none->findChild<QLabel*>("NoDevicesText");
  ASSERT_TRUE(text);
  EXPECT_EQ(
      text->text(),
      "在当前范围扫描范围内未发现任何设备。\n请检查：\n• 网络连接是否正常\n• 目标设备是否开机\n• IP 范围设置是否正确");
  EXPECT_EQ(text->textFormat(), Qt::PlainText);
  auto* ok = none->findChild<QPushButton*>();
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->text(), "确定");
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(noDevicesDialog(), nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->emptyText()->text(), "点击扫描开始");
}

TEST_F(ScanDialogTest, AutomaticScanCoversTheInterfacesSubnet) {
  // The prober stands in for the probes, so nothing leaves this process.
  lister = std::make_shared<ScriptedLister>(QString("Ethernet|10.1.2.77|29|False\n"));
  auto probed = std::make_shared<QStringList>();
  auto s = settings({1});
  s.platform.prober = [probed](QString ip) -> QCoro::Task<std::optional<NetworkScanHit>> {
    probed->append(ip);
    if (ip != "10.1.2.75") co_return std::nullopt;
    co_return NetworkScanHit{.ip = ip, .latencyMs = 2};
  };
  open(std::move(s));
  dialog->tabs()->setCurrentIndex(ScanDialog::autoTab);
  EXPECT_EQ(dialog->rangeLine()->text(), "将扫描范围：10.1.2.73 - 10.1.2.78");
  dialog->startScan();
  EXPECT_EQ(dialog->scanLabel(), "自动扫描");
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(*probed, (QStringList{"10.1.2.73", "10.1.2.74", "10.1.2.75", "10.1.2.76", "10.1.2.77", "10.1.2.78"}));
  EXPECT_EQ(resultIps(), (QStringList{"10.1.2.75"}));
  EXPECT_EQ(notices(), (QStringList{"自动扫描完成：发现 1 台设备"}));
}

// A scan the test feeds: it records each start and reaches no network.
class FedComputerScan : public ComputerScanSession {
 public:
  FedComputerScan() : ComputerScanSession(1, std::chrono::milliseconds(1), NetworkScannerPlatform{}) {}
  void loadInterfaces() override { ++interfaceLoads; }
  void start(QStringList addresses) override { starts.append(addresses); }
  void stop() override { ++stops; }

  int interfaceLoads = 0;
  QList<QStringList> starts;
  int stops = 0;
};

TEST_F(ScanDialogTest, ASecondPressWhileScanningDoesNothing) {
  QPointer<FedComputerScan> scan;
  auto s = settings({1}, "127.0.0.2", "127.0.0.3");
  s.scanSession = [&scan]() -> std::unique_ptr<ComputerScanSession> {
    auto session = std::make_unique<FedComputerScan>();
    scan = session.get();
    return session;
  };
  open(std::move(s));
  ASSERT_TRUE(scan);
  EXPECT_EQ(scan->interfaceLoads, 1);
  dialog->startScan();
  EXPECT_EQ(scan->starts, (QList<QStringList>{{"127.0.0.2", "127.0.0.3"}}));
  EXPECT_TRUE(dialog->scanning());
  EXPECT_FALSE(dialog->scanButton()->isEnabled());
  dialog->startScan();
  EXPECT_EQ(scan->starts.size(), 1);
  // The tabs stay usable; the label keeps the mode the scan began with.
  dialog->tabs()->setCurrentIndex(ScanDialog::autoTab);
  EXPECT_EQ(dialog->scanLabel(), "范围扫描");
  Q_EMIT scan->progressed(2);
  EXPECT_EQ(dialog->progress(), 2);
  Q_EMIT scan->finished(QString());
  EXPECT_FALSE(dialog->scanning());
  EXPECT_TRUE(dialog->results().isEmpty());
  EXPECT_EQ(notices(), (QStringList{"范围扫描完成：发现 0 台设备"}));
  EXPECT_TRUE(runner->calls().empty());  // nothing ran but the fed session
}

TEST_F(ScanDialogTest, ClosingMidScanEndsTheScan) {
  // A host that never answers keeps the batch in flight for the whole time-out.
  test::SilentLoopbackHosts silent("127.0.0.2");
  ASSERT_TRUE(silent.ok());
  auto s = settings({silent.port()}, "127.0.0.1", "127.0.0.3");
  s.timeout = 400ms;
  open(std::move(s));
  dialog->startScan();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !runner->calls().empty(); }, 2000));
  QTest::qWait(50);
  ASSERT_TRUE(dialog->scanning());
  const std::size_t pingsBefore = pings();
  dialog->reject();
  QTest::qWait(1);
  EXPECT_TRUE(dialog.isNull());
  // Long enough for the probe that was cut short to have timed out and pinged.
  QTest::qWait(700);
  EXPECT_TRUE(added.isEmpty());
  EXPECT_TRUE(notices().isEmpty()) << notices().join(" | ").toStdString();
  EXPECT_EQ(pings(), pingsBefore) << "no probe outlives the dialog";
}

}  // namespace
}  // namespace halvex
