// The computer view with a dozen computers in every state, its dialogs and a scan under way.
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTabBar>

#include "core/platform/arp_cache.h"
#include "core/services/completion.h"
#include "features/computer_manager/presentation/providers/computer_list_provider.h"
#include "features/computer_manager/presentation/screens/computer_manager_screen.h"
#include "features/computer_manager/presentation/widgets/dialogs/add_computer_dialog.h"
#include "features/computer_manager/presentation/widgets/dialogs/computer_dialogs.h"
#include "features/computer_manager/presentation/widgets/table/computer_table.h"
#include "features/computer_manager/presentation/widgets/toolbar/computer_toolbar.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "screenshots/shot_registry.h"
#include "support/fake_process_runner.h"

namespace halvex::shots {
namespace {

using C = ComputerConnectionStatus;

// One row of the demo list. The host number is the key to everything else: ensureDemoComputers
// builds the id, the last octet and the MAC tail from it, so host 101 becomes demo_pc_101 with a
// MAC ending in 65 (101 in hex). Status and latency are not part of the added node; they are
// applied afterwards.
struct DemoComputer {
  const char* name;
  int host;  // 127.0.0.<host>
  C status;
  qint64 latency;
  const char* notes;
};

// Hosts must be unique, because ids are made from them. The shots below pick rows by host number
// (101, 102, 104, 105, 109), and the scripted scan data repeats some of them, so a renumbered row
// has to be changed there as well.
const DemoComputer kDemo[] = {
    {"渲染主机-01", 101, C::online, 2, "主舞台左侧投影"},
    {"渲染主机-02", 102, C::online, 3, "主舞台右侧投影"},
    {"渲染主机-03", 103, C::booting, 0, "刚刚唤醒"},
    {"Media-Server", 104, C::online, 1, "LED 屏播放"},
    {"Backup-Server", 105, C::offline, 0, "备用，平时关机"},
    {"侧翼控制机", 106, C::online, 12, ""},
    {"Foyer-Kiosk", 107, C::offline, 0, "大厅触摸屏"},
    {"灯光控制台", 108, C::booting, 0, ""},
    {"Audio-Mixer-PC", 109, C::online, 5, "调音台旁边的那台很长很长的备注，看看是否会被截断显示"},
    {"Stage-Cam", 110, C::offline, 0, "摄像机采集"},
    {"渲染主机-04", 111, C::online, 4, "后台机柜"},
    {"Test-PC", 112, C::online, 27, "临时测试"},
};

// The prefix must stay the one ensureDemoComputers looks for. If they differ, its presence test
// fails and the dozen computers are added again for every shot.
QString demoId(int host) { return QStringLiteral("demo_pc_%1").arg(host); }

// Replaces the selection instead of adding to it; an empty host list just clears it, which is how
// the cleanups use it.
void selectDemo(ShotEnv& env, std::initializer_list<int> hosts) {
  auto& list = env.container->read(computerListProvider);
  list.deselectAll();
  for (int h : hosts) list.selectNode(demoId(h), true);
}

// The computer view with the demo computers in their states.
QCoro::Task<> showComputerView(ShotEnv& env) {
  env.container->read(appSettingsProvider).setWorkspaceView(WorkspaceView::computerManager);
  co_await ensureDemoComputers(env);
}

// The notices a shot raised go before the next picture is taken.
void hideNotices(ShotEnv& env) {
  // The search by object name goes through the whole widget tree below the window. The notices are
  // hidden and not deleted, so whoever holds them keeps valid pointers.
  for (QWidget* n : env.window->findChildren<QWidget*>(QStringLiteral("Notice"))) n->hide();
}

// Scans that never leave this process: the probes are scripted, the cache clear is a fake.
ScanDialogSettings demoScanSettings(std::function<QCoro::Task<std::optional<NetworkScanHit>>(QString)> prober) {
  ScanDialogSettings s;
  s.startIp = QStringLiteral("127.0.0.1");
  s.endIp = QStringLiteral("127.0.0.254");
  // Whatever command is asked for, the runner gives the same scripted answer and starts no real
  // process.
  s.platform.processes = std::make_shared<test::FakeProcessRunner>(
      [](const test::ProcessCall&) { return test::FakeProcessRunner::exited(0); });
  // The lambda is called on the spot, so the setting holds one finished table. Hosts 101 and 104
  // carry the same MACs as their demo rows, while 150 has a MAC that no demo row has.
  s.platform.neighbours = [] {
    struct Table : NeighbourTable {
      QCoro::Task<NeighbourMap> read() override {
        co_return NeighbourMap{{QStringLiteral("127.0.0.101"), QStringLiteral("00:1A:2B:3C:4D:65")},
                               {QStringLiteral("127.0.0.104"), QStringLiteral("00:1A:2B:3C:4D:68")},
                               {QStringLiteral("127.0.0.150"), QStringLiteral("3C:52:82:11:AB:07")}};
      }
    };
    return std::make_shared<Table>();
  }();
  s.platform.interfaces = [] {
    struct Lister : InterfaceLister {
      QCoro::Task<std::optional<QString>> listing() override {
        // Fixed text with one interface per line and fields parted by a bar, so the picture does
        // not depend on the adapters of the machine that takes it.
        co_return QStringLiteral("WLAN|192.168.31.20|24|True\n以太网|10.20.30.40|24|False\n");
      }
    };
    return std::make_shared<Lister>();
  }();
  s.platform.prober = std::move(prober);
  return s;
}

// The scripted answer to one probe. Five addresses respond: 101, 104 and 109 are in the demo list,
// 150 and 201 are not, and 109 and 201 have no entry in the neighbour table. Any other address
// yields nullopt. It never suspends, so a full scan costs hardly any time in probes.
QCoro::Task<std::optional<NetworkScanHit>> demoHit(QString ip) {
  static const QMap<QString, int> hits = {{QStringLiteral("127.0.0.101"), 2},
                                          {QStringLiteral("127.0.0.104"), 1},
                                          {QStringLiteral("127.0.0.109"), 6},
                                          {QStringLiteral("127.0.0.150"), 14},
                                          {QStringLiteral("127.0.0.201"), 3}};
  if (!hits.contains(ip)) co_return std::nullopt;
  co_return NetworkScanHit{.ip = ip, .latencyMs = hits.value(ip)};
}

// Returns a guarded pointer because callers wait before they use the dialog. If it is destroyed
// meanwhile the pointer turns null, and they test for that after each wait.
QPointer<ScanDialog> openScan(ShotEnv& env, ScanDialogSettings settings) {
  return showScanDialog(*env.container, env.window, std::move(settings));
}

// A shot of the computer view (the tool goes back to the controls view afterwards).
Shot computerShot(const char* name, std::function<QCoro::Task<>(ShotEnv&)> prepare,
                  std::function<void(ShotEnv&)> cleanup, int order, int settleMs = 400) {
  return Shot{QString::fromLatin1(name), std::move(prepare), std::move(cleanup), order, settleMs};
}

// Holds the probes after the first batch until the picture is taken.
Completion<bool>& scanRelease() {
  // One object shared by three parts of the scan-progress shot: prepare renews it, the prober
  // waits on it and cleanup completes it.
  static Completion<bool> release;
  return release;
}

const AddShot view{computerShot(
    "computers-view",
    [](ShotEnv& env) -> QCoro::Task<> {
      co_await showComputerView(env);
      // Two online computers and an offline one, so the selection covers more than one state.
      // Cleanup clears it for the shots that follow.
      selectDemo(env, {101, 104, 105});
    },
    [](ShotEnv& env) { selectDemo(env, {}); }, 100, 600)};

const AddShot refreshing{computerShot(
    "computers-refreshing",
    [](ShotEnv& env) -> QCoro::Task<> {
      co_await showComputerView(env);
      // Sorted by status: online first, list order among equals.
      env.screen->computerView()->table()->sort(1);
      // Only the flag is raised; no refresh is started that could end by itself before the
      // picture. Cleanup therefore has to lower it again.
      env.container->read(computerRefreshingProvider).setRefreshing(true);
    },
    [](ShotEnv& env) {
      env.container->read(computerRefreshingProvider).setRefreshing(false);
      env.screen->computerView()->table()->sort(2);
    },
    101, 600)};

const AddShot addDialog{computerShot(
    "computers-add-dialog",
    [](ShotEnv& env) -> QCoro::Task<> {
      co_await showComputerView(env);
      // The addresses already in the list are handed to the dialog, which is opened with them and
      // not with the provider's state.
      QStringList ips;
      for (const auto& n : env.container->read(computerListProvider).state()) ips << n.ipAddress;
      showAddComputerDialog(*env.container, env.window, ips);
      // value(0) gives null when no frame is open, and the cast gives null for a frame of another
      // type, so the form is filled in only if the add dialog really came up.
      if (auto* d = qobject_cast<AddComputerDialog*>(DialogFrame::openFrames().value(0))) {
        d->nameField()->setText(QStringLiteral("渲染主机-05"));
        // The last octet is typed with a leading zero and submitted at once, so the picture shows
        // how the form responds to such an address.
        d->ipField()->setText(QStringLiteral("127.0.0.010"));
        d->submit();
      }
    },
    {}, 102)};

const AddShot editDialog{computerShot(
    "computers-edit-dialog",
    [](ShotEnv& env) -> QCoro::Task<> {
      co_await showComputerView(env);
      // Host 109 is the row with the very long note. Ids are unique, so at most one dialog opens.
      for (const auto& n : env.container->read(computerListProvider).state())
        if (n.id == demoId(109)) env.screen->computerView()->showEditDialog(n);
    },
    {}, 103)};

const AddShot confirmShutdown{computerShot(
    "computers-confirm-shutdown",
    [](ShotEnv& env) -> QCoro::Task<> {
      co_await showComputerView(env);
      selectDemo(env, {101, 102});
      // The count is passed by hand and must match the number of hosts selected just above.
      env.screen->computerView()->toolbar()->showShutdownConfirmDialog(2);
    },
    [](ShotEnv& env) { selectDemo(env, {}); }, 104)};

const AddShot scanResults{computerShot(
    "computers-scan-results",
    [](ShotEnv& env) -> QCoro::Task<> {
      co_await showComputerView(env);
      auto dialog = openScan(env, demoScanSettings(demoHit));
      co_await waitMs(100);
      if (!dialog) co_return;
      dialog->startScan();
      // Waits at most 40 times 50 ms, two seconds in all, for the scan to end. The pointer is
      // tested before each call because the dialog may go away while the coroutine is suspended.
      for (int i = 0; i < 40 && dialog && dialog->scanning(); ++i) co_await waitMs(50);
      if (!dialog) co_return;
      // Ticks one address that is already a demo computer and one that is new.
      dialog->setTicked(QStringLiteral("127.0.0.101"), true);
      dialog->setTicked(QStringLiteral("127.0.0.150"), true);
    },
    hideNotices, 105, 500)};

const AddShot scanProgress{computerShot(
    "computers-scan-progress",
    [](ShotEnv& env) -> QCoro::Task<> {
      co_await showComputerView(env);
      // A fresh completion for each run. One completed by an earlier cleanup would let every probe
      // through, and the scan would be over before the picture.
      scanRelease() = Completion<bool>();
      auto dialog = openScan(env, demoScanSettings([](QString ip) -> QCoro::Task<std::optional<NetworkScanHit>> {
                               const Completion<bool> release = scanRelease();
                               // The fourth section of the address is the host number. Host 50 is
                               // answered at once, host 51 waits for the release. The lowest hit
                               // in demoHit is 101, so no hit arrives while the probes are held.
                               // The isDone test lets probes that start after the release pass
                               // without waiting.
                               if (ip.section(QLatin1Char('.'), 3).toInt() > 50 && !release.isDone())
                                 co_await release.wait();
                               auto hit = co_await demoHit(ip);
                               co_return hit;
                             }));
      co_await waitMs(100);
      if (!dialog) co_return;
      dialog->startScan();
    },
    [](ShotEnv& env) {
      // The held probes end now, so the scan is over before the dialog closes.
      scanRelease().complete(true);
      hideNotices(env);
    },
    106, 500)};

const AddShot scanAuto{computerShot(
    "computers-scan-auto",
    [](ShotEnv& env) -> QCoro::Task<> {
      co_await showComputerView(env);
      auto dialog = openScan(env, demoScanSettings(demoHit));
      co_await waitMs(100);
      // Only the tab changes and no scan is started; the scripted interface listing supplies the
      // adapters.
      if (dialog) dialog->tabs()->setCurrentIndex(ScanDialog::autoTab);
    },
    {}, 107)};

const AddShot scanNone{computerShot(
    "computers-scan-none",
    [](ShotEnv& env) -> QCoro::Task<> {
      co_await showComputerView(env);
      auto settings =
          demoScanSettings([](QString) -> QCoro::Task<std::optional<NetworkScanHit>> { co_return std::nullopt; });
      // Twenty addresses instead of 254, each answered with nullopt, so the scan ends quickly and
      // with nothing found.
      settings.startIp = QStringLiteral("127.0.0.1");
      settings.endIp = QStringLiteral("127.0.0.20");
      auto dialog = openScan(env, std::move(settings));
      co_await waitMs(100);
      if (dialog) dialog->startScan();
    },
    hideNotices, 108, 500)};

}  // namespace

// Added once; the first probes are awaited and then each gets its state (probes of loopback
// addresses would find them all online).
QCoro::Task<> ensureDemoComputers(ShotEnv& env) {
  // Lies outside the unnamed namespace because the main window shots call it too.
  auto& list = env.container->read(computerListProvider);
  bool present = false;
  for (const auto& n : list.state()) present = present || n.id.startsWith(QStringLiteral("demo_pc_"));
  if (!present) {
    QList<ComputerNode> nodes;
    for (const auto& d : kDemo)
      nodes << ComputerNode{
          .id = demoId(d.host),
          .name = QString::fromUtf8(d.name),
          .ipAddress = QStringLiteral("127.0.0.%1").arg(d.host),
          .macAddress = QStringLiteral("00:1A:2B:3C:4D:%1").arg(d.host, 2, 16, QLatin1Char('0')).toUpper(),
          .notes = QString::fromUtf8(d.notes)};
    list.addComputers(nodes);
    // Polls for up to 60 times 100 ms, six seconds, until every computer in the list is online.
    // Without this wait a late first probe could overwrite a state applied below. If time runs
    // out, the states are applied anyway.
    for (int i = 0; i < 60; ++i) {
      bool probed = true;
      for (const auto& n : env.container->read(computerListProvider).state())
        probed = probed && n.connectionStatus == C::online;
      if (probed) break;
      co_await waitMs(100);
    }
  }
  auto& current = env.container->read(computerListProvider);
  // Runs on every call, also when the computers were already there, so each shot starts from the
  // states in the table whatever happened before.
  for (const auto& d : kDemo)
    for (const auto& n : current.state())
      if (n.id == demoId(d.host)) current.applyStatus(n, d.status, d.latency);
}

}  // namespace halvex::shots
