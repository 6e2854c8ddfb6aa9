// The cost of one projector exchange (connect, greeting, login prefix, command, reply, close)
// of our client, beside a minimal blocking POSIX-socket client against the same peer in the
// same run. The peer is a fake projector on its own thread, so neither client shares its
// event loop. Goal: ours costs at most 1.5 times the minimal client.
// Protected mode by default; HALVEX_BENCH_UNPROTECTED=1 greets unprotected.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/services/panasonic_protocol_service.h"
#include "support/fake_projector.h"
#include "support/minimal_client.h"

namespace {

using halvex::test::FakeProjector;
using halvex::test::FakeProjectorThread;

const QString kLogin = QStringLiteral("admin");
const QString kPassword = QStringLiteral("panasonic");
const char* const kOurs = "exchange/halvex_client";
const char* const kMinimal = "exchange/minimal_posix_client";

// Keeps the per-iteration wall time (microseconds) of every repetition, by benchmark name.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        seconds[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double median(const std::string& name) {
    auto& v = seconds[name];
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
  std::map<std::string, std::vector<double>> seconds;
};

using halvex::bench::medianOf;

// Microseconds per exchange of a block of exchanges.
template <typename F>
double timeBlock(int exchanges, F&& exchange) {
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < exchanges; ++i) exchange();
  return static_cast<double>(timer.nsecsElapsed()) / 1000.0 / exchanges;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool protectedMode = qEnvironmentVariableIsEmpty("HALVEX_BENCH_UNPROTECTED");
  FakeProjectorThread peer({.protectedMode = protectedMode});
  if (!peer.start()) {
    std::fprintf(stderr, "fake projector did not start\n");
    return 1;
  }
  const QString ip = peer.projector().ip();
  const int port = peer.projector().port();
  const halvex::PanasonicProtocolService service;

  const std::string sip = ip.toStdString();
  const auto minimalOnce = [&] { return halvex::test::minimalExchange(sip, port, "admin", "panasonic", "QID"); };
  const auto oursOnce = [&] {
    return QCoro::waitFor(service.sendSingleCommandEx(ip, port, kLogin, kPassword, "QID")).reply;
  };
  const auto minimalBench = [&](benchmark::State& state) {
    for (auto _ : state) {
      if (minimalOnce() != "PT-RZ120") {
        state.SkipWithError("minimal client: unexpected reply");
        break;
      }
    }
  };
  const auto oursBench = [&](benchmark::State& state) {
    for (auto _ : state) {
      if (oursOnce() != QStringLiteral("PT-RZ120")) {
        state.SkipWithError("our client: unexpected reply");
        break;
      }
    }
  };
  benchmark::RegisterBenchmark(kMinimal, minimalBench)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(5);
  benchmark::RegisterBenchmark(kOurs, oursBench)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(5);

  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double ours = reporter.median(kOurs);
  const double minimal = reporter.median(kMinimal);
  if (ours > 0 && minimal > 0) {
    std::printf("\n%s mode, median of the repetitions above:\n", protectedMode ? "protected" : "unprotected");
    std::printf("  minimal POSIX client: %8.1f us per exchange\n", minimal);
    std::printf("  our client:           %8.1f us per exchange\n", ours);
    std::printf("  ratio ours/minimal:   %8.2f (goal <= 1.50)\n", ours / minimal);
  }

  // The same comparison in short alternating blocks, so that the load of a shared machine
  // falls on both clients alike; this ratio is the one to judge by.
  constexpr int kRounds = 40;
  constexpr int kBlock = 100;
  std::vector<double> minimalBlocks, oursBlocks, ratios;
  for (int round = 0; round < kRounds; ++round) {
    const double m = timeBlock(kBlock, minimalOnce);
    const double o = timeBlock(kBlock, oursOnce);
    minimalBlocks.push_back(m);
    oursBlocks.push_back(o);
    ratios.push_back(o / m);
  }
  std::printf("\nalternating blocks (%d x %d exchanges each), medians:\n", kRounds, kBlock);
  std::printf("  minimal POSIX client: %8.1f us per exchange\n", medianOf(minimalBlocks));
  std::printf("  our client:           %8.1f us per exchange\n", medianOf(oursBlocks));
  std::printf("  ratio ours/minimal:   %8.2f (goal <= 1.50)\n", medianOf(ratios));
  return 0;
}
