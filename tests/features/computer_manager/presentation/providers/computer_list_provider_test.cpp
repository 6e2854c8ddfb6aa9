/*
 * Drives the computer list through its commands and compares records, probe requests and log
 * entries. The outside world is replaced: a fake prober answers by address and records requests, a
 * fake runner stands for the shutdown program, and wake packets go to a loopback socket. Follow-up
 * checks poll on real 1 ms timers but measure their limits on the fake clock, which tests advance
 * from the prober's onProbe hook. Settings are handed over when list() first builds the holder, so
 * a test must change them before that call.
 */
#include "features/computer_manager/presentation/providers/computer_list_provider.h"

#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include "features/computer_manager/presentation/computer_list_fakes.h"
#include "features/workspace/presentation/providers/event_log_provider.h"
#include "support/fake_clock.h"
#include "support/fake_computer_prober.h"
#include "support/fake_process_runner.h"
#include "support/temp_user_folder.h"

namespace halvex {
namespace {

using test::FakeComputerProber;
using test::FakeProcessRunner;
using Status = computer_probe::ProbeConnectionStatus;

// One digit gives the whole record: "1" becomes id1, PC1 and 10.0.0.1. The status is only what the
// record claims at first; what a probe finds is set separately in prober->answers, and an address
// without an answer there is found offline.
ComputerNode pc(const QString& n, ComputerConnectionStatus status = ComputerConnectionStatus::offline,
                QString mac = "00:11:22:33:44:55") {
  return {.id = "id" + n, .name = "PC" + n, .ipAddress = "10.0.0." + n, .macAddress = mac, .connectionStatus = status};
}

class ComputerListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Bound first, because the next line reads the port. The override likewise has to be in place
    // before list() builds the holder.
    ASSERT_TRUE(wolReceiver.bind(QHostAddress::LocalHost, 0));
    test::useComputerListFakes(settings, wolReceiver.localPort(), clock, runner, &prober);
    container.overrideWith(computerListProvider,
                           [this](ProviderContainer& c) { return new ComputerListNotifier(c, settings); });
  }
  // Watches instead of reading: this provider releases its holder when nobody watches it, so a
  // plain read would lose the list at the next event loop turn.
  ComputerListNotifier& list() { return container.watch(computerListProvider, &watcher); }
  QStringList messages() {
    QStringList out;
    const auto& entries = container.read(eventLogProvider).state();
    // The log keeps its newest entry at the front, hence the reverse walk.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) out << it->message();
    return out;  // oldest first
  }
  const LogEvent& lastLog() { return container.read(eventLogProvider).state().front(); }
  // Needs a list() call beforehand, since `prober` is null until the holder has built it.
  std::size_t probesOf(const QString& ip) const {
    return std::count_if(prober->requests.begin(), prober->requests.end(),
                         [&](const auto& r) { return r.ipAddress == ip; });
  }
  // The list becomes the one selected computer PC1, probed once as `status`; the probe record
  // starts empty.
  void onlyOneSelected(Status status) {
    auto& l = list();
    l.loadFromJson(nlohmann::ordered_json::array());
    // The answer is set before the computer is added, because adding probes at once. The wait that
    // follows puts the result into the record before anything is selected.
    prober->answers["10.0.0.1"] = {status, 1};
    l.addComputer(pc("1"));
    settle();
    l.selectAll();
    prober->requests.clear();
  }
  // Let detached probes finish.
  static void settle() { QTest::qWait(5); }

  test::TempUserFolder userFolder;  // the remote-shutdown credentials file is looked for here
  ProviderContainer container;
  // Declared after the container and so destroyed before it, which releases the holder while the
  // container still exists.
  QObject watcher;
  ComputerListSettings settings;
  // Time passes only when a test advances it, so a follow-up that should stop early must meet its
  // condition; the limit would not end it.
  std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
  std::shared_ptr<FakeProcessRunner> runner =
      std::make_shared<FakeProcessRunner>([](const test::ProcessCall&) { return FakeProcessRunner::exited(0); });
  // Not owned here: the holder owns the prober, so the pointer is dangling once the holder is
  // released.
  FakeComputerProber* prober = nullptr;
  QUdpSocket wolReceiver;
};

// Walks through adding, editing, selecting and deleting. A single add logs the computer's name and
// address, a batch add logs one entry with the count and no address, and both probe the new
// computers at once.
TEST_F(ComputerListTest, ListOperationsAndTheirLogEntries) {
  auto& l = list();
  EXPECT_EQ(prober->starts, 1) << "the worker starts when the holder is built";
  l.addComputer(pc("1"));
  EXPECT_EQ(lastLog().message(), "添加电脑：PC1");
  EXPECT_EQ(lastLog().severity(), LogSeverity::success);
  EXPECT_EQ(lastLog().projectorIp(), "10.0.0.1");
  EXPECT_EQ(lastLog().projectorName(), "PC1");
  ASSERT_EQ(prober->requests.size(), 1u);
  EXPECT_EQ(prober->requests[0].id, 1);
  EXPECT_EQ(prober->requests[0].tcpPorts, (QList<quint16>{445, 135, 139, 3389}));
  EXPECT_EQ(prober->requests[0].pingTimeoutMs, 800);
  EXPECT_EQ(prober->requests[0].tcpTimeoutMs, 400);
  EXPECT_EQ(prober->requests[0].arpDelayMs, 300);

  l.addComputers({pc("2"), pc("3")});
  EXPECT_EQ(lastLog().message(), "批量添加电脑：2 台");
  EXPECT_FALSE(lastLog().projectorIp().has_value());
  EXPECT_EQ(prober->requests.size(), 3u);
  // Request ids run on across calls: 1 came from the single add, 2 and 3 from the batch.
  EXPECT_EQ(prober->requests[2].id, 3);

  l.updateComputer("id2", {.ipAddress = "10.0.0.20", .name = "Renamed"});
  EXPECT_EQ(lastLog().message(), "更新电脑：Renamed");
  EXPECT_EQ(lastLog().projectorIp(), "10.0.0.20");
  // The update named only address and name, so the MAC address stays.
  EXPECT_EQ(l.state()[1].macAddress, "00:11:22:33:44:55");
  EXPECT_EQ(prober->requests.size(), 3u) << "a changed address waits for the next pass";
  // Taken after the rename. The unknown id and the selection calls below must not log, which the
  // later comparison with this count proves for all of them.
  const auto logged = container.read(eventLogProvider).state().size();
  l.updateComputer("missing", {.name = "x"});
  EXPECT_EQ(container.read(eventLogProvider).state().size(), logged);

  l.selectNode("id1", false);
  // A plain click on the only selected computer does not toggle it; the call with true below does
  // toggle.
  l.selectNode("id1", false);
  EXPECT_TRUE(l.state()[0].isSelected) << "already the only selected one: stays";
  l.selectNode("id3", true);
  EXPECT_TRUE(l.state()[0].isSelected);
  EXPECT_TRUE(l.state()[2].isSelected);
  l.selectNode("id1", true);
  EXPECT_FALSE(l.state()[0].isSelected);
  // Without the flag the selection is replaced: id3 was selected and only id2 is left.
  l.selectNode("id2", false);
  EXPECT_EQ(std::count_if(l.state().begin(), l.state().end(), [](auto& n) { return n.isSelected; }), 1);
  l.selectAll();
  l.deselectAll();
  l.deleteSelected();
  EXPECT_EQ(container.read(eventLogProvider).state().size(), logged) << "nothing deleted, nothing logged";
  l.selectNode("id1", true);
  l.selectNode("id3", true);
  l.deleteSelected();
  EXPECT_EQ(lastLog().message(), "删除电脑：2 台");
  EXPECT_EQ(lastLog().severity(), LogSeverity::warning);
  ASSERT_EQ(l.state().size(), 1);
  EXPECT_EQ(l.state()[0].id, "id2");
}

// applyStatus gets the record as it was when probed and logs by comparing that with the new
// status. Coming online is logged from offline or booting; going offline is logged from online
// alone, so a computer that fails to boot gives no entry.
TEST_F(ComputerListTest, ApplyStatusComparesWithTheProbedRecord) {
  using C = ComputerConnectionStatus;
  struct Case {
    C previous, next;
    const char* log;  // "" none
    ComputerPowerStatus power;
  };
  const Case cases[] = {
      {C::offline, C::online, "已上线", ComputerPowerStatus::on},
      {C::booting, C::online, "已上线", ComputerPowerStatus::on},
      {C::online, C::offline, "已离线", ComputerPowerStatus::off},
      {C::online, C::booting, "", ComputerPowerStatus::unknown},
      {C::booting, C::offline, "", ComputerPowerStatus::off},
      {C::offline, C::booting, "", ComputerPowerStatus::unknown},
      {C::online, C::online, "", ComputerPowerStatus::on},
  };
  auto& l = list();
  // A day back, so that a kept time cannot be mistaken for the clock's present one.
  const QDateTime earlier = clock->now().addDays(-1);
  for (const auto& c : cases) {
    l.loadFromJson(nlohmann::ordered_json::array());
    auto node = pc("1", c.previous).copyWith({.latencyMs = 9, .lastOnlineAt = earlier});
    l.addComputer(node);
    // The fake finds this address offline, so the list's own record becomes offline while `node`
    // still holds the row's previous status.
    settle();
    // The list's record says something else: the probed one counts.
    l.updateComputer("id1", {.notes = "edited"});
    // Counted after the add and the edit, which log entries themselves.
    const auto before = container.read(eventLogProvider).state().size();
    l.applyStatus(node, c.next, 17);
    const auto& after = container.read(eventLogProvider).state();
    if (*c.log) {
      ASSERT_EQ(after.size(), before + 1);
      EXPECT_EQ(after.front().message(), c.log);
      EXPECT_EQ(after.front().type(), LogEventType::connectivity);
      EXPECT_EQ(after.front().projectorName(), "PC1");
    } else {
      EXPECT_EQ(after.size(), before);
    }
    const auto& r = l.state()[0];
    EXPECT_EQ(r.connectionStatus, c.next);
    EXPECT_EQ(r.powerStatus, c.power);
    EXPECT_EQ(r.notes, "edited") << "other fields from the current record";
    // Latency belongs to an online result: the 9 from the record becomes 17 when online and 0
    // otherwise.
    EXPECT_EQ(r.latencyMs, c.next == C::online ? 17 : 0);
    // The time of the last contact moves only with an online result; going offline keeps the old
    // one.
    EXPECT_EQ(r.lastOnlineAt, c.next == C::online ? clock->now() : earlier);
  }
  const auto before = container.read(eventLogProvider).state().size();
  l.applyStatus(pc("9"), C::online, 1);
  EXPECT_EQ(container.read(eventLogProvider).state().size(), before) << "not in the list: nothing";
}

// refreshAll returns an empty text on success and the error text on failure. The flag in its own
// provider is set for the duration and must be cleared on each way out, or it would go on
// reporting a refresh.
TEST_F(ComputerListTest, RefreshCountsAndTheFlag) {
  auto& l = list();
  auto& refreshing = container.read(computerRefreshingProvider);
  QSignalSpy flag(&refreshing, &StateHolder::stateChanged);
  EXPECT_TRUE(QCoro::waitFor(l.refreshAll()).isEmpty());
  EXPECT_EQ(flag.count(), 2) << "set and cleared";
  EXPECT_FALSE(refreshing.state());
  // An empty list gives no summary entry.
  EXPECT_TRUE(messages().isEmpty());

  prober->answers = {{"10.0.0.1", {Status::online, 4}}, {"10.0.0.2", {Status::booting}}};
  l.addComputers({pc("1"), pc("2"), pc("3")});
  settle();
  EXPECT_TRUE(QCoro::waitFor(l.refreshAll()).isEmpty());
  EXPECT_EQ(lastLog().message(), "刷新状态完成：在线 1 台，启动中 1 台，离线 1 台");
  EXPECT_EQ(lastLog().severity(), LogSeverity::info);
  EXPECT_EQ(l.state()[0].latencyMs, 4);

  prober->failWith = "boom";
  const auto count = messages().size();
  EXPECT_EQ(QCoro::waitFor(l.refreshAll()), "boom");
  EXPECT_FALSE(refreshing.state()) << "cleared all the same";
  // A failed refresh logs no summary; the caller gets the text instead.
  EXPECT_EQ(messages().size(), count);

  container.setAppClosing(true);
  prober->failWith.clear();
  const auto probes = prober->requests.size();
  // While the application closes, the refresh succeeds without doing anything.
  EXPECT_TRUE(QCoro::waitFor(l.refreshAll()).isEmpty());
  EXPECT_EQ(prober->requests.size(), probes);
  EXPECT_EQ(messages().size(), count);
}

// Seven computers split into batches of 5 and 2. Held probes stay pending until release(), which
// makes the boundary between the batches visible.
TEST_F(ComputerListTest, BackgroundPassProbesInBatchesOfFive) {
  auto& l = list();
  QList<ComputerNode> seven;
  for (int i = 1; i <= 7; ++i) seven << pc(QString::number(i));
  l.addComputers(seven);
  settle();
  prober->requests.clear();
  prober->hold = true;
  // The coroutine runs up to its first wait inside this call, so the first batch is requested
  // before any event is processed.
  auto pass = l.scheduledBatchProbe();
  EXPECT_EQ(prober->requests.size(), 5u) << "one batch at a time";
  // Completing the first batch resumes the pass, which requests the other two before release()
  // returns.
  prober->release();
  EXPECT_EQ(prober->requests.size(), 7u);
  prober->release();
  EXPECT_TRUE(QCoro::waitFor(pass).isEmpty());

  prober->hold = false;
  prober->failWith = "down";
  prober->requests.clear();
  EXPECT_EQ(QCoro::waitFor(l.scheduledBatchProbe()), "down");
  // 5 and not 7: the second batch is not started after an error.
  EXPECT_EQ(prober->requests.size(), 5u) << "a failed batch ends the pass";

  prober->failWith.clear();
  prober->requests.clear();
  container.setAppClosing(true);
  QCoro::waitFor(l.scheduledBatchProbe());
  EXPECT_TRUE(prober->requests.empty());
}

TEST_F(ComputerListTest, TheTimerRunsThePassAndSkipsItWhileClosing) {
  // Set before list(), as the holder takes its settings when it is built.
  settings.batchIntervalMs = 10;
  auto& l = list();
  l.addComputer(pc("1"));
  settle();
  // Includes the probe made by adding the computer, so any growth after this comes from the timer.
  const auto before = prober->requests.size();
  ASSERT_TRUE(QTest::qWaitFor([&] { return prober->requests.size() > before; }, 2000));
  container.setAppClosing(true);
  const auto closing = prober->requests.size();
  // Five intervals of the timer, enough for a pass that was not skipped to show.
  QTest::qWait(50);
  EXPECT_EQ(prober->requests.size(), closing);
}

// One computer for each outcome: PC1 is online and skipped, PC2 has an unusable address and fails,
// PC3 is sent a packet and followed up. The entries come in list order, with the time-out last.
TEST_F(ComputerListTest, WakeSkipsOnlineReportsBadAddressesAndFollowsUpUntilTheLimit) {
  auto& l = list();
  prober->answers["10.0.0.1"] = {Status::online, 1};
  l.addComputers({pc("1", ComputerConnectionStatus::online), pc("2", ComputerConnectionStatus::offline, "bad"),
                  pc("3", ComputerConnectionStatus::offline, "00-1a-2b-3c-4d-5e")});
  settle();
  l.selectAll();
  prober->requests.clear();
  // Each follow-up pass takes 10 s of the clock: passes at 0, 10, ... 110 s.
  std::optional<ComputerNode> atFirstFollowUp;
  // Only PC3 is followed, so a pass is one probe. Twelve passes of 10 s reach the limit of 120 s,
  // and a thirteenth would begin at the limit and is not made.
  prober->onProbe = [&](const auto&) {
    // Copies the record during the first follow-up probe, before its result can replace the
    // booting state.
    if (!atFirstFollowUp) atFirstFollowUp = l.state()[2];
    clock->advanceMs(10'000);
  };
  QCoro::waitFor(l.wakeSelected());
  ASSERT_TRUE(atFirstFollowUp);
  EXPECT_EQ(atFirstFollowUp->connectionStatus, ComputerConnectionStatus::booting) << "shown booting once sent";
  EXPECT_EQ(atFirstFollowUp->powerStatus, ComputerPowerStatus::unknown);

  const QStringList expected{"设备已在线，跳过唤醒", "唤醒命令发送失败", "发送唤醒命令", "设备未在限时内上线：PC3"};
  EXPECT_EQ(messages().mid(messages().size() - 4), expected);
  EXPECT_EQ(lastLog().severity(), LogSeverity::warning);
  EXPECT_EQ(lastLog().type(), LogEventType::connectivity);
  EXPECT_EQ(probesOf("10.0.0.3"), 12u);
  EXPECT_EQ(probesOf("10.0.0.2"), 0u) << "a failed send gets no follow-up";
  EXPECT_EQ(probesOf("10.0.0.1"), 0u);
  // The packet was sent long before; it waits in the socket because nothing has read it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return wolReceiver.hasPendingDatagrams(); }, 1000));
  EXPECT_EQ(wolReceiver.receiveDatagram().data(), WolService::buildMagicPacket("00:1A:2B:3C:4D:5E"));
}

TEST_F(ComputerListTest, WakeFollowUpEndsWhenTheComputerComesUp) {
  auto& l = list();
  l.addComputer(pc("1"));
  settle();
  l.selectAll();
  prober->requests.clear();
  // The hook runs once the request is recorded and before the answer is looked up, so the change
  // made at the second probe already counts for that probe. The clock stands still, so only the
  // online answer can end the follow-up.
  prober->onProbe = [this](const auto&) {
    if (prober->requests.size() == 2) prober->answers["10.0.0.1"] = {Status::online, 3};
  };
  QCoro::waitFor(l.wakeSelected());
  EXPECT_EQ(probesOf("10.0.0.1"), 2u);
  EXPECT_EQ(messages().back(), "已上线") << "compared with the snapshot, not the booting record";
  EXPECT_EQ(l.state()[0].connectionStatus, ComputerConnectionStatus::online);
}

// First an offline and a booting computer are selected: no program runs and nothing is logged.
// Then two online ones are shut down, one of which reports failure.
TEST_F(ComputerListTest, ShutdownRunsOnlyForOnlineComputersAndFollowsUp) {
  auto& l = list();
  l.addComputers({pc("1"), pc("2", ComputerConnectionStatus::booting)});
  settle();
  l.selectAll();
  const auto logged = messages().size();
  QCoro::waitFor(l.shutdownSelected());
  EXPECT_TRUE(runner->calls().empty());
  EXPECT_EQ(messages().size(), logged);

  // Set before the computers are added, so that the probes started by the add confirm them as
  // online.
  prober->answers["10.0.0.3"] = prober->answers["10.0.0.4"] = {Status::online, 1};
  l.addComputers({pc("3", ComputerConnectionStatus::online), pc("4", ComputerConnectionStatus::online)});
  l.deselectAll();
  l.selectNode("id3", true);
  l.selectNode("id4", true);
  settle();
  // An exit code other than 0 counts as a failed command, which is logged and gets no follow-up.
  runner->setHandler([](const test::ProcessCall& call) {
    return FakeProcessRunner::exited(call.arguments.contains("10.0.0.4") ? 1 : 0);
  });
  // 10.0.0.3 is first still booting, then off.
  prober->answers["10.0.0.3"] = {Status::booting};
  prober->requests.clear();
  prober->onProbe = [this](const auto&) {
    // Booting does not count as off, so the first pass is followed by a second one, which finds
    // the computer offline.
    if (probesOf("10.0.0.3") == 2) prober->answers["10.0.0.3"] = {Status::offline};
  };
  QCoro::waitFor(l.shutdownSelected());
  ASSERT_EQ(runner->calls().size(), 2u);
  EXPECT_EQ(runner->calls()[0].program, "net");
  EXPECT_TRUE(runner->calls()[0].arguments.contains("10.0.0.3"));
  // The offline entry shows what the result is compared with. The first pass left the list's
  // record as booting, and booting to offline is silent; the entry appears because the follow-up
  // compares with the online record from the time of the command.
  const QStringList expected{"发送关机命令", "关机命令发送失败", "已离线"};
  EXPECT_EQ(messages().mid(messages().size() - 3), expected);
  EXPECT_EQ(probesOf("10.0.0.3"), 2u);
  EXPECT_EQ(probesOf("10.0.0.4"), 0u);
}

// The credentials file in the per-user folder: used with "-A" when only its owner can read it,
// refused with an error entry (and nothing run) otherwise; without it, the Kerberos form.
TEST_F(ComputerListTest, ShutdownCredentialsComeFromASafeAuthFileOnly) {
  const QString authFile = userFolder.file("remote_shutdown.auth");
  // The arguments common to both forms; only the way to authenticate is added at the end.
  const QStringList base{"rpc", "shutdown", "-I", "10.0.0.1", "-f", "-t", "0"};
  struct Case {
    const char* name;
    std::optional<QFileDevice::Permissions> file;  // none: no file
    std::optional<QStringList> arguments;          // none: nothing run
    QStringList logged;
  };
  const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const Case cases[] = {
      {"no file", std::nullopt, base + QStringList{"--use-kerberos=required"}, {"发送关机命令"}},
      {"0600", owner, base + QStringList{"-A", authFile}, {"发送关机命令"}},
      {"0644",
       owner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
       std::nullopt,
       {"远程关机认证文件权限不安全（应为 0600），已拒绝使用：" + authFile, "关机命令发送失败"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts without the file, so the contents and permissions of the row before cannot
    // carry over.
    QFile::remove(authFile);
    if (c.file) {
      ASSERT_TRUE(QDir().mkpath(userFolder.folder()));
      QFile f(authFile);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("username = operator\npassword = s3cret\ndomain = SHOW\n");
      f.close();
      ASSERT_TRUE(f.setPermissions(*c.file));
    }
    // Shutdown acts on online computers only, so the computer has to be found online first.
    onlyOneSelected(Status::online);
    runner->setHandler([](const test::ProcessCall&) { return FakeProcessRunner::exited(0); });
    const auto callsBefore = runner->calls().size();
    const auto logged = messages().size();
    // Changed after the computer was recorded as online, so the first follow-up pass finds it off.
    // The clock does not move here, and without this answer the follow-up would not end.
    prober->answers["10.0.0.1"] = {Status::offline};
    QCoro::waitFor(list().shutdownSelected());
    const auto calls = runner->calls();
    if (c.arguments) {
      ASSERT_EQ(calls.size(), callsBefore + 1);
      EXPECT_EQ(calls.back().program, "net");
      EXPECT_EQ(calls.back().arguments, *c.arguments);
      // The program is given the path of the file; the password in it must not show up in the
      // arguments or, below, in a log entry.
      EXPECT_FALSE(calls.back().arguments.join(' ').contains("s3cret"));
    } else {
      EXPECT_EQ(calls.size(), callsBefore);
    }
    // The follow-up's "已离线" comes after the command's entry.
    EXPECT_EQ(messages().mid(logged, c.logged.size()), c.logged);
    for (const auto& e : container.read(eventLogProvider).state()) EXPECT_FALSE(e.message().contains("s3cret"));
    if (!c.arguments) {
      EXPECT_EQ(lastLog().severity(), LogSeverity::error);
      // With the newest entry first, index 0 is the failed command and index 1 the refusal logged
      // just before it.
      const auto& refusal = container.read(eventLogProvider).state()[1];
      EXPECT_EQ(refusal.severity(), LogSeverity::error);
      EXPECT_EQ(refusal.projectorIp(), "10.0.0.1");
      EXPECT_EQ(refusal.projectorName(), "PC1");
    }
  }
}

// The limit is tested before a pass begins, not during it. With 10 s a pass, 120 s allow 12; with
// 119,999 ms the second pass begins 1 ms before the limit and is completed, which makes 2;
// shutdown has 60 s, so 5 s a pass again gives 12.
TEST_F(ComputerListTest, FollowUpLimitsAndTimeOutEntriesNameTheCurrentRecord) {
  struct Case {
    const char* name;
    bool wake;
    qint64 passMs;  // clock time each pass takes
    std::size_t passes;
    const char* entry;
  };
  const Case cases[] = {
      {"wake: 120 s", true, 10'000, 12, "设备未在限时内上线：Renamed"},
      {"wake: a pass begun before the limit is finished", true, 119'999, 2, "设备未在限时内上线：Renamed"},
      {"shutdown: 60 s", false, 5'000, 12, "设备未在限时内离线：Renamed"},
  };
  auto& l = list();
  for (const auto& c : cases) {
    // Starts from the state in which the command acts: offline for a wake, online for a shutdown.
    onlyOneSelected(c.wake ? Status::offline : Status::online);
    // Never meets the predicate: stays booting.
    prober->answers["10.0.0.1"] = {Status::booting};
    prober->onProbe = [&](const auto&) {
      clock->advanceMs(c.passMs);
      // Renames the computer during the first probe. The time-out entry must then carry the new
      // name, so it is taken from the list and not from the record kept since the command.
      if (prober->requests.size() == 1) l.updateComputer("id1", {.ipAddress = "10.0.0.1", .name = "Renamed"});
    };
    QCoro::waitFor(c.wake ? l.wakeSelected() : l.shutdownSelected());
    // The next row's setup probes as well and would otherwise run this row's hook, moving the
    // clock.
    prober->onProbe = nullptr;
    EXPECT_EQ(probesOf("10.0.0.1"), c.passes) << c.name;
    EXPECT_EQ(lastLog().message(), c.entry) << c.name;
    EXPECT_EQ(lastLog().severity(), LogSeverity::warning) << c.name;
    EXPECT_EQ(lastLog().type(), LogEventType::connectivity) << c.name;
    EXPECT_EQ(lastLog().projectorName(), "Renamed") << c.name;
  }
}

// The probes answer online, yet the follow-up goes on: the computer is no longer in the list, so
// no record there can become online. The limit ends it after 120 / 10 = 12 passes.
TEST_F(ComputerListTest, ADeletedComputerIsProbedToTheLimitWithoutEntries) {
  auto& l = list();
  l.addComputer(pc("1"));
  settle();
  l.selectAll();
  prober->requests.clear();
  prober->answers["10.0.0.1"] = {Status::online, 2};
  prober->onProbe = [this, &l](const auto&) {
    clock->advanceMs(10'000);
    // Deletes during the first probe, after the wake was sent and before any result is applied.
    if (prober->requests.size() == 1) l.deleteSelected();
  };
  const auto logged = messages().size();
  QCoro::waitFor(l.wakeSelected());
  EXPECT_EQ(probesOf("10.0.0.1"), 12u);
  // Neither an online entry nor a time-out follows, as both need a record in the list.
  EXPECT_EQ(messages().mid(logged), (QStringList{"发送唤醒命令", "删除电脑：1 台"}));
}

// The entry for a sent command uses the name and address kept from before the send, so it appears
// although the record is gone. It comes after the delete entry, because the command is logged once
// it has finished.
TEST_F(ComputerListTest, ACommandForAComputerDeletedWhileItWasSentIsStillLogged) {
  struct Case {
    const char* name;
    bool wake;
    const char* entry;
  };
  const Case cases[] = {{"wake", true, "发送唤醒命令"}, {"shutdown", false, "发送关机命令"}};
  // Long enough for the zero timer below to fire while the service waits to send its second
  // packet. Has to be set before list() builds the holder.
  settings.wol.repeatDelayMs = 30;  // the delete comes between the two packets
  auto& l = list();
  for (const auto& c : cases) {
    // Shutdown acts only on a computer that is online.
    onlyOneSelected(c.wake ? Status::offline : Status::online);
    if (c.wake)
      QTimer::singleShot(0, &l, [&l] { l.deleteSelected(); });
    else
      runner->setHandler([&l](const test::ProcessCall&) {
        // The shutdown has no such pause, so the delete is made from within the fake program run.
        l.deleteSelected();
        return FakeProcessRunner::exited(0);
      });
    const auto logged = messages().size();
    QCoro::waitFor(c.wake ? l.wakeSelected() : l.shutdownSelected());
    EXPECT_EQ(messages().mid(logged), (QStringList{"删除电脑：1 台", c.entry})) << c.name;
    EXPECT_EQ(lastLog().projectorIp(), "10.0.0.1") << c.name;
    EXPECT_EQ(lastLog().projectorName(), "PC1") << c.name;
    EXPECT_TRUE(l.state().isEmpty()) << c.name << ": not put back by the send";
    EXPECT_EQ(probesOf("10.0.0.1"), 0u) << c.name << ": no follow-up";
  }
}

TEST_F(ComputerListTest, AFollowUpEndsQuietlyWhenClosingOrAProbeFails) {
  struct Case {
    const char* name;
    qint64 passMs;             // clock time each probe takes
    std::size_t closeAtProbe;  // 0: never
    std::size_t failAtProbe;   // 0: never
    std::size_t probes;
    const char* lastEntry;
  };
  // The closing flag is looked at when a pass begins. In the first row it is set during probe 2
  // and stops the third pass. In the second row the single pass takes 121 s, so the 120 s limit
  // ends the loop before the flag is looked at again, and the time-out is logged in spite of
  // closing.
  const Case cases[] = {
      {"the next pass finds the flag", 1'000, 2, 0, 2, "发送唤醒命令"},
      // No pass finds it: the limit ends the check, with its time-out entry.
      {"the limit comes first", 121'000, 1, 0, 1, "设备未在限时内上线：PC1"},
      {"a failing probe", 1'000, 0, 2, 2, "发送唤醒命令"},
  };
  auto& l = list();
  for (const auto& c : cases) {
    // The row before may have left the flag set, so it is cleared before the setup probes
    // anything.
    container.setAppClosing(false);
    onlyOneSelected(Status::offline);
    prober->onProbe = [&](const auto&) {
      clock->advanceMs(c.passMs);
      // The hook runs with at least one request recorded, so a 0 in the table matches no probe.
      if (prober->requests.size() == c.closeAtProbe) container.setAppClosing(true);
      if (prober->requests.size() == c.failAtProbe) prober->failWith = "down";
    };
    QCoro::waitFor(l.wakeSelected());
    prober->onProbe = nullptr;
    // Restored after the wake has ended, since the next row's setup needs probes that work.
    prober->failWith.clear();
    EXPECT_EQ(probesOf("10.0.0.1"), c.probes) << c.name;
    EXPECT_EQ(messages().back(), c.lastEntry) << c.name;
  }
}

// Two coroutines are waiting when the holder is deleted under them. Each has to notice this when
// it resumes and finish without using the holder.
TEST_F(ComputerListTest, AHolderReleasedMidWaitIsLeftAlone) {
  QPointer<ComputerListNotifier> l = &list();
  l->addComputers({pc("1"), pc("2")});
  settle();
  l->selectAll();
  // Keeps the probes unanswered, so that the refresh is still waiting when the holder goes.
  prober->hold = true;
  auto refresh = l->refreshAll();
  auto followUp = l->wakeSelected();
  ASSERT_TRUE(QTest::qWaitFor([&] { return prober->heldCount() >= 2; }, 1000));
  // Removes the only watcher, which deletes the holder and its prober at once.
  container.unwatch(computerListProvider, &watcher);
  EXPECT_TRUE(l.isNull());
  EXPECT_FALSE(QCoro::waitFor(refresh).isEmpty()) << "the pending probes failed";
  QCoro::waitFor(followUp);
  // The flag lives in a provider of its own, which outlasts the list; it must be cleared even
  // though the list that set it is gone.
  EXPECT_FALSE(container.read(computerRefreshingProvider).state());
}

// Loading replaces the list or the groups as a whole, or returns an error text and changes
// nothing.
TEST_F(ComputerListTest, ProjectFileArrays) {
  auto& l = list();
  l.addComputer(pc("1", ComputerConnectionStatus::online));
  settle();
  const auto saved = l.toJson();
  const auto before = l.state();
  // Valid JSON, but id, name and address alone do not make a complete record.
  const auto bad = nlohmann::ordered_json::parse(R"([{"id":"x","name":"n","ipAddress":"10.0.0.9"}])");
  EXPECT_FALSE(l.loadFromJson(bad).isEmpty());
  EXPECT_EQ(l.state(), before) << "a failed read leaves the list";

  prober->requests.clear();
  EXPECT_TRUE(l.loadFromJson(saved).isEmpty());
  ASSERT_EQ(l.state().size(), 1);
  EXPECT_EQ(l.state()[0].connectionStatus, ComputerConnectionStatus::offline);
  EXPECT_EQ(prober->requests.size(), 1u) << "each loaded computer is probed";

  // Attached after the computers were loaded, so the count covers the groups alone.
  QSignalSpy published(&l, &StateHolder::stateChanged);
  EXPECT_TRUE(l.loadGroupsFromJson(nlohmann::ordered_json::parse(R"([{"id":"g","name":"Stage"}])")).isEmpty());
  EXPECT_EQ(published.count(), 1);
  // The input had no colour, so the number in the output is the default filled in on loading.
  EXPECT_EQ(l.groupsToJson().dump(), R"([{"id":"g","name":"Stage","color":4280391411}])");
  EXPECT_FALSE(l.loadGroupsFromJson(nlohmann::ordered_json::parse(R"([{"id":1}])")).isEmpty());
  // The numeric id is refused and the group loaded before it is still there.
  EXPECT_EQ(l.groups().size(), 1);
}

}  // namespace
}  // namespace halvex
