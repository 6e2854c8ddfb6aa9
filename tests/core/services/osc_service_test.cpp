/*
 * Runs an OscService on loopback UDP ports and checks what it hands to its hooks, sends to its
 * peer and writes to the debug output. A datagram passes from the test peer through parsing and
 * debounce to onCommand, which records it, while status messages go from getStatusCounts to the
 * peer. The service works in the event loop, so deliver() sends a numbered marker address after
 * the datagram and waits for its debug line before results are read. Debounce reads a fake clock
 * moved by hand. One fixture ends commands at once; the other holds them open on timers.
 */
#include "core/services/osc_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QProcess>
#include <QTimer>
#include <memory>
#include <vector>

#include "support/debug_output_capture.h"
#include "support/fake_clock.h"
#include "support/osc_test_peer.h"

namespace halvex {
namespace {

using test::oscInt32;
using test::oscMessage;
using test::oscString;

struct Call {
  QString command;
  std::optional<QString> groupId;
  bool all;
  bool operator==(const Call&) const = default;
};

// GoogleTest prints calls with this operator when a comparison fails. A call without a group shows
// "-", as in "PON group=- all=1".
std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << c.command.toStdString() << " group=" << c.groupId.value_or("-").toStdString() << " all=" << c.all;
}

class OscServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service.onCommand = [this](QString cmd, std::optional<QString> groupId,
                               bool all) -> QCoro::Task<std::optional<QString>> {
      calls.push_back({cmd, groupId, all});
      // The error is passed as a parameter because a coroutine copies parameters into its frame,
      // while a capture would live in this temporary lambda object and be gone if the coroutine
      // resumed later.
      return [](std::optional<QString> e) -> QCoro::Task<std::optional<QString>> { co_return e; }(commandError);
    };
    service.getStatusCounts = [this] { return counts; };
    // The service asks with this short form, without the "/tovan" that the sent address begins
    // with.
    service.resolveGroupId = [](const QString& a) -> std::optional<QString> {
      if (a == QStringLiteral("/group/stage")) return QStringLiteral("g-stage");
      return std::nullopt;
    };
    service.resolveCustomCommand = [](const QString& slug) -> std::optional<QString> {
      if (slug == QStringLiteral("warm-up-sequence")) return QStringLiteral("VXX:LNSI3=+00100");
      return std::nullopt;
    };
    port = test::freeUdpPort();
    ASSERT_TRUE(service.start("127.0.0.1", port, "127.0.0.1", peer.port()));
  }

  // Sends, then waits until the server has handled everything sent so far: a marker address
  // that only the server's "unrecognized" line acknowledges.
  void deliver(const QByteArray& bytes) {
    peer.send(bytes, port);
    settle();
  }
  // Relies on one loopback socket being read in arrival order: once the marker is reported,
  // everything sent earlier has been handled. The counter makes each marker address new, so the
  // debounce cannot swallow it and an older line cannot satisfy the wait. A failed ASSERT leaves
  // only this helper, not the calling test.
  void settle() {
    const QByteArray marker = "/marker/" + QByteArray::number(++markers);
    peer.send(oscMessage(marker), port);
    ASSERT_TRUE(debug.waitForLine("OSC: Unrecognized address: " + QString::fromLatin1(marker)));
  }
  QStringList lines() const {
    QStringList out;
    for (const auto& l : debug.lines())
      if (!l.startsWith(QStringLiteral("OSC: Unrecognized address: /marker/"))) out.append(l);
    return out;
  }
  // Blocks until the oscsend process has exited, so its datagram is already queued when the next
  // one is sent. If the tool cannot be started, execute() returns a negative code and the
  // assertion fails.
  void runOscsend(const QStringList& args) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("oscsend"), QStringList{"127.0.0.1", QString::number(port)} + args), 0);
  }

  // Declared first and so destroyed last, which keeps the capture in place for as long as the
  // service exists.
  test::DebugOutputCapture debug;
  std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
  OscService service{OscServiceSettings{clock}};
  test::OscTestPeer peer;
  quint16 port = 0;
  int markers = 0;
  std::vector<Call> calls;
  OscStatusCounts counts{.offline = 2, .online = 5, .warning = 1};
  std::optional<QString> commandError;
};

TEST_F(OscServiceTest, AnIndependentSenderReachesEveryKindOfAddress) {
  runOscsend({"/tovan/all/power/on"});
  runOscsend({"/tovan/group/stage/shutter/open", "ifs", "1", "2.5", "x"});
  runOscsend({"/tovan/all/custom/warm-up-sequence"});
  runOscsend({"/tovan/group/stage/custom/warm-up-sequence", "s", "ignored"});
  runOscsend({"/tovan/status"});
  runOscsend({"/tovan/all/power/off", "T"});
  settle();
  const std::vector<Call> expected{
      {"PON", std::nullopt, true},
      {"OSH:0", QStringLiteral("g-stage"), false},
      {"VXX:LNSI3=+00100", std::nullopt, true},
      {"VXX:LNSI3=+00100", QStringLiteral("g-stage"), false},
  };
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(peer.waitForDatagrams(3).size(), 3);
  ASSERT_EQ(debug.linesStartingWith("OSC: Failed to parse message — ").size(), 1);
  EXPECT_EQ(lines().size(), 2);  // the listening line and the refused "T"
}

TEST_F(OscServiceTest, RefusedDatagramsAreDroppedAndTheServerKeepsAnswering) {
  QByteArray badPadding = oscMessage("/tovan/all/power/on");
  badPadding[20] = 'z';
  // The bundle holds a complete message of 24 bytes, 20 for the padded address and 4 for an empty
  // type tag string, and is refused as a whole. The truncated case builds 20 + 4 + 4 = 28 bytes
  // and keeps 26, so the int32 lacks its last two. The last case is a datagram of zero bytes,
  // which UDP can carry and which must also give one error line.
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"bundle", oscString("#bundle") + QByteArray(8, '\0') + oscInt32(24) + oscMessage("/tovan/all/power/on")},
      {"T argument", oscMessage("/tovan/all/power/on", ",T")},
      {"truncated", oscMessage("/tovan/all/power/on", ",i", oscInt32(1)).left(26)},
      {"malformed padding", badPadding},
      {"address without slash", oscMessage("tovan/all/power/on")},
      {"empty", QByteArray()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    debug.clear();
    calls.clear();
    // Every round ends by delivering the same valid address. Without this step of 100 ms, the
    // debounce would swallow it from the second round on.
    clock->advanceMs(100);
    deliver(c.bytes);
    EXPECT_EQ(debug.linesStartingWith("OSC: Failed to parse message — ").size(), 1);
    EXPECT_TRUE(calls.empty());
    deliver(oscMessage("/tovan/all/power/on"));
    EXPECT_EQ(calls.size(), 1u);
  }
}

TEST_F(OscServiceTest, StatusGoesOutFromTheReceivePortOnlyWhenACountChanged) {
  // Checks content, order and sender port, then waits 30 ms more and counts again to catch surplus
  // messages; with an empty list, that second count is what proves silence. Clearing the peer at
  // the end lets the next call see only newer messages.
  auto expectMessages = [&](const std::vector<std::pair<QByteArray, int>>& expected) {
    const auto got = peer.waitForDatagrams(static_cast<int>(expected.size()));
    ASSERT_EQ(got.size(), static_cast<qsizetype>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(got[i].data(), oscMessage(expected[i].first, ",i", oscInt32(expected[i].second)));
      EXPECT_EQ(got[i].senderPort(), port);
    }
    EXPECT_EQ(peer.receivedAfter(30).size(), static_cast<qsizetype>(expected.size()));  // nothing more
    peer.clear();
  };
  // Nothing sent since the start: the first hook sends all three.
  service.sendStatusIfActive();
  expectMessages({{"/tovan/status/online", 5}, {"/tovan/status/offline", 2}, {"/tovan/status/warning", 1}});
  service.sendStatusIfActive();
  expectMessages({});
  counts.offline = 3;
  service.sendStatusIfActive();
  expectMessages({{"/tovan/status/offline", 3}});
  service.sendStatusForced();
  expectMessages({{"/tovan/status/online", 5}, {"/tovan/status/offline", 3}, {"/tovan/status/warning", 1}});
  deliver(oscMessage("/tovan/status"));
  expectMessages({{"/tovan/status/online", 5}, {"/tovan/status/offline", 3}, {"/tovan/status/warning", 1}});
  // A restart forgets what was sent.
  ASSERT_TRUE(service.start("127.0.0.1", port, "127.0.0.1", peer.port()));
  service.sendStatusIfActive();
  expectMessages({{"/tovan/status/online", 5}, {"/tovan/status/offline", 3}, {"/tovan/status/warning", 1}});
  service.stop();
  service.sendStatusForced();
  expectMessages({});
}

TEST_F(OscServiceTest, SendFailuresAreReportedAndStillRecorded) {
  const quint16 peerPort = peer.port();
  const struct {
    const char* sendIp;
    int sendPort;
  } cases[] = {
      {"not-an-address", 9000},
      {"127.0.0.1", 70000},
      {"127.0.0.1", 0},
      // Would otherwise reach the peer (or a broadcast) although the operator typed no such address.
      {"127.1", peerPort},
      {"0177.0.0.1", peerPort},
      {"2130706433", peerPort},
      {"4294967295", peerPort},
      {"127.0.0.1 ", peerPort},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sendIp);
    // A bad target does not keep the server from starting; it shows up later, once per message
    // sent.
    ASSERT_TRUE(service.start("127.0.0.1", port, c.sendIp, c.sendPort));
    debug.clear();
    service.sendStatusIfActive();
    const QStringList failed = debug.linesStartingWith("OSC: Failed to send ");
    ASSERT_EQ(failed.size(), 3);
    EXPECT_TRUE(failed[0].startsWith("OSC: Failed to send /tovan/status/online — ")) << failed[0].toStdString();
    EXPECT_TRUE(failed[2].startsWith("OSC: Failed to send /tovan/status/warning — "));
    debug.clear();
    service.sendStatusIfActive();  // recorded as sent: not retried
    EXPECT_TRUE(debug.lines().isEmpty());
  }
  EXPECT_TRUE(peer.receivedAfter(30).isEmpty());
}

TEST_F(OscServiceTest, KeepsListeningWhenNothingListensAtTheSendAddress) {
  // The default send address has no listener: every status message comes back as a "port
  // unreachable" error on the server's socket, which must not make it deaf.
  const quint16 closed = test::freeUdpPort();
  // The clock is not moved between rounds, so the first command of a round has the same address
  // and time as the last one before it. It still counts, because start() also forgets the debounce
  // entries.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(service.start("127.0.0.1", port, "127.0.0.1", closed));
    calls.clear();
    service.sendStatusForced();
    QTest::qWait(20);  // let the errors come back before the next datagrams
    service.sendStatusForced();
    deliver(oscMessage("/tovan/all/power/on"));
    clock->advanceMs(100);
    deliver(oscMessage("/tovan/all/power/on"));
    EXPECT_EQ(calls.size(), 2u);
  }
}

TEST_F(OscServiceTest, StartFailuresLeaveTheServiceStopped) {
  QUdpSocket blocker;
  ASSERT_TRUE(blocker.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
  const struct {
    const char* name;
    QString device;
    // An int, so that values out of range reach start() unchanged. With 65536 + port, a cast to 16
    // bits would give back the valid port: for port 50000, 115536 - 65536 = 50000.
    int port;
  } cases[] = {
      {"port in use", "127.0.0.1", blocker.localPort()},
      {"port 0", "127.0.0.1", 0},
      {"negative port", "127.0.0.1", -1},
      {"port above range", "127.0.0.1", 65536},
      {"port that would wrap", "127.0.0.1", 65536 + port},
      {"device not an address", "eth0", port},
      {"device address out of range", "300.1.1.1", port},
      // Looser forms that a plain address parser would turn into another address.
      {"shorthand device address", "127.1", port},
      {"octal device address", "0177.0.0.1", port},
      {"device address as one number", "2130706433", port},
      {"device address with a blank", " 127.0.0.1", port},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case begins with a running server, so the checks after the failed start also prove that
    // the old server was stopped and not left in place.
    ASSERT_TRUE(service.start("127.0.0.1", port, "127.0.0.1", peer.port()));
    debug.clear();
    EXPECT_FALSE(service.start(c.device, c.port, "127.0.0.1", peer.port()));
    EXPECT_FALSE(service.isRunning());
    EXPECT_EQ(service.localPort(), 0);
    ASSERT_EQ(debug.lines().size(), 1);
    EXPECT_TRUE(debug.lines()[0].startsWith("OSC: Failed to start — ")) << debug.lines()[0].toStdString();
  }
  // The earlier server was stopped by the failed start: its port is free again.
  QCoreApplication::processEvents();
  QUdpSocket again;
  EXPECT_TRUE(again.bind(QHostAddress::LocalHost, port, QAbstractSocket::DontShareAddress));
}

// The port is this server's alone: whoever holds it first, with or without address reuse,
// the later bind is a start failure, and the one that runs gets every datagram.
TEST_F(OscServiceTest, ThePortIsNeverShared) {
  struct Holder {
    const char* name;
    QAbstractSocket::BindMode mode;
  };
  // Address reuse can let two UDP sockets hold one port, and datagrams may then reach either of
  // them. These modes check that start() fails even when the first holder agreed to share.
  const Holder holders[] = {
      {"exclusive", QAbstractSocket::DontShareAddress},
      {"sharing", QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint},
      {"reuse hint", QAbstractSocket::ReuseAddressHint},
  };
  for (const auto& h : holders) {
    SCOPED_TRACE(h.name);
    QUdpSocket other;
    ASSERT_TRUE(other.bind(QHostAddress::LocalHost, 0, h.mode));
    OscService second;
    debug.clear();
    EXPECT_FALSE(second.start("127.0.0.1", other.localPort(), "127.0.0.1", peer.port()));
    EXPECT_FALSE(second.isRunning());
    ASSERT_EQ(debug.lines().size(), 1);
    EXPECT_TRUE(debug.lines()[0].startsWith("OSC: Failed to start — ")) << debug.lines()[0].toStdString();
  }

  // Two servers on one port: the second does not start, the first keeps hearing everything.
  OscService second;
  second.onCommand = service.onCommand;
  debug.clear();
  EXPECT_FALSE(second.start("127.0.0.1", port, "127.0.0.1", peer.port()));
  EXPECT_FALSE(second.isRunning());
  EXPECT_TRUE(service.isRunning());
  deliver(oscMessage("/tovan/all/power/on"));
  EXPECT_EQ(calls.size(), 1u);
  // Nor can another program bind beside the running server, even asking to share.
  for (const QAbstractSocket::BindMode mode : {QAbstractSocket::BindMode(QAbstractSocket::DontShareAddress),
                                               QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint}) {
    QUdpSocket intruder;
    EXPECT_FALSE(intruder.bind(QHostAddress::LocalHost, port, mode));
    QUdpSocket wildcard;
    EXPECT_FALSE(wildcard.bind(QHostAddress::AnyIPv4, port, mode));
  }
}

TEST_F(OscServiceTest, ListeningLineAndStop) {
  ASSERT_TRUE(service.start("127.0.0.1", port, "127.0.0.1", 9001));
  EXPECT_EQ(debug.lines().last(),
            QStringLiteral("OSC: Listening on 127.0.0.1:%1 → sending to 127.0.0.1:9001").arg(port));
  EXPECT_EQ(service.sendIp(), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(service.sendPort(), 9001);
  service.stop();
  EXPECT_FALSE(service.isRunning());
  peer.send(oscMessage("/tovan/all/power/on"), port);
  // A fixed wait, because settle() would fail here: no server is left to acknowledge a marker.
  QTest::qWait(30);
  EXPECT_TRUE(calls.empty());
  ASSERT_TRUE(service.start("127.0.0.1", port, "127.0.0.1", peer.port()));
  deliver(oscMessage("/tovan/all/power/on"));
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(OscServiceTest, ListeningLineNamesTheBindAddress) {
  const struct {
    const char* device;
    const char* shown;
  } cases[] = {{"", "0.0.0.0"}, {"127.0.0.1", "127.0.0.1"}, {"::1", "::1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    if (QString::fromLatin1(c.device).contains(u':')) {
      QUdpSocket v6;
      if (!v6.bind(QHostAddress::LocalHostIPv6, 0)) continue;  // no IPv6 loopback here
    }
    debug.clear();
    // The target is an IPv6 address even where the device is IPv4: start() accepts the mix, and
    // nothing is sent in this test.
    ASSERT_TRUE(service.start(c.device, port, "::1", 9001));
    EXPECT_EQ(
        debug.lines(),
        QStringList{
            QStringLiteral("OSC: Listening on %1:%2 → sending to ::1:9001").arg(QLatin1String(c.shown)).arg(port)});
  }
}

TEST_F(OscServiceTest, EveryQueuedDatagramIsHandled) {
  // Queued while the event loop is not running, so one read event finds them all waiting.
  for (int i = 0; i < 100; ++i) peer.send(oscMessage("/tovan/all/custom/s" + QByteArray::number(i)), port);
  settle();
  EXPECT_EQ(debug.linesStartingWith("OSC: Unknown custom command slug: s").size(), 100);
}

TEST_F(OscServiceTest, DebugLinesEscapeControlCharactersOfTheAddress) {
  // A control character is written as a backslash, an x and two hex digits, so a newline (10)
  // becomes \x0a. With a raw carriage return, the second address could pass for a listening line
  // of its own.
  deliver(oscMessage("/tovan/all/po\nwer\x1b[2J"));
  deliver(oscMessage("/x\rOSC: Listening on 10.0.0.1:1"));
  deliver(oscMessage("/tovan/group/st\tage"));
  const QStringList expected{
      "OSC: Unknown command path: po\\x0awer\\x1b[2J",
      "OSC: Unrecognized address: /x\\x0dOSC: Listening on 10.0.0.1:1",
      "OSC: Missing command after group name: /tovan/group/st\\x09age",
  };
  EXPECT_EQ(lines().mid(1), expected);
}

TEST_F(OscServiceTest, DebounceUsesTheMonotonicClockAndForgetsOldAddresses) {
  deliver(oscMessage("/tovan/all/power/on"));
  // The wall clock jumps back an hour (a time-zone or NTP correction); 60 ms really passed.
  clock->set(clock->now().addSecs(-3600));
  clock->advanceMonotonicUs(60'000);
  deliver(oscMessage("/tovan/all/power/on"));
  EXPECT_EQ(calls.size(), 2u);

  for (int i = 0; i < 100; ++i) peer.send(oscMessage("/tovan/all/custom/x" + QByteArray::number(i)), port);
  settle();
  // Addresses with an unknown slug get an entry as well, so the table grows with each new address
  // until old ones are removed.
  EXPECT_GE(service.debounceEntries(), 100);
  // After 50 ms the earlier entries count as expired, and handling the next datagrams clears them
  // out.
  clock->advanceMonotonicUs(50'000);
  deliver(oscMessage("/tovan/all/power/off"));
  EXPECT_LE(service.debounceEntries(), 2);  // the last one and the marker
}

TEST_F(OscServiceTest, AFailedCommandIsWrittenToTheDebugOutput) {
  commandError = QStringLiteral("workspace is gone");
  deliver(oscMessage("/tovan/all/power/on"));
  EXPECT_TRUE(debug.waitForLine("OSC command error: workspace is gone"));
}

// Commands that run until the test lets each one end, so that a flood can be held in flight.
class OscCommandBoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service.onCommand = [this](QString cmd, std::optional<QString>, bool) -> QCoro::Task<std::optional<QString>> {
      started.push_back(cmd);
      // A timer far in the future that finish() moves to now.
      auto gate = std::make_unique<QTimer>();
      // Single shot, so a fired timer becomes inactive, which finish() takes as the sign that the
      // command has ended.
      gate->setSingleShot(true);
      gate->start(std::chrono::hours(1));
      gates.push_back(std::move(gate));
      // The raw pointer stays good when gates grows: the vector then moves its unique_ptrs, but
      // not the timers they own.
      return [](QTimer* gate) -> QCoro::Task<std::optional<QString>> {
        co_await qCoro(gate).waitForTimeout();
        co_return std::nullopt;
      }(gates.back().get());
    };
    port = test::freeUdpPort();
    ASSERT_TRUE(service.start("127.0.0.1", port, "127.0.0.1", peer.port()));
  }
  void TearDown() override {
    // The size is read anew on every pass, because ending a command can start a waiting one, which
    // appends another gate. Gates that already fired are passed over by finish().
    for (size_t i = 0; i < gates.size(); ++i) finish(i);
  }

  void deliver(const QByteArray& path) {
    clock->advanceMs(100);
    peer.send(oscMessage("/tovan/all/" + path), port);
    const QByteArray marker = "/marker/" + QByteArray::number(++markers);
    peer.send(oscMessage(marker), port);
    ASSERT_TRUE(debug.waitForLine("OSC: Unrecognized address: " + QString::fromLatin1(marker)));
  }
  void finish(size_t i) {
    // Points to the timer itself, as a reference into gates would dangle if a waiting command
    // started during the wait below and the vector reallocated.
    QTimer* gate = gates[i].get();
    if (!gate->isActive()) return;
    bool fired = false;
    QObject::connect(gate, &QTimer::timeout, gate, [&fired] { fired = true; });
    gate->start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired; }, 5000));
    QCoreApplication::processEvents();
  }
  QStringList dropped() const {
    QStringList out;
    for (const QString& l : debug.linesStartingWith("OSC: Too many commands waiting, dropped the oldest: "))
      out << l.section(u' ', -1);
    return out;
  }

  test::DebugOutputCapture debug;
  std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
  // Two may run and three may wait, so the sixth unfinished command is the first that costs a
  // waiting one its place.
  OscService service{OscServiceSettings{.clock = clock, .maxCommandsRunning = 2, .maxCommandsWaiting = 3}};
  test::OscTestPeer peer;
  quint16 port = 0;
  int markers = 0;
  QStringList started;
  std::vector<std::unique_ptr<QTimer>> gates;
};

TEST_F(OscCommandBoundTest, AFloodRunsAFewWaitsInAShortQueueAndDropsTheOldestWaiting) {
  for (const char* path :
       {"power/on", "power/off", "shutter/open", "shutter/close", "osd/on", "osd/off", "input/hdmi1"})
    deliver(path);
  // PON and POF take the two slots and the next three wait. Then osd/off pushes out shutter/open,
  // and input/hdmi1 pushes out shutter/close.
  EXPECT_EQ(started, (QStringList{"PON", "POF"})) << "two run";
  EXPECT_EQ(service.commandsRunning(), 2);
  EXPECT_EQ(service.commandsWaiting(), 3);
  EXPECT_EQ(dropped(), (QStringList{"/tovan/all/shutter/open", "/tovan/all/shutter/close"}));

  // Each end lets the oldest waiting one start, in arrival order.
  finish(0);
  EXPECT_EQ(started, (QStringList{"PON", "POF", "OOS:1"}));
  finish(1);
  finish(2);
  EXPECT_EQ(started, (QStringList{"PON", "POF", "OOS:1", "OOS:0", "IIS:HD1"}));
  EXPECT_EQ(service.commandsWaiting(), 0);
  for (size_t i = 3; i < gates.size(); ++i) finish(i);
  EXPECT_EQ(service.commandsRunning(), 0);

  // With the flood over, a new command starts at once.
  deliver("power/on");
  EXPECT_EQ(started.last(), QStringLiteral("PON"));
  EXPECT_EQ(service.commandsRunning(), 1);
}

TEST_F(OscCommandBoundTest, CommandsThatEndAtOnceNeverWait) {
  service.onCommand = [this](QString cmd, std::optional<QString>, bool) -> QCoro::Task<std::optional<QString>> {
    started.push_back(cmd);
    return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
  };
  // 20 is more than the 2 + 3 places, so nothing is dropped only because finished commands give up
  // their slots.
  for (int i = 0; i < 20; ++i) deliver("power/on");
  EXPECT_EQ(started.size(), 20);
  EXPECT_TRUE(dropped().isEmpty());
  EXPECT_EQ(service.commandsRunning(), 0);
}

TEST_F(OscCommandBoundTest, AStopForgetsTheWaitingAndCommandsStillRunningEndSafely) {
  for (const char* path : {"power/on", "power/off", "shutter/open", "shutter/close"}) deliver(path);
  ASSERT_EQ(service.commandsWaiting(), 2);
  service.stop();
  EXPECT_EQ(service.commandsWaiting(), 0);
  // PON ends and frees a slot, but stop() has emptied the queue, so shutter/open must not follow.
  finish(0);
  EXPECT_EQ(started.size(), 2) << "nothing of the stopped server starts";
  ASSERT_TRUE(service.start("127.0.0.1", port, "127.0.0.1", peer.port()));
  // POF from before the stop is still running and still counts against the limit of two, so this
  // command takes the last slot and the next one has to wait.
  deliver("osd/on");
  EXPECT_EQ(started.last(), QStringLiteral("OOS:1")) << "one still running, one slot free";
  deliver("osd/off");
  EXPECT_EQ(service.commandsWaiting(), 1);
  finish(1);
  EXPECT_EQ(started.last(), QStringLiteral("OOS:0"));

  // A service destroyed while its commands run: they end without it.
  auto gone = std::make_unique<OscService>(OscServiceSettings{.clock = clock, .maxCommandsRunning = 1});
  gone->onCommand = service.onCommand;
  const quint16 otherPort = test::freeUdpPort();
  ASSERT_TRUE(gone->start("127.0.0.1", otherPort, "127.0.0.1", peer.port()));
  peer.send(oscMessage("/tovan/all/power/on"), otherPort);
  peer.send(oscMessage("/tovan/all/power/off"), otherPort);
  ASSERT_TRUE(QTest::qWaitFor([&] { return gone->commandsWaiting() == 1; }, 5000));
  // Taken before the reset, this is the gate of the one running command, whose end must not touch
  // the destroyed service.
  const size_t last = gates.size() - 1;
  gone.reset();
  finish(last);
}

}  // namespace
}  // namespace halvex
