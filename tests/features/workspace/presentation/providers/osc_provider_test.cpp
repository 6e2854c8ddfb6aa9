/*
 * Drives the OSC server end to end: real UDP datagrams from a test peer go in, and the tests check
 * which commands reach a fake workspace, which lines are logged and which status datagrams come
 * back. The fixture replaces the notifier's links to the workspace and the settings with recording
 * fakes and its clock with one moved by hand. These fakes are built when the provider is first
 * read, so a test has to start the server or read the notifier before it uses their pointers.
 * After that, settings are changed through the fake's snapshot and take effect at the next start.
 */
#include "features/workspace/presentation/providers/osc_provider.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include "core/platform/file_io.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/event_log_provider.h"
#include "support/debug_output_capture.h"
#include "support/fake_clock.h"
#include "support/osc_test_peer.h"
#include "support/temp_user_folder.h"

namespace halvex {
namespace {

using test::oscMessage;

struct Sent {
  QString target;  // "all" or the group id
  QString command;
  // Vectors of sent commands are compared as a whole, which needs equality here. The stream
  // operator below makes a mismatch print as, for example, "all:PON".
  bool operator==(const Sent&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Sent& s) {
  return os << s.target.toStdString() << ":" << s.command.toStdString();
}

// Records what the server sends and lets a test play the workspace: nodes is edited directly, and
// the stored callback is called by hand to report a change.
class FakeWorkspace : public OscWorkspaceLink {
 public:
  QList<ProjectorNode> projectors() const override { return nodes; }
  QList<ProjectorGroup> groups() const override { return groupList; }
  // There is no co_await in the body, so the command is recorded as soon as the coroutine runs and
  // a test has nothing further to wait for.
  QCoro::Task<std::optional<QString>> sendCommandToAll(QString command) override {
    sent.push_back({"all", command});
    co_return std::nullopt;
  }
  QCoro::Task<std::optional<QString>> sendCommandToGroup(QString groupId, QString command) override {
    sent.push_back({groupId, command});
    co_return std::nullopt;
  }
  // An empty callback replaces the stored one too, which is how the tests can see that a stopped
  // server has unhooked itself.
  void setOnStateChanged(std::function<void()> callback) override { onStateChanged = std::move(callback); }

  QList<ProjectorNode> nodes;
  QList<ProjectorGroup> groupList;
  std::vector<Sent> sent;
  std::function<void()> onStateChanged;
};

class FakeSettings : public OscSettingsLink {
 public:
  OscSettingsSnapshot read() const override { return snapshot; }
  // The write is recorded but not put into the snapshot, so the tests can check the exact
  // sequence, including a repeated false.
  void setOscActive(bool active) override { oscActiveWrites.push_back(active); }
  OscSettingsSnapshot snapshot;
  std::vector<bool> oscActiveWrites;
};

ProjectorNode node(ConnectionStatus status, const char* errors = "-") {
  return ProjectorNode{}.copyWith({.connectionStatus = status, .errors = QString::fromLatin1(errors)});
}

class OscNotifierTest : public ::testing::Test {
 protected:
  OscNotifierTest() {
    // The override runs on the first read of the provider, not here. That is why a test can still
    // set realSettings at the start of its body.
    container.overrideWith(oscProvider, [this](ProviderContainer& c) {
      OscNotifierSettings s;
      s.service.clock = clock;
      s.workspace = [this](ProviderContainer&) {
        auto w = std::make_unique<FakeWorkspace>();
        w->groupList = {
            {"g-stage", "Stage", 0xff336699u, "/group/stage"},
            {"g-legacy", "Legacy", 0xff000000u, ""},  // read from an old file: no OSC address
        };
        // The notifier's side receives ownership, and the fixture keeps a plain pointer for
        // looking inside. It is valid only while that object lives, so it must not be used after
        // the provider is invalidated. The settings fake works the same way.
        workspace = w.get();
        return w;
      };
      // With realSettings the factory is left unset and the notifier works on the application's
      // own settings; the settings pointer then stays null.
      if (!realSettings)
        s.settings = [this](ProviderContainer&) {
          auto f = std::make_unique<FakeSettings>();
          // The server listens on a free port and sends to the peer's port, so both directions
          // stay on the loopback address and parallel runs are unlikely to collide.
          f->snapshot = {"127.0.0.1", test::freeUdpPort(), "127.0.0.1", peer.port()};
          settings = f.get();
          return f;
        };
      return new OscNotifier(c, s);
    });
    // The name has capitals and spaces, while the tests address the command by the slug
    // "warm-up-sequence". The file is in place before any notifier exists.
    writeFileAtomically(folder.file("custom_commands.json"),
                        R"([{"id":"1","name":"Warm Up Sequence","command":"VXX:LNSI3=+00100"}])");
  }

  OscNotifier& osc() { return container.read(oscProvider); }
  // Needs the fake settings to have been built. The value follows the snapshot, so after a change
  // it names the port of the next start, not the one in use.
  quint16 port() const { return static_cast<quint16>(settings->snapshot.receivePort); }
  void start() { QCoro::waitFor(osc().start()); }

  // UDP gives no sign that a datagram was handled, so a second one with an unknown address follows
  // it. Once the server has reported that marker, the message before it has been dealt with, and
  // tests can also check that nothing was sent. The counter keeps an earlier marker's line from
  // being mistaken for this one.
  void deliver(const QByteArray& bytes) {
    peer.send(bytes, port());
    const QByteArray marker = "/marker/" + QByteArray::number(++markers);
    peer.send(oscMessage(marker), port());
    // A failed ASSERT leaves only this helper; the calling test goes on and is marked as failed.
    ASSERT_TRUE(debug.waitForLine("OSC: Unrecognized address: " + QString::fromLatin1(marker)));
  }
  QStringList oscLines() const {
    QStringList out;
    // Markers and the line printed on every start are side effects of the fixture, so they are
    // left out of what the tests compare.
    for (const auto& l : debug.linesStartingWith("OSC"))
      if (!l.startsWith("OSC: Unrecognized address: /marker/") && !l.startsWith("OSC: Listening on ")) out.append(l);
    return out;
  }
  QStringList logLines() {
    QStringList out;
    for (const auto& e : container.read(eventLogProvider).state()) {
      EXPECT_EQ(e.type(), LogEventType::osc);
      EXPECT_EQ(e.severity(), LogSeverity::info);
      // The log holds the newest entry first. Prepending turns it round, so expected lists can be
      // written in the order of sending.
      out.prepend(e.message());
    }
    return out;
  }

  // Members are destroyed in reverse order, so the container goes before the peer, the clock, the
  // output capture and the user folder that its providers may still be using.
  test::TempUserFolder folder;
  test::DebugOutputCapture debug;
  std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
  test::OscTestPeer peer;
  ProviderContainer container;
  FakeWorkspace* workspace = nullptr;
  FakeSettings* settings = nullptr;
  bool realSettings = false;
  int markers = 0;
};

TEST_F(OscNotifierTest, AddressSpaceEdgeCases) {
  // The label is taken from the same function the program uses, so a reworded label does not break
  // these rows.
  const QString pon = QStringLiteral("OSC → ") + commandLabel("PON");
  struct Step {
    // Time since the previous step, not since the start of the case. In the third window case the
    // steps fall at 0, 30 and 50 ms: the second is dropped, and the third passes because it is 50
    // ms after the last accepted message, though only 20 ms after the dropped one.
    qint64 afterUs;
    QByteArray address;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<Sent> sent;
    QStringList debugLines;
    QStringList log;
  } cases[] = {
      {"same address 30 ms apart: once",
       {{0, "/tovan/all/power/on"}, {30'000, "/tovan/all/power/on"}},
       {{"all", "PON"}},
       {},
       {pon + " (all projectors)"}},
      {"50 ms apart: twice",
       {{0, "/tovan/all/power/on"}, {50'000, "/tovan/all/power/on"}},
       {{"all", "PON"}, {"all", "PON"}},
       {},
       {pon + " (all projectors)", pon + " (all projectors)"}},
      {"49,999 µs apart: once",
       {{0, "/tovan/all/power/on"}, {49'999, "/tovan/all/power/on"}},
       {{"all", "PON"}},
       {},
       {pon + " (all projectors)"}},
      {"a dropped message does not restart the window",
       {{0, "/tovan/all/power/on"}, {30'000, "/tovan/all/power/on"}, {20'000, "/tovan/all/power/on"}},
       {{"all", "PON"}, {"all", "PON"}},
       {},
       {pon + " (all projectors)", pon + " (all projectors)"}},
      {"per address: on and off 10 ms apart",
       {{0, "/tovan/all/power/on"}, {10'000, "/tovan/all/power/off"}},
       {{"all", "PON"}, {"all", "POF"}},
       {},
       {pon + " (all projectors)", "OSC → " + commandLabel("POF") + " (all projectors)"}},
      {"trailing slash", {{0, "/tovan/all/power/on/"}}, {}, {"OSC: Unknown command path: power/on/"}, {}},
      {"paths are case-sensitive", {{0, "/tovan/all/Power/On"}}, {}, {"OSC: Unknown command path: Power/On"}, {}},
      {"all without its slash", {{0, "/tovan/all"}}, {}, {"OSC: Unrecognized address: /tovan/all"}, {}},
      {"group without command",
       {{0, "/tovan/group/stage"}},
       {},
       {"OSC: Missing command after group name: /tovan/group/stage"},
       {}},
      {"group command",
       {{0, "/tovan/group/stage/shutter/open"}},
       {{"g-stage", "OSH:0"}},
       {},
       {"OSC → " + commandLabel("OSH:0") + " (group: /group/stage)"}},
      {"unknown group",
       {{0, "/tovan/group/nowhere/power/on"}},
       {},
       {"OSC: No group found for address: /group/nowhere"},
       {}},
      {"a group without OSC address is never reached",
       {{0, "/tovan/group//power/on"}, {0, "/tovan/group/legacy/power/on"}},
       {},
       {"OSC: No group found for address: /group/", "OSC: No group found for address: /group/legacy"},
       {}},
      {"group with an unknown path",
       {{0, "/tovan/group/stage/power/of"}},
       {},
       {"OSC: Unknown command path: power/of"},
       {}},
      {"custom command by slug",
       {{0, "/tovan/all/custom/warm-up-sequence"}},
       {{"all", "VXX:LNSI3=+00100"}},
       {},
       {"OSC → " + commandLabel("VXX:LNSI3=+00100") + " (all projectors)"}},
      {"custom command to a group",
       {{0, "/tovan/group/stage/custom/warm-up-sequence"}},
       {{"g-stage", "VXX:LNSI3=+00100"}},
       {},
       {"OSC → " + commandLabel("VXX:LNSI3=+00100") + " (group: /group/stage)"}},
      {"unknown slug", {{0, "/tovan/all/custom/Warm-Up"}}, {}, {"OSC: Unknown custom command slug: Warm-Up"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    // Clearing comes after the start, so whatever starting writes to the log or the debug output
    // is not counted towards the case.
    container.read(eventLogProvider).clear();
    debug.clear();
    workspace->sent.clear();
    for (const auto& s : c.steps) {
      // The clock moves before the message is sent, so the server sees the new time on arrival.
      // Real time spent waiting for the marker does not count.
      clock->advanceMonotonicUs(s.afterUs);
      deliver(oscMessage(s.address));
    }
    EXPECT_EQ(workspace->sent, c.sent);
    EXPECT_EQ(oscLines(), c.debugLines);
    EXPECT_EQ(logLines(), c.log);
    // Several cases begin with the same address. A full second is well past the 50 ms window, so
    // the first message of the next case is not dropped as a repeat.
    clock->advanceMs(1000);
  }
}

TEST_F(OscNotifierTest, StatusCountsFollowTheWorkspace) {
  start();
  workspace->nodes = {node(ConnectionStatus::connected, "NO ERRORS"), node(ConnectionStatus::connected, "FAN"),
                      node(ConnectionStatus::unprotected), node(ConnectionStatus::offline),
                      node(ConnectionStatus::unauthorized)};
  auto values = [&](int count) {
    std::vector<std::pair<QByteArray, int>> out;
    for (const auto& d : peer.waitForDatagrams(count)) {
      const QByteArray bytes = d.data();
      const QByteArray address(bytes.constData());
      // An OSC message begins with its zero-terminated address and here ends in one big-endian
      // 32-bit integer. "/tovan/status/online" has 20 characters and is padded to 24, the type tag
      // takes 4 more, and the count fills bytes 28 to 31.
      out.push_back({address, qFromBigEndian<qint32>(bytes.constData() + bytes.size() - 4)});
    }
    // Without this the next call would return these datagrams again.
    peer.clear();
    return out;
  };
  using V = std::vector<std::pair<QByteArray, int>>;
  // The first hook after start sends all three.
  ASSERT_TRUE(workspace->onStateChanged);
  workspace->onStateChanged();
  EXPECT_EQ(values(3), (V{{"/tovan/status/online", 3}, {"/tovan/status/offline", 1}, {"/tovan/status/warning", 2}}));
  workspace->onStateChanged();  // a poll pass that changed nothing
  EXPECT_TRUE(peer.receivedAfter(30).isEmpty());
  // One projector goes from offline to connected: online rises from 3 to 4 and offline falls from
  // 1 to 0. Warnings stay at 2 and are therefore not sent.
  workspace->nodes[3] = node(ConnectionStatus::connected);
  workspace->onStateChanged();
  EXPECT_EQ(values(2), (V{{"/tovan/status/online", 4}, {"/tovan/status/offline", 0}}));
  // An explicit status request is answered with all three counts, changed or not.
  deliver(oscMessage("/tovan/status"));
  EXPECT_EQ(values(3), (V{{"/tovan/status/online", 4}, {"/tovan/status/offline", 0}, {"/tovan/status/warning", 2}}));
}

TEST_F(OscNotifierTest, StartStoresOscActiveOnlyWhenBound) {
  EXPECT_FALSE(osc().state());
  start();
  EXPECT_TRUE(osc().state());
  EXPECT_EQ(settings->oscActiveWrites, std::vector<bool>{true});
  EXPECT_TRUE(workspace->onStateChanged);

  QCoro::waitFor(osc().stop());
  EXPECT_FALSE(osc().state());
  EXPECT_EQ(settings->oscActiveWrites, (std::vector<bool>{true, false}));
  EXPECT_FALSE(workspace->onStateChanged);

  // The receive port is taken by another program, even one that would share it.
  QUdpSocket blocker;
  ASSERT_TRUE(
      blocker.bind(QHostAddress::LocalHost, 0, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
  // The blocker lets the system choose a port, and the server is then pointed at it.
  settings->snapshot.receivePort = blocker.localPort();
  start();
  EXPECT_FALSE(osc().state());
  // The failed start writes false although the flag was already false, so a flag left on from
  // before would also be corrected.
  EXPECT_EQ(settings->oscActiveWrites, (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(workspace->onStateChanged);
  EXPECT_EQ(debug.linesStartingWith("OSC: Failed to start — ").size(), 1);

  // Running, then a start that fails: it does not stay running on the old port.
  settings->snapshot.receivePort = test::freeUdpPort();
  start();
  ASSERT_TRUE(osc().state());
  // Above the highest port, 65535, so the start must fail whatever else is running on the machine.
  settings->snapshot.receivePort = 70000;
  start();
  EXPECT_FALSE(osc().state());
  EXPECT_EQ(settings->oscActiveWrites.back(), false);
}

TEST_F(OscNotifierTest, WithTheApplicationSettingsTheStoredFlagFollowsTheBind) {
  // Has to come before the first use of the notifier, since the override looks at it while
  // building.
  realSettings = true;
  QObject root;  // the root element keeps the settings holder
  auto& appSettings = container.watch(appSettingsProvider, &root);
  QUdpSocket blocker;
  ASSERT_TRUE(blocker.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
  appSettings.setOscNetworkDevice("127.0.0.1");
  appSettings.setOscReceivePort(blocker.localPort());
  appSettings.setOscSendPort(peer.port());
  // With the flag already true, the failed start below has something to correct. Both the holder's
  // state and the file on disk must then say false.
  appSettings.setOscActive(true);  // left on by an earlier run

  start();
  EXPECT_FALSE(osc().state());
  EXPECT_FALSE(appSettings.state().oscActive);
  EXPECT_FALSE(AppSettings::fromJson(*readWholeFile(AppSettingsNotifier::filePath()))->oscActive);

  const quint16 free = test::freeUdpPort();
  appSettings.setOscReceivePort(free);
  start();
  EXPECT_TRUE(osc().state());
  // The port is read from the bound socket, which shows that the changed setting was really used
  // for this start.
  EXPECT_EQ(osc().service().localPort(), free);
  EXPECT_TRUE(appSettings.state().oscActive);
  QCoro::waitFor(osc().stop());
  EXPECT_FALSE(appSettings.state().oscActive);
}

TEST_F(OscNotifierTest, StartRebindsWithTheSettingsOfThatMoment) {
  start();
  // Kept now, because port() follows the snapshot and would return the new port after the next
  // line.
  const quint16 first = port();
  settings->snapshot.receivePort = test::freeUdpPort();
  start();
  EXPECT_TRUE(osc().state());
  EXPECT_EQ(osc().service().localPort(), port());
  // Guards the test itself: if both free ports were the same, the checks above would prove nothing
  // about rebinding.
  EXPECT_NE(first, port());
  deliver(oscMessage("/tovan/all/power/on"));
  EXPECT_EQ(workspace->sent.size(), 1u);
}

TEST_F(OscNotifierTest, TargetTextOfCommandsWithoutAKnownGroup) {
  start();
  // The handler is called directly, as these two targets cannot be produced by a datagram here.
  // Without a group id the command is logged as "(unknown)" and sent nowhere; with an id that
  // matches no group it is logged as "(group)" and still passed on to the workspace.
  QCoro::waitFor(osc().service().onCommand("PON", std::nullopt, false));
  QCoro::waitFor(osc().service().onCommand("PON", QStringLiteral("deleted-group"), false));
  const QString pon = QStringLiteral("OSC → ") + commandLabel("PON");
  EXPECT_EQ(logLines(), (QStringList{pon + " (unknown)", pon + " (group)"}));
  EXPECT_EQ(workspace->sent, (std::vector<Sent>{{"deleted-group", "PON"}}));
}

TEST_F(OscNotifierTest, DisposingStopsTheServer) {
  start();
  // Read before the invalidation, because the settings fake it comes from goes away with the
  // notifier.
  const quint16 p = port();
  container.invalidate(oscProvider);
  QCoreApplication::processEvents();
  QUdpSocket again;
  // An exclusive bind to the same port can succeed only once the server's socket has been closed.
  EXPECT_TRUE(again.bind(QHostAddress::LocalHost, p, QAbstractSocket::DontShareAddress));
}

}  // namespace
}  // namespace halvex
