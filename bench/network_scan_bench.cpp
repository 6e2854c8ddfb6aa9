// Wall time of a host scan and of a projector discovery over 127.0.0.1..254, each beside the
// lower bound that its batch size and time-outs allow.
//
// On loopback an address without a listener refuses a TCP connection at once, so the silent
// hosts that make a batch wait are played here: one address of every batch never answers a
// connection request (a full accept queue), and the host scan's ping waits its full time-out
// for every address without a listener. A discovery batch then lasts one connection time-out,
// a host-scan batch two connection time-outs and one ping wait.

#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QTimer>

#include "core/services/network_scan_service.h"
#include "core/services/panasonic_protocol_service.h"
#include "support/async_generator_collect.h"
#include "support/fake_projector.h"
#include "support/loopback_hosts.h"

namespace halvex {
namespace {

constexpr int kHosts = 254;
constexpr int kListening = 20;

QStringList loopbackAddresses() { return NetworkScanner::parseRange("127.0.0.1", "127.0.0.254").addresses; }

// 20 addresses spread over the range: .7, .19, .31, ...
QStringList spreadAddresses(int count) {
  QStringList out;
  for (int i = 0; i < count; ++i) out << QStringLiteral("127.0.0.%1").arg(7 + i * 12);
  return out;
}

// One address in each batch of 50.
const QStringList kSilent = {"127.0.0.26", "127.0.0.76", "127.0.0.126", "127.0.0.176", "127.0.0.226", "127.0.0.254"};

// A ping that gets no reply: it waits its whole time-out and fails.
class SilentPing : public ProcessRunner {
 public:
  explicit SilentPing(std::chrono::milliseconds wait) : _wait(wait) {}
  QCoro::Task<ProcessResult> run(QString, QStringList, int, std::map<QString, QString>, std::stop_token) override {
    QTimer timer;  // precise: a coarse timer may fire up to 5 % early
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(_wait);
    co_await qCoro(timer).waitForTimeout();
    ProcessResult r;
    r.started = true;
    r.exitCode = 1;
    co_return r;
  }

 private:
  std::chrono::milliseconds _wait;
};

class EmptyNeighbours : public NeighbourTable {
 public:
  QCoro::Task<NeighbourMap> read() override { co_return {}; }
};

void reportBound(benchmark::State& state, double wallMs, double boundMs, int batches) {
  state.counters["max_wall_ms"] = wallMs;
  state.counters["lower_bound_ms"] = boundMs;
  state.counters["batches"] = batches;
  state.counters["max_over_bound_ms"] = wallMs - boundMs;
}

void BM_HostScan(benchmark::State& state) {
  const auto timeout = std::chrono::milliseconds(state.range(0));
  const int concurrency = 50;
  test::LoopbackHosts hosts(spreadAddresses(kListening));
  test::LoopbackHosts spare({"127.0.0.2"});  // a second free port
  test::SilentLoopbackHosts silent(kSilent, {hosts.port(), spare.port()});
  if (!hosts.ok() || !spare.ok() || !silent.ok()) {
    state.SkipWithError("cannot bind the loopback hosts");
    return;
  }
  const QStringList addresses = loopbackAddresses();
  NetworkScanner scanner(concurrency, timeout, {},
                         {.processes = std::make_shared<SilentPing>(timeout),
                          .neighbours = std::make_shared<EmptyNeighbours>(),
                          .tcpPorts = {hosts.port(), spare.port()}});
  const int batches = (kHosts + concurrency - 1) / concurrency;
  double wallMs = 0;
  for (auto _ : state) {
    QElapsedTimer wall;
    wall.start();
    const auto hits = QCoro::waitFor(test::collect(scanner.scanRange(addresses)));
    const double ms = static_cast<double>(wall.nsecsElapsed()) / 1e6;
    wallMs = std::max(wallMs, ms);
    state.SetIterationTime(ms / 1000.0);
    // .2 listens on the second port only, so it is a hit as well.
    if (hits.size() != static_cast<std::size_t>(kListening) + 1) state.SkipWithError("wrong number of hits");
  }
  // Every batch holds a silent address: two TCP time-outs, then a ping that waits its own.
  reportBound(state, wallMs, batches * 3.0 * static_cast<double>(timeout.count()), batches);
}

void BM_Discovery(benchmark::State& state) {
  const int connectMs = static_cast<int>(state.range(0));
  const ProtocolTimeouts timeouts{connectMs, connectMs, connectMs, connectMs};
  // 20 projectors, each on a thread of its own so the peers do not share the scan's event loop.
  std::vector<std::unique_ptr<test::FakeProjectorThread>> projectors;
  quint16 port = 0;
  for (const QString& ip : spreadAddresses(kListening)) {
    test::FakeProjector::Options options;
    options.address = QHostAddress(ip);
    options.port = port;
    auto projector = std::make_unique<test::FakeProjectorThread>(options);
    if (!projector->start()) {
      state.SkipWithError("cannot start the fake projectors");
      return;
    }
    port = static_cast<quint16>(projector->projector().port());
    projectors.push_back(std::move(projector));
  }
  test::SilentLoopbackHosts silent(kSilent, {port});
  if (!silent.ok()) {
    state.SkipWithError("cannot bind the silent hosts");
    return;
  }
  const PanasonicProtocolService service(timeouts);
  constexpr int kBatch = 50;
  const int batches = (kHosts + kBatch - 1) / kBatch;
  double wallMs = 0;
  for (auto _ : state) {
    QElapsedTimer wall;
    wall.start();
    const auto found = QCoro::waitFor(test::collect(service.scanNetwork("127.0.0", port, "admin", "panasonic")));
    const double ms = static_cast<double>(wall.nsecsElapsed()) / 1e6;
    wallMs = std::max(wallMs, ms);
    state.SetIterationTime(ms / 1000.0);
    if (found.size() != static_cast<std::size_t>(kListening)) state.SkipWithError("wrong number of projectors");
  }
  // Every batch holds a silent host that costs the whole connection time-out.
  reportBound(state, wallMs, batches * static_cast<double>(connectMs), batches);
}

}  // namespace
}  // namespace halvex

BENCHMARK(halvex::BM_Discovery)->Arg(100)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(halvex::BM_HostScan)->Arg(100)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return halvex::bench::runBenchmarks(argc, argv); }
