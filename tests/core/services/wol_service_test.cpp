#include "core/services/wol_service.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTest>
#include <QUdpSocket>

namespace halvex {
namespace {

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

TEST(WolService, MagicPacketIsSixFfThenTheAddressSixteenTimes) {
  const QByteArray packet = WolService::_buildMagicPacket("00:11:22:33:44:55");
  ASSERT_EQ(packet.size(), WolService::packetSize);
  EXPECT_EQ(packet.left(6), QByteArray(6, '\xFF'));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(packet.mid(6 + 6 * i, 6), QByteArray("\x00\x11\x22\x33\x44\x55", 6)) << i;
}

struct Receiver {
  QUdpSocket socket;
  QList<QByteArray> datagrams;
  QList<qint64> arrivalsMs;
  QElapsedTimer clock;

  Receiver() {
    EXPECT_TRUE(socket.bind(QHostAddress::LocalHost, 0));
    clock.start();
    QObject::connect(&socket, &QUdpSocket::readyRead, &socket, [this] {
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
  WolService wol({.destination = QHostAddress::LocalHost, .port = rx.port(), .repeatDelayMs = delayMs});
  EXPECT_TRUE(QCoro::waitFor(wol.wakeOnLan("00-11-22-aa-bb-cc")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return rx.datagrams.size() >= 2; }, 2000));
  EXPECT_GE(rx.arrivalsMs[1] - rx.arrivalsMs[0], delayMs * 9 / 10) << "the second send waits the interval";

  QProcess reference;
  reference.start("wakeonlan", {"-i", "127.0.0.1", "-p", QString::number(rx.port()), "00:11:22:AA:BB:CC"});
  ASSERT_TRUE(reference.waitForFinished(5000)) << "needs the wakeonlan program";
  ASSERT_EQ(reference.exitCode(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return rx.datagrams.size() >= 3; }, 2000));
  EXPECT_EQ(rx.datagrams.size(), 3);
  EXPECT_EQ(rx.datagrams[0], rx.datagrams[2]);
  EXPECT_EQ(rx.datagrams[1], rx.datagrams[2]);
  EXPECT_EQ(rx.datagrams[0].size(), WolService::packetSize);
}

TEST(WolService, InvalidAddressFailsAtOnceAndSendsNothing) {
  Receiver rx;
  WolService wol({.destination = QHostAddress::LocalHost, .port = rx.port(), .repeatDelayMs = 1});
  auto task = wol.wakeOnLan("00:11:22:33:44");
  ASSERT_TRUE(task.isReady()) << "no socket, no timer";
  EXPECT_FALSE(QCoro::waitFor(task));
  QTest::qWait(20);
  EXPECT_TRUE(rx.datagrams.isEmpty());
}

TEST(WolService, AFailedSendIsNoSuccess) {
  // An IPv4 socket cannot reach an IPv6 destination: the send fails.
  WolService wol({.destination = QHostAddress::LocalHostIPv6, .port = 9, .repeatDelayMs = 1});
  EXPECT_FALSE(QCoro::waitFor(wol.wakeOnLan("00:11:22:33:44:55")));
}

TEST(WolService, DefaultsToTheLimitedBroadcastOnPort9) {
  const WolSettings defaults;
  EXPECT_EQ(defaults.destination, QHostAddress("255.255.255.255"));
  EXPECT_EQ(defaults.port, 9);
  EXPECT_EQ(defaults.repeatDelayMs, 100);
}

}  // namespace
}  // namespace halvex
