/*
 * Turns MAC address texts into wake packets and checks which destinations receive them. Address
 * parsing and packet layout are compared by value, while sends go through real UDP sockets on
 * loopback addresses and are collected by receivers whose handlers run when the Qt event loop
 * turns. A receiver must be bound before the service is built, because the service is given the
 * port that the system picked for it. One test runs the external wakeonlan program as a reference
 * for the bytes sent.
 */
#include "core/services/wol_service.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QProcess>
#include <QTest>
#include <QUdpSocket>

namespace halvex {
namespace {

// What counts is that twelve hex digits remain once other characters are dropped: the stray "Z"
// and "G" vanish, but "00:1A:2B:3C:4D:5" leaves 11 digits, the form with an extra "F" leaves 13
// and "not a mac" leaves 3 (a, a, c), so these are refused.
TEST(WolService, NormalisesEveryCommonSpelling) {
  const QString expected = "00:1A:2B:3C:4D:5E";
  for (const char* text : {"00-1a-2b-3c-4d-5e", "001a.2b3c.4d5e", "00 1A 2B 3C 4D 5E", "00:1a:2b:3c:4d:5e",
                           "001A2B3C4D5E", "00:1A:2B:3C:4D:5EZ", "G001A2B3C4D5E"})
    EXPECT_EQ(WolService::normalizeMac(text), expected) << text;
  for (const char* text : {"", "00:1A:2B:3C:4D:5", "00:1A:2B:3C:4D:5E:F", "not a mac"}) {
    EXPECT_EQ(WolService::normalizeMac(text), std::nullopt) << text;
    EXPECT_FALSE(WolService::isValidMac(text)) << text;
  }
}

// The size is 6 + 16 * 6 = 102 bytes; copy i of the address starts at 6 + 6 * i, so the last one
// starts at byte 96.
TEST(WolService, MagicPacketIsSixFfThenTheAddressSixteenTimes) {
  const QByteArray packet = WolService::buildMagicPacket("00:11:22:33:44:55");
  ASSERT_EQ(packet.size(), WolService::packetSize);
  EXPECT_EQ(packet.left(6), QByteArray(6, '\xFF'));
  // The length is given explicitly because the address begins with a zero byte, at which a plain C
  // string would end.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(packet.mid(6 + 6 * i, 6), QByteArray("\x00\x11\x22\x33\x44\x55", 6)) << i;
}

// Collects datagrams with their arrival times. The handler captures `this` and runs only while
// events are processed, so a test has to wait through QTest or QCoro before it looks at the lists.
struct Receiver {
  QUdpSocket socket;
  QList<QByteArray> datagrams;
  QList<qint64> arrivalsMs;
  QElapsedTimer clock;

  Receiver() {
    // Port 0 lets the system choose a free port, which port() then reports.
    EXPECT_TRUE(socket.bind(QHostAddress::LocalHost, 0));
    clock.start();
    QObject::connect(&socket, &QUdpSocket::readyRead, &socket, [this] {
      // One readyRead can stand for several datagrams, and the signal does not come again while
      // one is left unread, so the handler drains the socket.
      while (socket.hasPendingDatagrams()) {
        datagrams.append(socket.receiveDatagram().data());
        arrivalsMs.append(clock.elapsed());
      }
    });
  }
  quint16 port() const { return socket.localPort(); }
};

TEST(WolService, SendsTwiceTheBytesThatWakeonlanSends) {
  Receiver rx;
  const int delayMs = 40;
  WolService wol(
      {.destination = QHostAddress::LocalHost, .port = rx.port(), .repeatDelayMs = delayMs, .interfaceRoutes = {}});
  EXPECT_TRUE(QCoro::waitFor(wol.wakeOnLan("00-11-22-aa-bb-cc")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return rx.datagrams.size() >= 2; }, 2000));
  // Allows 36 ms instead of the full 40, since timers and arrival stamps are not exact to the
  // millisecond.
  EXPECT_GE(rx.arrivalsMs[1] - rx.arrivalsMs[0], delayMs * 9 / 10) << "the second send waits the interval";

  QProcess reference;
  reference.start("wakeonlan", {"-i", "127.0.0.1", "-p", QString::number(rx.port()), "00:11:22:AA:BB:CC"});
  // This blocks without running the event loop; the program's datagram waits in the socket until
  // the next qWaitFor.
  ASSERT_TRUE(reference.waitForFinished(5000)) << "needs the wakeonlan program";
  ASSERT_EQ(reference.exitCode(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return rx.datagrams.size() >= 3; }, 2000));
  EXPECT_EQ(rx.datagrams.size(), 3);
  // Both packets of the service had arrived before the program was started, so entries 0 and 1 are
  // the service's and entry 2 is the reference.
  EXPECT_EQ(rx.datagrams[0], rx.datagrams[2]);
  EXPECT_EQ(rx.datagrams[1], rx.datagrams[2]);
  EXPECT_EQ(rx.datagrams[0].size(), WolService::packetSize);
}

TEST(WolService, InvalidAddressFailsAtOnceAndSendsNothing) {
  Receiver rx;
  WolService wol(
      {.destination = QHostAddress::LocalHost, .port = rx.port(), .repeatDelayMs = 1, .interfaceRoutes = {}});
  auto task = wol.wakeOnLan("00:11:22:33:44");
  // Ten digits are refused before anything is awaited, so the task is finished without a turn of
  // the event loop.
  ASSERT_TRUE(task.isReady()) << "no socket, no timer";
  EXPECT_FALSE(QCoro::waitFor(task));
  // Much longer than the repeat delay of 1 ms, so a second packet would have arrived as well.
  QTest::qWait(20);
  EXPECT_TRUE(rx.datagrams.isEmpty());
}

// An IPv4 socket cannot reach an IPv6 destination: a send there fails, as the limited
// broadcast does on a network without a default route.
const QHostAddress kUnreachable = QHostAddress::LocalHostIPv6;

// Index 0 stands for no particular interface, as valid interface indexes are positive.
Ipv4BroadcastRoute loopbackRoute(const char* address, int interfaceIndex = 0) {
  return {QStringLiteral("lo"), interfaceIndex, QHostAddress(QString::fromLatin1(address))};
}

// Receivers on three loopback addresses at one port, standing for the limited broadcast and
// two interfaces' broadcasts.
struct ThreeReceivers {
  QUdpSocket sockets[3];
  QList<QByteArray> datagrams[3];
  quint16 port = 0;

  ThreeReceivers() {
    const char* addresses[] = {"127.0.0.1", "127.0.0.2", "127.0.0.3"};
    for (int i = 0; i < 3; ++i) {
      // The first bind uses port 0 and gets a free port; the next two ask for that same port,
      // which works because their addresses differ.
      EXPECT_TRUE(sockets[i].bind(QHostAddress(QString::fromLatin1(addresses[i])), port)) << addresses[i];
      port = sockets[i].localPort();
      QObject::connect(&sockets[i], &QUdpSocket::readyRead, &sockets[i], [this, i] {
        while (sockets[i].hasPendingDatagrams()) datagrams[i].append(sockets[i].receiveDatagram().data());
      });
    }
  }
  // Waits before counting, so that a surplus packet shows up in the numbers too.
  QList<qsizetype> counts(int settleMs = 50) {
    QTest::qWait(settleMs);
    return {datagrams[0].size(), datagrams[1].size(), datagrams[2].size()};
  }
};

TEST(WolService, SendsToTheLimitedBroadcastAndToEveryInterfacesBroadcast) {
  ThreeReceivers rx;
  const int lo = QNetworkInterface::interfaceIndexFromName(QStringLiteral("lo"));
  ASSERT_GT(lo, 0);
  int listed = 0;
  WolService wol(
      {.destination = QHostAddress::LocalHost,
       .port = rx.port,
       .repeatDelayMs = 1,
       // The second one leaves by the interface's index, as a route without a
       // broadcast address of its own does; a duplicate goes out once.
       .interfaceRoutes = [&] {
         ++listed;
         return QList{loopbackRoute("127.0.0.2"), loopbackRoute("127.0.0.3", lo), loopbackRoute("127.0.0.2")};
       }});
  EXPECT_TRUE(QCoro::waitFor(wol.wakeOnLan("00:11:22:33:44:55")));
  EXPECT_EQ(rx.counts(), (QList<qsizetype>{2, 2, 2}));
  EXPECT_EQ(listed, 1) << "the interfaces are read once per wake";
  for (const auto& list : rx.datagrams)
    for (const QByteArray& d : list) EXPECT_EQ(d, WolService::buildMagicPacket("00:11:22:33:44:55"));
}

TEST(WolService, AWakeFailsOnlyWhenNoDestinationTookThePacket) {
  const struct {
    const char* name;
    bool limitedReachable;
    QList<Ipv4BroadcastRoute> routes;
    bool expected;
    QList<qsizetype> counts;
  } cases[] = {
      {"no gateway: the limited broadcast fails, an interface's broadcast goes out",
       false,
       {Ipv4BroadcastRoute{"eth9", 0, kUnreachable}, loopbackRoute("127.0.0.3")},
       true,
       {0, 0, 2}},
      {"only the limited broadcast goes out", true, {Ipv4BroadcastRoute{"eth9", 0, kUnreachable}}, true, {2, 0, 0}},
      {"nothing goes out", false, {Ipv4BroadcastRoute{"eth9", 0, kUnreachable}}, false, {0, 0, 0}},
      {"no interface and no limited broadcast", false, {}, false, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ThreeReceivers rx;
    const QList<Ipv4BroadcastRoute> routes = c.routes;
    WolService wol({.destination = c.limitedReachable ? QHostAddress(QHostAddress::LocalHost) : kUnreachable,
                    .port = rx.port,
                    .repeatDelayMs = 1,
                    .interfaceRoutes = [routes] { return routes; }});
    EXPECT_EQ(QCoro::waitFor(wol.wakeOnLan("00:11:22:33:44:55")), c.expected);
    EXPECT_EQ(rx.counts(), c.counts);
  }
}

TEST(WolService, TheSystemRoutesAreUpNonLoopbackIpv4Interfaces) {
  // Read only: nothing is sent.
  const QList<Ipv4BroadcastRoute> routes = systemIpv4BroadcastRoutes();
  // Checks whatever the machine has; a host without such an interface gives an empty list, which
  // is valid.
  for (const Ipv4BroadcastRoute& r : routes) {
    SCOPED_TRACE(r.interfaceName.toStdString());
    const QNetworkInterface itf = QNetworkInterface::interfaceFromIndex(r.interfaceIndex);
    // Stops here for an unknown index, since the flags of an invalid interface say nothing.
    ASSERT_TRUE(itf.isValid());
    EXPECT_TRUE(itf.flags().testFlag(QNetworkInterface::IsUp));
    EXPECT_FALSE(itf.flags().testFlag(QNetworkInterface::IsLoopBack));
    EXPECT_EQ(r.broadcast.protocol(), QAbstractSocket::IPv4Protocol);
    EXPECT_FALSE(r.broadcast.isLoopback());
  }
}

TEST(WolService, DefaultsToTheLimitedBroadcastOnPort9) {
  const WolSettings defaults;
  EXPECT_EQ(defaults.destination, QHostAddress("255.255.255.255"));
  EXPECT_EQ(defaults.port, 9);
  EXPECT_EQ(defaults.repeatDelayMs, 100);
  // The default function is set, unlike in the tests above that pass an empty one to keep packets
  // on loopback.
  EXPECT_TRUE(static_cast<bool>(defaults.interfaceRoutes)) << "and every interface's broadcast";
}

}  // namespace
}  // namespace halvex
