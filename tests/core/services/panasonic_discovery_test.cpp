/*
 * Checks how a projector's reply becomes a found entry, and how a scan over the hosts of a network
 * prefix delivers such entries as an asynchronous stream. discoveryEntry() is tested alone with
 * fixed replies; the scans then run against fake projectors on loopback addresses that share one
 * port, since scanNetwork() takes a single port for all hosts. The fakes record who was contacted,
 * so the tests can tell which batches of 50 hosts had started when an entry came out, the consumer
 * cancelled or the stream was dropped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

#include "core/services/panasonic_protocol_service.h"
#include "support/async_generator_collect.h"
#include "support/fake_network.h"
#include "support/fake_projector.h"
#include "support/spin.h"
#include "support/stream_listener.h"

using ::testing::ElementsAre;

namespace halvex {
namespace {

FoundProjector entry(const QString& ip, const QString& name, ProbeResult status) { return {ip, name, status}; }

TEST(DiscoveryEntry, FollowsTheReplyRulesInOrder) {
  struct Case {
    ExchangeResult result;
    std::optional<FoundProjector> expected;
  };
  const QString ip = "127.93.17.10";
  // The order of the rules shows in the replies that begin with "ER": "ERRA" is recognized first
  // and gives an entry named after the address, since no model name is known, while "ER401" and
  // "ERRB" give none. For a model name the flag decides between online (true) and unprotected
  // (false); for "ERRA" it makes no difference.
  const std::vector<Case> cases = {
      {{"Timeout", false}, std::nullopt},
      {{"", true}, std::nullopt},
      {{"Error: Invalid Handshake", false}, std::nullopt},
      {{"PT-RZ120 Error", true}, std::nullopt},  // any "Error" is no projector
      {{"ERRA", true}, entry(ip, ip, ProbeResult::unauthorized)},
      {{"ERRA", false}, entry(ip, ip, ProbeResult::unauthorized)},
      {{"ER401", true}, std::nullopt},
      {{"ERRB", false}, std::nullopt},
      {{"PT-RZ120", true}, entry(ip, "PT-RZ120", ProbeResult::online)},
      {{"PT-RZ120", false}, entry(ip, "PT-RZ120", ProbeResult::unprotected)},
      {{"er401", false}, entry(ip, "er401", ProbeResult::unprotected)},  // the prefix test is case-sensitive
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result.reply.toStdString());
    EXPECT_EQ(discoveryEntry(ip, c.result), c.expected);
  }
}

// ---------------------------------------------------------------------------------------
// Scans over 127.93.17.x with fake projectors

using test::FakeNetwork;
using test::FakeProjector;

const ProtocolTimeouts kShort{200, 200, 200, 200};

QStringList foundIps(const std::vector<FoundProjector>& found) {
  QStringList out;
  for (const auto& f : found) out << f.ip;
  return out;
}

// The discovery peers of fake_network.h.
void populate(FakeNetwork& net) { test::populateDiscoveryPeers(net, QStringLiteral("127.93.17")); }

TEST(ScanNetwork, FindsExactlyTheProjectorsInAddressOrderBatchByBatch) {
  FakeNetwork net;
  populate(net);
  ASSERT_TRUE(net.ok);
  const PanasonicProtocolService service(kShort);
  std::vector<QStringList> contactedAtEmission;
  // The callback runs while the scan is held at an entry, so the snapshot shows which hosts had
  // been contacted by then. Returning true asks for the next entry.
  const auto found = QCoro::waitFor(test::collect<FoundProjector>(
      service.scanNetwork("127.93.17", net.port(), "admin", "panasonic"), [&](const FoundProjector&) {
        contactedAtEmission.push_back(net.contacted());
        return true;
      }));
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0], entry("127.93.17.10", "PT-RZ120", ProbeResult::online));
  EXPECT_EQ(found[1], entry("127.93.17.11", "127.93.17.11", ProbeResult::unauthorized));
  EXPECT_EQ(found[2], entry("127.93.17.60", "PT-VMZ60", ProbeResult::unprotected));
  EXPECT_EQ(found[3], entry("127.93.17.200", "PT-MZ880", ProbeResult::online));
  // .10 and .11 come when the first batch (.1 to .50) is done, .60 after the second, .200
  // after the fourth; no later batch has started before an emission.
  const QStringList firstBatch{"127.93.17.10", "127.93.17.11"};
  const QStringList secondBatch = firstBatch + QStringList{"127.93.17.60", "127.93.17.61", "127.93.17.62"};
  EXPECT_THAT(contactedAtEmission,
              ElementsAre(firstBatch, firstBatch, secondBatch, secondBatch + QStringList{"127.93.17.200"}));
}

TEST(ScanNetwork, CancellingAfterTheFirstResultStopsTheScan) {
  FakeNetwork net;
  populate(net);
  ASSERT_TRUE(net.ok);
  const PanasonicProtocolService service(kShort);
  const auto found = QCoro::waitFor(test::collect<FoundProjector>(
      service.scanNetwork("127.93.17", net.port(), "admin", "panasonic"), [](const FoundProjector&) { return false; }));
  // The first batch runs whole, so .11 is contacted too, but its entry is never taken.
  EXPECT_THAT(foundIps(found), ElementsAre("127.93.17.10"));
  QTest::qWait(100);
  EXPECT_THAT(net.contacted(), ElementsAre("127.93.17.10", "127.93.17.11"));
}

TEST(ScanNetwork, TheFiftyExchangesOfABatchRunAtTheSameTime) {
  FakeNetwork net;
  FakeProjector::Options silent;
  silent.fault = FakeProjector::Fault::silentAfterAccept;
  for (int host = 1; host <= 50; ++host) net.add(QStringLiteral("127.93.17.%1").arg(host), silent);
  net.add("127.93.17.51").setReply("QID", "PT-RZ120");
  ASSERT_TRUE(net.ok);
  // One after another, no second exchange could start before the first greeting wait ends.
  const ProtocolTimeouts slowGreeting{200, 1500, 200, 200};
  const PanasonicProtocolService service(slowGreeting);
  auto scan = test::collect<FoundProjector>(service.scanNetwork("127.93.17", net.port(), "admin", "panasonic"));
  // The limit of 1200 ms lies below the greeting wait of 1500 ms, so all 50 connections have to be
  // open before the first can time out. Run in turn, no more than one would be open.
  EXPECT_TRUE(QTest::qWaitFor([&] { return net.openConnections() == 50; }, 1200));
  EXPECT_EQ(net.contacted().size(), 50) << "the batch ends at .50";
  // The 50 silent hosts time out without an entry and do not end the scan: the second batch still
  // finds .51.
  EXPECT_THAT(foundIps(QCoro::waitFor(std::move(scan))), ElementsAre("127.93.17.51"));
}

TEST(ScanNetwork, AMalformedPrefixOrPortReachesNoHost) {
  FakeNetwork net;
  net.add("127.93.17.1");
  net.add("127.93.17.254");
  ASSERT_TRUE(net.ok);
  const PanasonicProtocolService service(kShort);
  // Loose forms such as "127.0.1" would otherwise reach 127.93.17.1.
  for (const QString prefix : {"127.0", "127", "127.93.17.", " 127.93.17", "127.93.170"})
    EXPECT_TRUE(QCoro::waitFor(test::collect(service.scanNetwork(prefix, net.port(), "admin", "panasonic"))).empty())
        << prefix.toStdString();
  // Cast to 16 bits, 65536 + port would be the fakes' own port again, and the scan would reach
  // them.
  for (const int port : {0, -1, 65536 + net.port()})
    EXPECT_TRUE(QCoro::waitFor(test::collect(service.scanNetwork("127.93.17", port, "admin", "panasonic"))).empty());
  // An empty result alone proves little, since a host without a usable reply gives no entry
  // either; the real check is that no fake was contacted.
  EXPECT_TRUE(net.contacted().isEmpty());
}

// ---------------------------------------------------------------------------------------
// Dropping the stream while exchanges are under way

FakeProjector::Options withFault(FakeProjector::Fault fault) {
  FakeProjector::Options o;
  o.fault = fault;
  return o;
}

// Long waits: an exchange that is not aborted would hold its connection for seconds.
const ProtocolTimeouts kLongWaits{2000, 5000, 5000, 2000};

TEST(ScanNetworkDrop, DuringTheGreetingWaitClosesEveryConnection) {
  FakeNetwork net;
  for (const char* ip : {"127.93.17.5", "127.93.17.6", "127.93.17.7"})
    net.add(ip, withFault(FakeProjector::Fault::silentAfterAccept));
  net.add("127.93.17.60").setReply("QID", "PT-RZ120");
  ASSERT_TRUE(net.ok);
  {
    const PanasonicProtocolService service(kLongWaits);
    test::StreamListener<FoundProjector> listener(service.scanNetwork("127.93.17", net.port(), "admin", "panasonic"));
    ASSERT_TRUE(test::spinUntil([&] { return net.openConnections() == 3; }, 2000));
    listener.drop();
  }
  // 500 ms is a tenth of the 5000 ms greeting wait, so the connections can close in time only if
  // the drop aborts them.
  EXPECT_TRUE(test::spinUntil([&] { return net.openConnections() == 0; }, 500));
  test::spinFor(50);
  EXPECT_EQ(net.connectionCount(), 3) << "no later batch started";
}

TEST(ScanNetworkDrop, InALaterBatchEndsItAndEmitsNothingMore) {
  FakeNetwork net;
  net.add("127.93.17.10").setReply("QID", "PT-RZ120");
  net.add("127.93.17.60", withFault(FakeProjector::Fault::silentAfterCommand));
  net.add("127.93.17.110").setReply("QID", "PT-MZ880");
  ASSERT_TRUE(net.ok);
  // The service goes at once; the stream runs on.
  test::StreamListener<FoundProjector> listener(
      PanasonicProtocolService(kLongWaits).scanNetwork("127.93.17", net.port(), "admin", "panasonic"));
  // Waits for the moment in the second batch when .10 has been emitted and .60 has taken its
  // command without answering, so the drop hits an open exchange.
  ASSERT_TRUE(
      test::spinUntil([&] { return !net.ours(listener.items()).isEmpty() && net.openConnections() == 1; }, 2000));
  listener.drop();
  EXPECT_TRUE(test::spinUntil([&] { return net.openConnections() == 0; }, 500));
  test::spinFor(50);
  EXPECT_THAT(net.ours(listener.items()), ElementsAre("127.93.17.10"));
  // .110 lies in the third batch, so its absence shows that the drop ended the scan before that.
  EXPECT_EQ(net.contacted(), (QStringList{"127.93.17.10", "127.93.17.60"}));
}

// Finds in the first, second and third batch, with silent peers between them; dropped anywhere.
TEST(ScanNetworkDrop, AtRandomMomentsIsSafe) {
  FakeNetwork net;
  net.add("127.93.17.3").setReply("QID", "PT-RZ120");
  net.add("127.93.17.4", withFault(FakeProjector::Fault::silentAfterAccept));
  net.add("127.93.17.55").setReply("QID", "PT-VMZ60");
  net.add("127.93.17.56", withFault(FakeProjector::Fault::silentAfterCommand));
  net.add("127.93.17.57", withFault(FakeProjector::Fault::foreignGreeting));
  net.add("127.93.17.120").setReply("QID", "PT-MZ880");
  ASSERT_TRUE(net.ok);
  const ProtocolTimeouts quick{500, 60, 60, 500};
  // The seed differs from run to run and appears in failure messages, so a failing series of drop
  // times can be repeated.
  const quint32 seed = QRandomGenerator::global()->generate();
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  QRandomGenerator random(seed);
  for (int round = 0; round < 25; ++round) {
    const int dropAfterMs = random.bounded(0, 250);
    SCOPED_TRACE(::testing::Message() << "dropped after " << dropAfterMs << " ms");
    test::StreamListener<FoundProjector> listener(
        PanasonicProtocolService(quick).scanNetwork("127.93.17", net.port(), "admin", "panasonic"));
    // Returns when the scan has finished or the random time is over, whichever comes first. Silent
    // hosts in the first two batches each cost a wait of 60 ms, so times from 0 to 249 ms can fall
    // before, between and after the entries.
    test::spinUntil([&] { return listener.finished(); }, dropAfterMs);
    if (listener.finished()) {
      EXPECT_THAT(net.ours(listener.items()), ElementsAre("127.93.17.3", "127.93.17.55", "127.93.17.120"));
    }
    const auto itemsAtDrop = listener.items().size();
    listener.drop();
    // A connect begun just before the drop may still reach the fake's accept queue; what must
    // not come is a new one.
    test::spinFor(30);
    // The count runs on over all rounds, so only its change after this point tells whether a new
    // connection came.
    const int contactedAtDrop = net.connectionCount();
    EXPECT_TRUE(test::spinUntil([&] { return net.openConnections() == 0; }, 500));
    test::spinFor(10);
    EXPECT_EQ(net.connectionCount(), contactedAtDrop);
    EXPECT_EQ(listener.items().size(), itemsAtDrop);
  }
}

}  // namespace
}  // namespace halvex
