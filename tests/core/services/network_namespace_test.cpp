// The platform layer on a real network instead of loopback: a bridge with a few dozen hosts,
// each in a network namespace this test makes (and removes) itself. It proves what loopback
// cannot: broadcast, ARP and real interfaces. Every address is in the lab's namespaces.
//
// Hosts (198.18.77.N):
//   1        the client; this test's thread runs in its namespace
//   2-5      answer ping and accept on port 445
//   6        accepts on port 135 and ignores ping
//   7        "booting": answers ARP, but neither ping nor any port
//   8        answers ping; a Wake-on-LAN listener on UDP port 9
// The client has a default route onto the bridge, except while a test takes it away.
//   10-12    fake projectors on port 1024 (protected, unprotected, wrong password)
//   others   answer ping only; 31 upwards are absent
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "core/services/computer_probe_isolate.h"
#include "core/services/network_scan_service.h"
#include "core/services/panasonic_protocol_service.h"
#include "core/services/wol_service.h"
#include "support/async_generator_collect.h"
#include "support/fake_projector.h"
#include "support/network_lab.h"

namespace halvex {
namespace {

using computer_probe::ProbeConnectionStatus;
using test::FakeProjector;
using test::NetworkLab;

constexpr int kHosts = 30;
constexpr int kIgnoresPingWithPort = 6;
constexpr int kBooting = 7;
constexpr int kWolHost = 8;
constexpr int kAbsent = 200;
constexpr quint16 kProjectorPort = 1024;

// Accepts and closes at once, as a Windows host's file-sharing port would for a probe.
std::unique_ptr<QTcpServer> acceptingServer(const QString& ip, quint16 port) {
  auto server = std::make_unique<QTcpServer>();
  if (!server->listen(QHostAddress(ip), port)) return nullptr;
  QTcpServer* raw = server.get();
  QObject::connect(raw, &QTcpServer::newConnection, raw, [raw] {
    while (auto* c = raw->nextPendingConnection()) {
      c->abort();
      c->deleteLater();
    }
  });
  return server;
}

class NetworkNamespaces : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    QString why;
    lab = NetworkLab::create(kHosts, &why).release();
    if (!lab) {
      skipReason = QStringLiteral("network namespaces cannot be made here (") + why + u')';
      return;
    }
    bool ok = true;
    for (int h : {2, 3, 4, 5}) {
      ok &= lab->inHost(h, [&] {
        auto s = acceptingServer(NetworkLab::ip(h), 445);
        ok &= s != nullptr;
        servers.push_back(std::move(s));
      });
    }
    ok &= lab->inHost(kIgnoresPingWithPort, [&] {
      auto s = acceptingServer(NetworkLab::ip(kIgnoresPingWithPort), 135);
      ok &= s != nullptr;
      servers.push_back(std::move(s));
    });
    ok &= lab->ignorePing(kIgnoresPingWithPort);
    ok &= lab->ignorePing(kBooting);

    // Projectors: protected with the right login, unprotected, protected with another password.
    const struct {
      int host;
      bool protectedMode;
      const char* password;
    } projectors[] = {{10, true, "panasonic"}, {11, false, "panasonic"}, {12, true, "other"}};
    for (const auto& p : projectors) {
      FakeProjector::Options o;
      o.address = QHostAddress(NetworkLab::ip(p.host));
      o.port = kProjectorPort;
      o.protectedMode = p.protectedMode;
      o.password = QString::fromLatin1(p.password);
      o.inTestNamespace = true;
      auto* fake = new FakeProjector(o);
      fake->setReply(QStringLiteral("QID"), QStringLiteral("PT-LAB%1").arg(p.host));
      ok &= lab->inHost(p.host, [&] { ok &= fake->start(); });
      fakes.push_back(fake);
    }

    wolListener = new QUdpSocket;
    ok &= lab->inHost(kWolHost, [&] { ok &= wolListener->bind(QHostAddress(QHostAddress::AnyIPv4), 9); });
    ok &= lab->enterClient();
    if (!ok) skipReason = QStringLiteral("the lab's hosts could not be set up");
  }

  static void TearDownTestSuite() {
    delete wolListener;
    wolListener = nullptr;
    qDeleteAll(fakes);
    fakes.clear();
    servers.clear();
    delete lab;  // leaves the client namespace and removes every namespace
    lab = nullptr;
  }

  void SetUp() override {
    if (skipReason.isEmpty()) return;
    if (NetworkLab::required()) FAIL() << skipReason.toStdString() << "; CI=true needs these tests to run";
    GTEST_SKIP() << skipReason.toStdString();
  }

  static inline NetworkLab* lab = nullptr;
  static inline QString skipReason;
  static inline std::vector<std::unique_ptr<QTcpServer>> servers;
  static inline std::vector<FakeProjector*> fakes;
  static inline QUdpSocket* wolListener = nullptr;
};

struct WakeOutcome {
  bool result = false;
  QList<QByteArray> packets;
  QList<qint64> arrivalsMs;  // since the wake began
};

// Wakes host 8's address with `wol` and collects what its listener receives.
WakeOutcome wakeHost8(QUdpSocket* listener, const WolService& wol, int expectedPackets) {
  WakeOutcome out;
  QElapsedTimer clock;
  clock.start();
  QObject::connect(listener, &QUdpSocket::readyRead, listener, [&] {
    while (listener->hasPendingDatagrams()) {
      out.packets.append(listener->receiveDatagram().data());
      out.arrivalsMs.append(clock.elapsed());
    }
  });
  out.result = QCoro::waitFor(wol.wakeOnLan(QStringLiteral("02-48-58-4c-00-08")));
  QElapsedTimer wait;
  wait.start();
  // A little past the expected count, so that a surplus packet shows.
  while ((out.packets.size() < expectedPackets && wait.elapsed() < 3000) || wait.elapsed() < 100)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QObject::disconnect(listener, nullptr, nullptr, nullptr);
  for (const QByteArray& p : out.packets)
    EXPECT_EQ(p, WolService::buildMagicPacket(QStringLiteral("02:48:58:4C:00:08")));
  return out;
}

TEST_F(NetworkNamespaces, WakeOnLanBroadcastReachesAListenerInAnotherNamespace) {
  // The real default: the limited broadcast (by the default route) and the interface's own
  // broadcast, twice, 100 ms apart, port 9.
  const WakeOutcome wake = wakeHost8(wolListener, WolService(), 4);
  EXPECT_TRUE(wake.result);
  ASSERT_EQ(wake.packets.size(), 4);
  EXPECT_LE(wake.arrivalsMs[1] - wake.arrivalsMs[0], 50) << "both ways at once";
  const qint64 gap = wake.arrivalsMs[2] - wake.arrivalsMs[0];
  EXPECT_GE(gap, 90);
  EXPECT_LE(gap, 400);
}

TEST_F(NetworkNamespaces, WakeOnLanWithoutADefaultRouteLeavesByTheInterface) {
  ASSERT_TRUE(lab->setClientDefaultRoute(false));
  struct RouteBack {
    ~RouteBack() { EXPECT_TRUE(lab->setClientDefaultRoute(true)); }
  } routeBack;

  // The limited broadcast alone has no way out on a network without a gateway.
  WolSettings limitedOnly;
  limitedOnly.interfaceRoutes = {};
  const WakeOutcome before = wakeHost8(wolListener, WolService(limitedOnly), 0);
  EXPECT_FALSE(before.result);
  EXPECT_TRUE(before.packets.isEmpty());

  // The real default finds the client's interface itself and wakes through it.
  const WakeOutcome wake = wakeHost8(wolListener, WolService(), 2);
  EXPECT_TRUE(wake.result);
  ASSERT_EQ(wake.packets.size(), 2);
  EXPECT_GE(wake.arrivalsMs[1] - wake.arrivalsMs[0], 90);
}

TEST_F(NetworkNamespaces, ProbeWorkerTellsOnlineBootingAndOffline) {
  ComputerProbeIsolate isolate;
  ASSERT_EQ(QCoro::waitFor(isolate.start()), QString());
  const struct {
    int host;
    ProbeConnectionStatus status;
    const char* why;
  } cases[] = {
      {2, ProbeConnectionStatus::online, "a listener on 445"},
      {kIgnoresPingWithPort, ProbeConnectionStatus::online, "a listener on 135, no ping"},
      {20, ProbeConnectionStatus::online, "a ping answer, no listener"},
      {kBooting, ProbeConnectionStatus::booting, "ARP only"},
      {kAbsent, ProbeConnectionStatus::offline, "absent: an incomplete neighbour entry"},
  };
  qint64 id = 0;
  for (const auto& c : cases) {
    computer_probe::ProbeRequest request;
    request.id = ++id;
    request.ipAddress = NetworkLab::ip(c.host);
    request.tcpTimeoutMs = 300;
    request.pingTimeoutMs = 800;
    const computer_probe::ProbeReply reply = QCoro::waitFor(isolate.probe(request));
    ASSERT_TRUE(reply.result) << reply.error.toStdString();
    EXPECT_EQ(reply.result->id, request.id);
    EXPECT_EQ(reply.result->status, c.status) << c.why;
  }
  isolate.dispose();
}

TEST_F(NetworkNamespaces, ScannerOverTheSubnetFindsExactlyTheHostsThatAnswerWithTheirMacs) {
  const NetworkScanner scanner(50, std::chrono::milliseconds(500));
  // The client's own interface, read by the real lister, gives the range.
  const auto interfaces = QCoro::waitFor(scanner.listInterfaces());
  const auto mine = std::find_if(interfaces.begin(), interfaces.end(),
                                 [](const NetworkInterfaceInfo& i) { return i.ip == NetworkLab::ip(1); });
  ASSERT_NE(mine, interfaces.end());
  EXPECT_EQ(mine->prefixLength, 24);
  const HostRange range = NetworkScanner::interfaceToRange(*mine);
  ASSERT_TRUE(range.ok()) << range.error.toStdString();
  const AddressList addresses = NetworkScanner::parseRange(range.first, range.last);
  ASSERT_TRUE(addresses.ok());
  ASSERT_EQ(addresses.addresses.size(), 254);

  const auto hits = QCoro::waitFor(test::collect<NetworkScanHit>(scanner.scanRange(addresses.addresses)));
  std::set<QString> found;
  for (const auto& hit : hits) {
    found.insert(hit.ip);
    const int host = hit.ip.section(u'.', 3).toInt();
    if (host == NetworkLab::clientHost) continue;  // its own address has no neighbour entry
    ASSERT_TRUE(hit.mac.has_value()) << hit.ip.toStdString();
    EXPECT_EQ(*hit.mac, NetworkLab::mac(host)) << hit.ip.toStdString();
  }
  std::set<QString> expected;
  for (int h = 2; h <= kHosts; ++h)
    if (h != kBooting) expected.insert(NetworkLab::ip(h));
  found.erase(NetworkLab::ip(NetworkLab::clientHost));
  EXPECT_EQ(found, expected);
}

TEST_F(NetworkNamespaces, DiscoveryFindsProjectorsListeningInOtherNamespaces) {
  const PanasonicProtocolService service(
      ProtocolTimeouts{.connectMs = 800, .greetingMs = 1000, .replyMs = 1000, .checkConnectionMs = 800});
  const auto finds = QCoro::waitFor(test::collect<FoundProjector>(
      service.scanNetwork(NetworkLab::prefix(), kProjectorPort, QStringLiteral("admin"), QStringLiteral("panasonic"))));
  const std::vector<FoundProjector> expected = {
      {NetworkLab::ip(10), "PT-LAB10", ProbeResult::online},
      {NetworkLab::ip(11), "PT-LAB11", ProbeResult::unprotected},
      {NetworkLab::ip(12), NetworkLab::ip(12), ProbeResult::unauthorized},
  };
  EXPECT_EQ(finds, expected);
}

// Which CI values turn a lab that cannot be made into a failure (no lab needed to check).
TEST(NetworkLabRequired, OnlyUnderCi) {
  const bool had = qEnvironmentVariableIsSet("CI");
  const QByteArray old = qgetenv("CI");
  qunsetenv("CI");
  EXPECT_FALSE(NetworkLab::required()) << "(unset)";
  for (const char* value : {"", "false", "0"}) {
    qputenv("CI", value);
    EXPECT_FALSE(NetworkLab::required()) << value;
  }
  for (const char* value : {"true", "TRUE", "1"}) {
    qputenv("CI", value);
    EXPECT_TRUE(NetworkLab::required()) << value;
  }
  if (had)
    qputenv("CI", old);
  else
    qunsetenv("CI");
}

}  // namespace
}  // namespace halvex
