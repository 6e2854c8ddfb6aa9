/*
 * Runs a scan session over a fake process runner and a scripted prober and checks what its signals
 * report. The tests build a Rig, pass its platform to a session and start it on four addresses;
 * the prober logs the addresses it is asked for and answers for two fixed ones. The Rig keeps its
 * state behind shared pointers, so the test can read what the prober wrote during the scan.
 */
#include "core/services/computer_scan_session.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "core/platform/arp_cache.h"
#include "support/fake_process_runner.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;
using test::FakeProcessRunner;

bool isArpClear(const test::ProcessCall& call) {
  const ArpCacheClearCommand clear = arpCacheClearCommand();
  return call.program == clear.program && call.arguments == clear.arguments;
}

// The prober stands in for the probes, so nothing leaves this process.
struct Rig {
  std::shared_ptr<FakeProcessRunner> runner = std::make_shared<FakeProcessRunner>();
  std::shared_ptr<QStringList> probed = std::make_shared<QStringList>();
  std::shared_ptr<bool> clearedBeforeProbe = std::make_shared<bool>(false);

  NetworkScannerPlatform platform() {
    runner->setHandler([](const test::ProcessCall&) { return FakeProcessRunner::exited(0); });
    NetworkScannerPlatform p;
    p.processes = runner;
    p.prober = [probed = probed, runner = runner,
                cleared = clearedBeforeProbe](QString ip) -> QCoro::Task<std::optional<NetworkScanHit>> {
      // The runner's calls are looked at on the first probe alone: a cache clear that ran after
      // probing had begun would leave the flag false.
      if (probed->isEmpty()) {
        const auto calls = runner->calls();
        *cleared = !calls.empty() && isArpClear(calls.front());
      }
      probed->append(ip);
      if (ip != "10.1.2.3" && ip != "10.1.2.5") co_return std::nullopt;
      co_return NetworkScanHit{.ip = ip, .latencyMs = 2};
    };
    return p;
  }
};

TEST(ComputerScanSessionTest, ClearsTheCacheThenReportsProgressHitsAndTheEnd) {
  Rig rig;
  ComputerScanSession session(2, 300ms, rig.platform());
  QStringList hits;
  QObject::connect(&session, &ComputerScanSession::found, [&](const NetworkScanHit& h) { hits << h.ip; });
  QSignalSpy progressed(&session, &ComputerScanSession::progressed);
  QSignalSpy finished(&session, &ComputerScanSession::finished);
  session.start({"10.1.2.1", "10.1.2.2", "10.1.2.3", "10.1.2.4"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 5000));
  EXPECT_EQ(finished.front().front().toString(), QString());
  EXPECT_TRUE(*rig.clearedBeforeProbe);
  EXPECT_EQ(*rig.probed, (QStringList{"10.1.2.1", "10.1.2.2", "10.1.2.3", "10.1.2.4"}));
  EXPECT_EQ(hits, QStringList{"10.1.2.3"});
  ASSERT_FALSE(progressed.isEmpty());
  EXPECT_EQ(progressed.back().front().toInt(), 4);
}

TEST(ComputerScanSessionTest, AScanStoppedFromItsOwnHitReportsNothingMore) {
  Rig rig;
  ComputerScanSession session(2, 300ms, rig.platform());
  int hits = 0;
  QObject::connect(&session, &ComputerScanSession::found, [&] {
    ++hits;
    session.stop();
  });
  QSignalSpy finished(&session, &ComputerScanSession::finished);
  session.start({"10.1.2.3", "10.1.2.4", "10.1.2.5", "10.1.2.6"});
  // The expected outcome is silence, so there is no signal to wait for; the fixed wait gives a
  // late one time to arrive.
  QTest::qWait(50);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(finished.count(), 0);
}

}  // namespace
}  // namespace halvex
