#include "core/services/panasonic_protocol_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <stop_token>
#include <utility>
#include <vector>

#include "support/fake_projector.h"
#include "support/loopback_hosts.h"
#include "support/minimal_client.h"

namespace halvex {

// Google Test finds PrintTo by argument-dependent lookup, so it stands in halvex itself; inside
// the unnamed namespace below it would not be found and failures would print raw bytes.
void PrintTo(const ExchangeResult& r, std::ostream* os) {
  *os << '(' << r.reply.toStdString() << ", " << (r.protectedMode ? "protected" : "unprotected") << ')';
}

namespace {

using test::FakeProjector;
using Fault = FakeProjector::Fault;

const QString kLogin = QStringLiteral("admin");
const QString kPassword = QStringLiteral("panasonic");

// Long enough for a sanitizer build, short enough that a wait that should not happen shows.
constexpr ProtocolTimeouts kTimeouts{2000, 2000, 2000, 2000};
// For the cases that must run into a time-out.
constexpr ProtocolTimeouts kShort{300, 150, 150, 300};

// waitFor spins an event loop until the task ends. That loop also serves the fakes living in this
// thread, so a client and its peer can talk without a second thread.
template <typename T>
T run(QCoro::Task<T>&& task) {
  return QCoro::waitFor(std::move(task));
}

// The record of a connection is complete once the client has gone.
void waitUntilClosed(const FakeProjector& projector) {
  // ASSERT_TRUE needs a void function and leaves only this helper: after a failed wait the calling
  // test carries on.
  ASSERT_TRUE(QTest::qWaitFor([&] { return projector.openConnections() == 0; }, 3000));
}

ExchangeResult exchange(const FakeProjector& projector, const QString& command, ProtocolTimeouts timeouts = kTimeouts,
                        const QString& login = kLogin, const QString& password = kPassword) {
  const PanasonicProtocolService service(timeouts);
  return run(service.sendSingleCommandEx(projector.ip(), projector.port(), login, password, command));
}

TEST(PanasonicProtocolService, ProtectedExchangeSendsDigestOfTokenAsReceived) {
  FakeProjector projector;
  ASSERT_TRUE(projector.start());

  EXPECT_EQ(exchange(projector, "PON"), (ExchangeResult{"PON", true}));
  waitUntilClosed(projector);

  ASSERT_EQ(projector.tokens().size(), 1);
  const QString token = projector.tokens().first();
  // With a token in one case only, a client that changed its case before hashing would still
  // produce the right digest and pass unnoticed.
  EXPECT_NE(token, token.toLower()) << "the fake greets with a mixed-case token";
  EXPECT_NE(token, token.toUpper());
  EXPECT_EQ(projector.lastReceived(), FakeProjector::loginPrefix(kLogin, kPassword, token) + "PON\r");
}

TEST(PanasonicProtocolService, ExactBytesOnTheWire) {
  struct Case {
    const char* name;
    QByteArray greeting;
    QByteArray expectedSent;
    bool protectedMode;
    QString login = kLogin;
    QString password = kPassword;
  };
  const Case cases[] = {
      // md5("admin:panasonic:aB3dE5f7"), case of the token kept.
      {"protected", "NTCONTROL 1 aB3dE5f7\r", "02667068f8fa8a402abddcdd23ec065b00QPW\r", true},
      {"unprotected", "NTCONTROL 0\r", "00QPW\r", false},
      {"protected, short token", "NTCONTROL 1 aB3dE\r", "00QPW\r", true},
      {"no blank after the 1", "NTCONTROL 1\r", "00QPW\r", false},
      {"longer token: its first eight", "NTCONTROL 1 aB3dE5f7ff\r", "02667068f8fa8a402abddcdd23ec065b00QPW\r", true},
      {"two blanks before the token", "NTCONTROL 1  aB3dE5f7\r", "00QPW\r", true},
      // The token pattern allows any white space, but only " 1 " announces protected mode.
      {"tabs: unprotected", "NTCONTROL\t1\taB3dE5f7\r", "00QPW\r", false},
      // md5 over the UTF-8 bytes of "管理员:pässwörd:aB3dE5f7".
      {"UTF-8 credentials", "NTCONTROL 1 aB3dE5f7\r", "5e6b8f12c52352da780ff4e58d67fa5000QPW\r", true,
       QStringLiteral("管理员"), QStringLiteral("pässwörd")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProjector projector({.login = c.login, .password = c.password});
    projector.setGreeting(c.greeting);
    projector.setRawReply("QPW", "00001\r");
    ASSERT_TRUE(projector.start());

    EXPECT_EQ(exchange(projector, "QPW", kTimeouts, c.login, c.password), (ExchangeResult{"001", c.protectedMode}));
    waitUntilClosed(projector);
    EXPECT_EQ(projector.lastReceived(), c.expectedSent);
  }
}

// A wrong password shows up as the reply ERRA with the protected flag set. sendCommand reduces
// that to false, while the probe keeps it apart from an offline host.
TEST(PanasonicProtocolService, RefusedCredentials) {
  FakeProjector projector;
  ASSERT_TRUE(projector.start());
  const PanasonicProtocolService service(kTimeouts);

  EXPECT_EQ(exchange(projector, "QID", kTimeouts, kLogin, "wrong"), (ExchangeResult{"ERRA", true}));
  EXPECT_FALSE(run(service.sendCommand(projector.ip(), projector.port(), kLogin, "wrong", "PON")));
  EXPECT_EQ(run(service.probeProjector(projector.ip(), projector.port(), kLogin, "wrong")), ProbeResult::unauthorized);
}

TEST(PanasonicProtocolService, ForeignGreetingSendsNothing) {
  FakeProjector projector({.fault = Fault::foreignGreeting});
  ASSERT_TRUE(projector.start());
  const PanasonicProtocolService service(kTimeouts);

  EXPECT_EQ(exchange(projector, "PON"), (ExchangeResult{"Error: Invalid Handshake", false}));
  EXPECT_EQ(run(service.sendRawCommand(projector.ip(), projector.port(), kLogin, kPassword, "QID")), std::nullopt);
  EXPECT_FALSE(run(service.sendCommand(projector.ip(), projector.port(), kLogin, kPassword, "PON")));
  waitUntilClosed(projector);

  // The record has one entry per connection, so three empty entries show that all three calls
  // connected and none sent a byte.
  EXPECT_EQ(projector.received(), QList<QByteArray>(3, QByteArray()));
}

TEST(PanasonicProtocolService, CheckConnectionSendsNothing) {
  FakeProjector projector;
  ASSERT_TRUE(projector.start());
  const PanasonicProtocolService service(kTimeouts);

  EXPECT_TRUE(run(service.checkConnection(projector.ip(), projector.port())));
  // The check may be over before the fake has even taken the connection.
  ASSERT_TRUE(QTest::qWaitFor([&] { return projector.connectionCount() == 1; }, 3000));
  waitUntilClosed(projector);
  EXPECT_EQ(projector.received(), QList<QByteArray>{QByteArray()});
  EXPECT_FALSE(run(service.checkConnection("127.0.0.1", test::closedLoopbackPort())));
}

TEST(PanasonicProtocolService, RefusedPortAnswersAtOnce) {
  // With time-outs this long a client that waits for them would stand out clearly.
  const PanasonicProtocolService service({30000, 30000, 30000, 30000});
  const int port = test::closedLoopbackPort();
  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_EQ(run(service.sendSingleCommandEx("127.0.0.1", port, kLogin, kPassword, "QID")),
            (ExchangeResult{"Timeout", false}));
  EXPECT_FALSE(run(service.checkConnection("127.0.0.1", port)));
  EXPECT_LT(elapsed.elapsed(), 5000);
}

// Each wait uses its own time-out: with the one under test short and the others long, a host
// that never completes the connection gives up within the short one.
TEST(PanasonicProtocolService, ConnectionTimeOutsOnAHostThatNeverAnswers) {
  test::SilentLoopbackHosts silent(QStringLiteral("127.0.0.40"));
  ASSERT_TRUE(silent.ok());
  const quint16 port = silent.port();
  constexpr int kLong = 30000;
  QElapsedTimer elapsed;

  elapsed.start();
  const PanasonicProtocolService shortConnect({150, kLong, kLong, kLong});
  EXPECT_EQ(run(shortConnect.sendSingleCommandEx("127.0.0.40", port, kLogin, kPassword, "QID")),
            (ExchangeResult{"Timeout", false}));
  EXPECT_GE(elapsed.elapsed(), 150);
  EXPECT_LT(elapsed.elapsed(), 5000);

  elapsed.restart();
  const PanasonicProtocolService shortCheck({kLong, kLong, kLong, 150});
  EXPECT_FALSE(run(shortCheck.checkConnection("127.0.0.40", port)));
  EXPECT_GE(elapsed.elapsed(), 150);
  EXPECT_LT(elapsed.elapsed(), 5000);
}

// A line ends at the CR. It is trimmed first and loses a leading "00" afterwards, but only if
// something follows: "  00001 \t" becomes "00001" and then "001", while "00" stays. After a CRLF
// greeting the LF is still in front of the reply, and the trimming removes it.
TEST(PanasonicProtocolService, Framing) {
  struct Case {
    const char* name;
    Fault fault;
    QByteArray greeting;  // empty: the fake's own
    QByteArray rawReply;  // empty: the fake's default for QID
    ExchangeResult expected;
  };
  const Case cases[] = {
      {"greeting in two chunks", Fault::splitGreeting, {}, {}, {"PT-RZ120", true}},
      {"greeting and reply in one chunk", Fault::greetingWithReply, {}, {}, {"PT-RZ120", true}},
      {"CRLF greeting: the LF is trimmed off the reply",
       Fault::none,
       "NTCONTROL 0\r\n",
       "00PT-RZ120\r",
       {"PT-RZ120", false}},
      {"CRLF reply", Fault::none, {}, "00PT-RZ120\r\n", {"PT-RZ120", true}},
      {"00001 becomes 001", Fault::none, {}, "00001\r", {"001", true}},
      {"00 stays 00", Fault::none, {}, "00\r", {"00", true}},
      {"blanks trimmed before the 00 goes", Fault::none, {}, "  00001 \t\r", {"001", true}},
      {"only the first line counts", Fault::none, {}, "00ONE\rTWO\r", {"ONE", true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProjector projector({.fault = c.fault});
    // An empty field must not be passed on, or it would replace the fake's own greeting or reply
    // with nothing.
    if (!c.greeting.isEmpty()) projector.setGreeting(c.greeting);
    if (!c.rawReply.isEmpty()) projector.setRawReply("QID", c.rawReply);
    ASSERT_TRUE(projector.start());
    EXPECT_EQ(exchange(projector, "QID"), c.expected);
  }
}

// Whatever breaks the exchange, the result is the same. The flag is false even for a peer that
// falls silent after the command, although its protected greeting had already been read.
TEST(PanasonicProtocolService, DeadOrBrokenPeersGiveTimeout) {
  struct Case {
    const char* name;
    Fault fault;
    QByteArray greeting;
  };
  const Case cases[] = {
      {"silent after accept", Fault::silentAfterAccept, {}},
      {"closes without a line", Fault::closeWithoutLine, {}},
      {"silent after the command", Fault::silentAfterCommand, {}},
      {"reply without CR", Fault::lineWithoutCr, {}},
      {"reply with a byte above 127", Fault::byteAbove127, {}},
      {"greeting with a byte above 127", Fault::none, "NTCONTROL 0\xE9\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProjector projector({.fault = c.fault});
    if (!c.greeting.isEmpty()) projector.setGreeting(c.greeting);
    ASSERT_TRUE(projector.start());
    EXPECT_EQ(exchange(projector, "QID", kShort), (ExchangeResult{"Timeout", false}));
  }

  // The greeting and the reply each wait their own time: only the one that is due is short.
  constexpr int kLong = 30000;
  const std::pair<Fault, ProtocolTimeouts> silences[] = {
      {Fault::silentAfterAccept, {kLong, 150, kLong, kLong}},
      {Fault::silentAfterCommand, {kLong, kLong, 150, kLong}},
  };
  // Had the wrong wait been applied, the exchange would last 30000 ms; had none been applied, it
  // would end before 150 ms.
  for (const auto& [fault, timeouts] : silences) {
    FakeProjector projector({.fault = fault});
    ASSERT_TRUE(projector.start());
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(exchange(projector, "QID", timeouts), (ExchangeResult{"Timeout", false}));
    EXPECT_GE(elapsed.elapsed(), 150);
    EXPECT_LT(elapsed.elapsed(), 5000);
  }
}

// The peer keeps sending without ever ending a line, so a limit on the buffered bytes has to end
// the exchange. The reply wait is 60000 ms, which makes a finish below 30000 ms proof of that
// limit.
TEST(PanasonicProtocolService, StreamWithoutCrFailsOnTheBufferBound) {
  FakeProjector projector({.fault = Fault::streamWithoutCr});
  ASSERT_TRUE(projector.start());
  // The reply wait alone would take far longer than the test allows.
  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_EQ(exchange(projector, "QID", {2000, 2000, 60000, 2000}), (ExchangeResult{"Timeout", false}));
  EXPECT_LT(elapsed.elapsed(), 30000);
}

// A CR inside a command would put a second command on the wire: "PON\rPOF" reads as two lines.
// Control characters, 0x7F and anything beyond ASCII are therefore refused before connecting,
// which the connection count of 0 confirms.
TEST(PanasonicProtocolService, CommandsOutsidePrintableAsciiAreNeverSent) {
  const QString commands[] = {
      QStringLiteral("PON\rPOF"), QStringLiteral("PON\n"),   QStringLiteral("PON\r"),    QStringLiteral("Q\tID"),
      QStringLiteral("QID\x01"),  QStringLiteral("PON\x7F"), QStringLiteral("PO\u00C9"), QStringLiteral("P\u4E2D"),
  };
  FakeProjector projector;
  ASSERT_TRUE(projector.start());
  const PanasonicProtocolService service(kTimeouts);
  for (const QString& command : commands) {
    SCOPED_TRACE(command.toStdString());
    EXPECT_EQ(exchange(projector, command), (ExchangeResult{"Timeout", false}));
    EXPECT_FALSE(run(service.sendCommand(projector.ip(), projector.port(), kLogin, kPassword, command)));
  }
  EXPECT_EQ(projector.connectionCount(), 0);
}

TEST(PanasonicProtocolService, AddressesMustBeLiterals) {
  const PanasonicProtocolService service(kShort);
  for (const QString& ip : {QStringLiteral("localhost"), QStringLiteral(""), QStringLiteral("127.0.0.1; rm")}) {
    EXPECT_EQ(run(service.sendSingleCommandEx(ip, 1024, kLogin, kPassword, "QID")).reply, "Timeout");
    EXPECT_FALSE(run(service.checkConnection(ip, 1024)));
  }
  // Loose forms that a lenient parser reads as another host (127.0.0.1 or 127.0.0.8 here) reach
  // neither listener.
  FakeProjector one;
  ASSERT_TRUE(one.start());
  FakeProjector eight({.address = QHostAddress(QStringLiteral("127.0.0.8")), .port = static_cast<quint16>(one.port())});
  ASSERT_TRUE(eight.start());
  for (const QString& ip :
       {QStringLiteral("127.1"), QStringLiteral("127.0.1"), QStringLiteral("2130706433"), QStringLiteral("0x7f.0.0.1"),
        QStringLiteral("127.0.0.010"), QStringLiteral("127.0.0.08"), QStringLiteral(" 127.0.0.1"),
        QStringLiteral("127.0.0.1 "), QStringLiteral("::ffff:127.0.0.1")}) {
    SCOPED_TRACE(ip.toStdString());
    EXPECT_EQ(run(service.sendSingleCommandEx(ip, one.port(), kLogin, kPassword, "QID")).reply, "Timeout");
    EXPECT_FALSE(run(service.checkConnection(ip, one.port())));
  }
  EXPECT_EQ(one.connectionCount(), 0);
  EXPECT_EQ(eight.connectionCount(), 0);
  EXPECT_FALSE(run(service.checkConnection("127.0.0.1", 0)));
  EXPECT_FALSE(run(service.checkConnection("127.0.0.1", 70000)));
}

// Unprotected mode leaves the digest out, so the expected bytes are constant. Each query opens its
// own connection: eleven entries in the record, in query order, and a peak of 1 show that a query
// starts only after the previous connection has closed.
TEST(PanasonicProtocolService, TelemetryAsksElevenQueriesOneAfterAnother) {
  FakeProjector projector({.protectedMode = false});
  ASSERT_TRUE(projector.start());
  const PanasonicProtocolService service(kTimeouts);

  const auto telemetry = run(service.pollProjectorTelemetry(projector.ip(), projector.port(), kLogin, kPassword));
  ASSERT_TRUE(telemetry.has_value());
  const ProjectorTelemetry expected = {
      {"modelName", "PT-RZ120"},
      {"serialNumber", "SH1234567"},
      {"power", "001"},
      {"shutter", "0"},
      {"input", "HD1"},
      {"signal", "NSGS1=1080/60p"},
      {"runtime", "RTMS1=01234"},
      {"intakeTemp", "+025.0/077.0"},
      {"exhaustTemp", "+035.5/095.9"},
      {"acVoltage", "VMOI2=+00230"},
      {"errors", "ERRS2="},
  };
  EXPECT_EQ(*telemetry, expected);
  waitUntilClosed(projector);
  const QList<QByteArray> sent = {"00QID\r",   "00QSN\r",       "00QPW\r",       "00QSH\r",
                                  "00QIN\r",   "00QVX:NSGS1\r", "00QVX:RTMS1\r", "00QTM:0\r",
                                  "00QTM:1\r", "00QVX:VMOI2\r", "00QVX:ERRS2\r"};
  EXPECT_EQ(projector.received(), sent);
  EXPECT_EQ(projector.peakConnections(), 1);
}

// Once the model query has succeeded, a later failure does not end the poll. Its reply text,
// "ER401" or "Timeout", is stored under the key, so readers of the map must expect such texts
// among the values.
TEST(PanasonicProtocolService, TelemetryKeepsFailedLaterQueries) {
  FakeProjector projector;
  projector.setReply("QSN", "ER401");
  projector.setRawReply("QPW", "00001");  // no CR: times out
  ASSERT_TRUE(projector.start());
  const PanasonicProtocolService service(kShort);

  const auto telemetry = run(service.pollProjectorTelemetry(projector.ip(), projector.port(), kLogin, kPassword));
  ASSERT_TRUE(telemetry.has_value());
  EXPECT_EQ(telemetry->size(), 11);
  EXPECT_EQ(telemetry->value("serialNumber"), "ER401");
  EXPECT_EQ(telemetry->value("power"), "Timeout");
  EXPECT_EQ(telemetry->value("errors"), "ERRS2=");
}

// A model name alone is not enough for a result. The count of 11 shows that the remaining queries
// are still all asked before the poll gives up.
TEST(PanasonicProtocolService, TelemetryIsNoneWhenNoQueryAfterTheModelGivesAValue) {
  FakeProjector projector;
  for (const char* command :
       {"QSN", "QPW", "QSH", "QIN", "QVX:NSGS1", "QVX:RTMS1", "QTM:0", "QTM:1", "QVX:VMOI2", "QVX:ERRS2"})
    projector.setReply(command, "ER401");
  ASSERT_TRUE(projector.start());
  const PanasonicProtocolService service(kShort);
  EXPECT_EQ(run(service.pollProjectorTelemetry(projector.ip(), projector.port(), kLogin, kPassword)), std::nullopt);
  EXPECT_EQ(projector.totalExchanges(), 11);
  // The error report's own answer counts as a value.
  projector.setReply("QVX:ERRS2", "ERRS2=");
  EXPECT_TRUE(run(service.pollProjectorTelemetry(projector.ip(), projector.port(), kLogin, kPassword)).has_value());
}

// One table for every judge of a reply: the probe, the two send operations and the rule that
// stops the monitoring queries after "QID".
TEST(PanasonicProtocolService, OneClassificationTable) {
  struct Case {
    const char* name;
    Fault fault;
    bool protectedMode;
    QByteArray rawReply;
    ProbeResult probe;
    std::optional<QString> raw;
    bool telemetryStops;
  };
  const Case cases[] = {
      {"protected answer", Fault::none, true, "00PT-RZ120\r", ProbeResult::online, "PT-RZ120", false},
      {"unprotected answer", Fault::none, false, "00PT-RZ120\r", ProbeResult::unprotected, "PT-RZ120", false},
      {"ERRA", Fault::none, true, "ERRA\r", ProbeResult::unauthorized, std::nullopt, true},
      {"ER401", Fault::none, true, "ER401\r", ProbeResult::offline, std::nullopt, false},
      {"contains Error", Fault::none, true, "00Some Error\r", ProbeResult::offline, "Some Error", true},
      {"contains ERRA", Fault::none, true, "00XERRA\r", ProbeResult::online, "XERRA", true},
      {"empty", Fault::none, true, "\r", ProbeResult::offline, "", false},
      {"time-out", Fault::silentAfterCommand, true, {}, ProbeResult::offline, std::nullopt, true},
      {"foreign greeting", Fault::foreignGreeting, true, {}, ProbeResult::offline, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProjector projector({.protectedMode = c.protectedMode, .fault = c.fault});
    // The empty reply is written as "\r", so this test skips only the two fault cases, where the
    // fake never gets to answer QID.
    if (!c.rawReply.isEmpty()) projector.setRawReply("QID", c.rawReply);
    ASSERT_TRUE(projector.start());
    const PanasonicProtocolService service(kShort);
    const QString ip = projector.ip();
    const int port = projector.port();

    EXPECT_EQ(run(service.probeProjector(ip, port, kLogin, kPassword)), c.probe);
    EXPECT_EQ(run(service.sendRawCommand(ip, port, kLogin, kPassword, "QID")), c.raw);
    // Success means that a raw reply exists, even an empty one: nullopt and "" have to stay
    // distinct.
    EXPECT_EQ(run(service.sendCommand(ip, port, kLogin, kPassword, "QID")), c.raw.has_value());
    const auto telemetry = run(service.pollProjectorTelemetry(ip, port, kLogin, kPassword));
    EXPECT_EQ(!telemetry.has_value(), c.telemetryStops);
    // Of the four operations only the poll sends QSN, so its count shows whether the poll went
    // past QID.
    EXPECT_EQ(projector.exchangeCount("QSN"), c.telemetryStops ? 0 : 1);
  }
}

TEST(PanasonicProtocolService, ManyExchangesAtOnceShareNothing) {
  constexpr int kProjectors = 100;
  std::vector<std::unique_ptr<FakeProjector>> projectors;
  for (int i = 0; i < kProjectors; ++i) {
    FakeProjector::Options options{.address = QHostAddress(QStringLiteral("127.0.0.%1").arg(1 + i % 4)),
                                   .protectedMode = i % 2 == 0};
    projectors.push_back(std::make_unique<FakeProjector>(options));
    projectors.back()->setReply("QID", QStringLiteral("MODEL-%1").arg(i));
    ASSERT_TRUE(projectors.back()->start());
  }
  const PanasonicProtocolService service(kTimeouts);
  std::vector<QCoro::Task<ExchangeResult>> tasks;
  for (const auto& p : projectors)
    tasks.push_back(service.sendSingleCommandEx(p->ip(), p->port(), kLogin, kPassword, "QID"));
  for (int i = 0; i < kProjectors; ++i) {
    EXPECT_EQ(run(std::move(tasks[i])), (ExchangeResult{QStringLiteral("MODEL-%1").arg(i), i % 2 == 0}));
  }

  // And many at once against one projector: they overlap there.
  FakeProjector one;
  ASSERT_TRUE(one.start());
  std::vector<QCoro::Task<bool>> sends;
  for (int i = 0; i < 50; ++i) sends.push_back(service.sendCommand(one.ip(), one.port(), kLogin, kPassword, "PON"));
  for (auto& s : sends) EXPECT_TRUE(run(std::move(s)));
  EXPECT_EQ(one.exchangeCount("PON"), 50);
  EXPECT_GT(one.peakConnections(), 1);
}

// A fan-out starts each exchange inside the end of the one before, so the connection that
// just ended is torn down inside its own socket's signal; a stop may be asked for from there
// too. The sockets left to the loop are gone after its next turn.
TEST(PanasonicProtocolService, ExchangesStartedFromInsideTheEndOfAnother) {
  FakeProjector normal;
  FakeProjector ahead({.fault = Fault::greetingWithReply});
  FakeProjector closing({.fault = Fault::closeWithoutLine});
  FakeProjector silent({.fault = Fault::silentAfterAccept});
  for (FakeProjector* p : {&normal, &ahead, &closing, &silent}) ASSERT_TRUE(p->start());
  const QString loopback = QStringLiteral("127.0.0.1");
  const int refused = test::closedLoopbackPort();
  const PanasonicProtocolService service(kTimeouts);
  const QString qid = QStringLiteral("QID");

  auto chain = [&]() -> QCoro::Task<QStringList> {
    QStringList replies;
    for (int round = 0; round < 3; ++round) {
      for (const auto& [ip, port] : {std::pair{normal.ip(), normal.port()}, std::pair{ahead.ip(), ahead.port()},
                                     std::pair{loopback, refused}, std::pair{closing.ip(), closing.port()}}) {
        const ExchangeResult r = co_await service.sendSingleCommandEx(ip, port, kLogin, kPassword, qid);
        replies << r.reply;
      }
    }
    co_return replies;
  };
  const QStringList oneRound{QStringLiteral("PT-RZ120"), QStringLiteral("PT-RZ120"), QStringLiteral("Timeout"),
                             QStringLiteral("Timeout")};
  EXPECT_EQ(run(chain()), oneRound + oneRound + oneRound);

  std::stop_source stop;
  QElapsedTimer elapsed;
  elapsed.start();
  auto held = service.sendSingleCommandEx(silent.ip(), silent.port(), kLogin, kPassword, qid, stop.get_token());
  auto stopper = [&]() -> QCoro::Task<QString> {
    const ExchangeResult r = co_await service.sendSingleCommandEx(normal.ip(), normal.port(), kLogin, kPassword, qid);
    stop.request_stop();
    co_return r.reply;
  };
  EXPECT_EQ(run(stopper()), QStringLiteral("PT-RZ120"));
  EXPECT_EQ(run(std::move(held)), (ExchangeResult{"Timeout", false}));
  EXPECT_LT(elapsed.elapsed(), 1500);

  EXPECT_TRUE(
      QTest::qWaitFor([] { return QCoreApplication::instance()->findChildren<QTcpSocket*>().isEmpty(); }, 2000));
}

TEST(PanasonicProtocolService, PeerOnItsOwnThreadAndTheMinimalClientAgree) {
  test::FakeProjectorThread peer({.protectedMode = true});
  ASSERT_TRUE(peer.start());
  const QString ip = peer.projector().ip();
  const int port = peer.projector().port();

  EXPECT_EQ(run(PanasonicProtocolService(kTimeouts).sendSingleCommandEx(ip, port, kLogin, kPassword, "QID")),
            (ExchangeResult{"PT-RZ120", true}));
  EXPECT_EQ(test::minimalExchange(ip.toStdString(), port, "admin", "panasonic", "QID"), "PT-RZ120");
  EXPECT_EQ(test::minimalExchange(ip.toStdString(), port, "admin", "wrong", "QID"), "ERRA");
  EXPECT_EQ(peer.projector().exchangeCount("QID"), 2);
}

TEST(PanasonicProtocolService, ExchangesOutliveTheServiceInstance) {
  FakeProjector projector;
  ASSERT_TRUE(projector.start());
  auto service = std::make_unique<PanasonicProtocolService>(kTimeouts);
  auto poll = service->pollProjectorTelemetry(projector.ip(), projector.port(), kLogin, kPassword);
  auto send = service->sendCommand(projector.ip(), projector.port(), kLogin, kPassword, "PON");
  auto check = service->checkConnection(projector.ip(), projector.port());
  // The service goes while its tasks are still unfinished, so their coroutines must not reach back
  // into the instance for time-outs or anything else after their first suspension.
  service.reset();
  const auto telemetry = run(std::move(poll));
  ASSERT_TRUE(telemetry.has_value());
  EXPECT_EQ(telemetry->size(), 11);
  EXPECT_TRUE(run(std::move(send)));
  EXPECT_TRUE(run(std::move(check)));
}

TEST(PanasonicProtocolService, DigestNeverReachesTheLog) {
  // A message handler is a plain function pointer, so the lambda cannot capture a local list and
  // needs a static one. That list survives a repeated run of the test, hence the clear().
  static QStringList messages;
  messages.clear();
  const auto previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& message) { messages.append(message); });
  // The fixed token makes the digest known in advance: with the default credentials it is the
  // value used in the table of exact bytes.
  FakeProjector projector({.token = QStringLiteral("aB3dE5f7")});
  ASSERT_TRUE(projector.start());
  exchange(projector, "QID");
  exchange(projector, "QID", kTimeouts, kLogin, "wrong");
  // The earlier handler is put back before the check, so that the list no longer grows while it is
  // being read.
  qInstallMessageHandler(previous);
  for (const QString& m : messages) EXPECT_FALSE(m.contains("02667068f8fa8a402abddcdd23ec065b")) << m.toStdString();
}

}  // namespace
}  // namespace halvex
