// The cost of one projector exchange (connect, greeting, login prefix, command, reply, close)
// of our client, beside a minimal blocking POSIX-socket client against the same peer in the
// same run. The peer is a fake projector on its own thread, so neither client shares its
// event loop. Goal: ours costs at most 1.5 times the minimal client.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool protectedMode = !qEnvironmentVariableIsSet("HALVEX_BENCH_UNPROTECTED");
  FakeProjectorThread peer({.protectedMode = protectedMode});
  if (!peer.start()) {
    std::fprintf(stderr, "fake projector did not start\n");
    return 1;
  }
  const QString ip = peer.projector().ip();
  const int port = peer.projector().port();
  const halvex::PanasonicProtocolService service;

  benchmark::RegisterBenchmark(kMinimal,
                               [&](benchmark::State& state) {
                                 const std::string sip = ip.toStdString();
                                 for (auto _ : state) {
                                   const auto reply =
                                       halvex::test::minimalExchange(sip, port, "admin", "panasonic", "QID");
                                   if (reply != "PT-RZ120") {
                                     state.SkipWithError("minimal client: unexpected reply");
                                     break;
                                   }
                                 }
                               })
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(5);

  benchmark::RegisterBenchmark(kOurs,
                               [&](benchmark::State& state) {
                                 for (auto _ : state) {
                                   const auto result =
                                       QCoro::waitFor(service._sendSingleCommandEx(ip, port, kLogin, kPassword, "QID"));
                                   if (result.reply != QStringLiteral("PT-RZ120")) {
                                     state.SkipWithError("our client: unexpected reply");
                                     break;
                                   }
                                 }
                               })
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(5);

  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double ours = reporter.median(kOurs);
  const double minimal = reporter.median(kMinimal);
  if (ours > 0 && minimal > 0) {
    std::printf("\n%s mode, median of the repetitions:\n", protectedMode ? "protected" : "unprotected");
    std::printf("  minimal POSIX client: %8.1f us per exchange\n", minimal);
    std::printf("  our client:           %8.1f us per exchange\n", ours);
    std::printf("  ratio ours/minimal:   %8.2f (goal <= 1.50)\n", ours / minimal);
  }
  return 0;
}
