#include "core/services/projector_scan_session.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/fake_network.h"
#include "support/spin.h"

namespace halvex {
namespace {

using test::FakeNetwork;
using test::spinUntil;

const ProtocolTimeouts kShort{200, 200, 200, 200};

TEST(ProjectorScanSessionTest, HitsArriveInOrderAndTheEndIsSignalled) {
  FakeNetwork net;
  test::populateDiscoveryPeers(net, QStringLiteral("127.93.21"));
  ASSERT_TRUE(net.ok);
  ProjectorScanSession session(kShort);
  std::vector<FoundProjector> hits;
  QObject::connect(&session, &ProjectorScanSession::found, [&](const FoundProjector& h) { hits.push_back(h); });
  QSignalSpy finished(&session, &ProjectorScanSession::finished);
  session.start("127.93.21", net.port(), "admin", "panasonic");
  EXPECT_TRUE(session.isScanning());
  ASSERT_TRUE(spinUntil([&] { return finished.count() == 1; }, 10000));
  EXPECT_FALSE(session.isScanning());
  EXPECT_EQ(net.ours(hits), (QStringList{"127.93.21.10", "127.93.21.11", "127.93.21.60", "127.93.21.200"}));
  const auto refused = std::find_if(hits.begin(), hits.end(), [](const auto& h) { return h.ip == "127.93.21.11"; });
  ASSERT_NE(refused, hits.end());
  EXPECT_EQ(refused->status, ProbeResult::unauthorized);
}

TEST(ProjectorScanSessionTest, AStoppedScanSendsNothingMoreAndEndsItsExchanges) {
  FakeNetwork net;
  test::populateDiscoveryPeers(net, QStringLiteral("127.93.21"));
  ASSERT_TRUE(net.ok);
  int hits = 0;
  {
    ProjectorScanSession session(kShort);
    QObject::connect(&session, &ProjectorScanSession::found, [&] { ++hits; });
    QSignalSpy finished(&session, &ProjectorScanSession::finished);
    session.start("127.93.21", net.port(), "admin", "panasonic");
    session.stop();
    EXPECT_FALSE(session.isScanning());
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(finished.count(), 0);
    session.start("127.93.21", net.port(), "admin", "panasonic");
  }  // destroyed mid-scan
  spinUntil([] { return false; }, 50);
  EXPECT_EQ(hits, 0);
  EXPECT_TRUE(spinUntil([&] { return net.openConnections() == 0; }));
}

}  // namespace
}  // namespace halvex
