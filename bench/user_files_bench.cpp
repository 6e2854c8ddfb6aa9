// Reading a per-user file of 100,000 keys in one object through our real readers (the settings
// holder, the custom-command holder) beside a plain parse of the same bytes. Goal: at most
// twice the plain parse.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/platform/file_io.h"
#include "core/state/provider_container.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/custom_commands_provider.h"
#include "support/temp_user_folder.h"

namespace halvex {
namespace {

constexpr int kKeys = 100000;

// The settings' own keys, then 100,000 that nobody reads.
QByteArray manyKeys(const std::string& own) {
  // Each filler key brings its own leading comma, so own must hold at least one member and no
  // trailing comma: "a":1 gives {"a":1,"key0":0,"key1":1 and so on, while an empty own would give
  // {,"key0":0, which does not parse.
  std::string s = "{" + own;
  for (int i = 0; i < kKeys; ++i) s += ",\"key" + std::to_string(i) + "\":" + std::to_string(i);
  return QByteArray::fromStdString(s + "}");
}

double microsecondsOf(const std::function<void()>& run) {
  QElapsedTimer t;
  t.start();
  run();
  return static_cast<double>(t.nsecsElapsed()) / 1000.0;
}

// Reads the file again on every call, so disk access and parsing both count in the time. When the
// read yields nothing, the parser gets empty input and throws instead of reporting a very short
// time.
void plainParse(const QString& path) {
  const QByteArray bytes = readWholeFile(path).value_or(QByteArray());
  const auto json = nlohmann::json::parse(bytes.cbegin(), bytes.cend());
  benchmark::DoNotOptimize(json.size());
}

// Alternating rounds, so that load on the machine falls on both alike.
void besidePlainParse(benchmark::State& state, const char* what, const QString& path,
                      const std::function<void()>& ourReader) {
  // The ratio is taken within each round and its median reported, which can differ from the ratio
  // of the two medians. With ours 10, 30, 20 and plain 10, 10, 20 the ratios are 1, 3, 1, so the
  // median is 1, though the medians give 20 / 10 = 2.
  std::vector<double> ours, plain, ratios;
  for (auto _ : state) {
    const double o = microsecondsOf(ourReader);
    const double p = microsecondsOf([&] { plainParse(path); });
    ours.push_back(o);
    plain.push_back(p);
    ratios.push_back(o / p);
  }
  const double o = bench::medianOf(ours), p = bench::medianOf(plain), r = bench::medianOf(ratios);
  state.counters["ours_ms"] = o / 1000;
  state.counters["plain_ms"] = p / 1000;
  state.counters["ratio"] = r;
  std::printf(
      "%s, %d keys in one object (%lld bytes; median of %zu rounds):\n"
      "  our reader:          %8.2f ms\n"
      "  plain nlohmann parse:%8.2f ms\n"
      "  ratio ours/plain:    %8.2f (goal <= 2.00)\n",
      what, kKeys, static_cast<long long>(QFileInfo(path).size()), ours.size(), o / 1000, p / 1000, r);
}

void BM_SettingsFileOfManyKeys(benchmark::State& state) {
  test::TempUserFolder folder;
  const QString path = folder.file(QStringLiteral("app_settings.json"));
  writeFileAtomically(path, manyKeys(R"("pollingIntervalSeconds":30,"themeMode":"light","showLogs":true)"));
  besidePlainParse(state, "app_settings.json", path, [] {
    // A new container for each round, so no provider state carries over from the last one;
    // building and destroying it is part of the measured time.
    ProviderContainer container;
    const AppSettings& s = container.read(appSettingsProvider).state();
    if (s.pollingIntervalSeconds != 30) std::abort();  // the file must really have been read
  });
}

void BM_CustomCommandsFileOfManyKeys(benchmark::State& state) {
  test::TempUserFolder folder;
  const QString path = folder.file(QStringLiteral("custom_commands.json"));
  std::string entry = R"({"id":"1","name":"Warm Up","command":"PON")";
  // The extra keys go inside the single command's object, which stays open until "}]" closes it
  // and the array below. The reader must therefore still find exactly one command.
  for (int i = 0; i < kKeys; ++i) entry += ",\"key" + std::to_string(i) + "\":" + std::to_string(i);
  writeFileAtomically(path, QByteArray::fromStdString("[" + entry + "}]"));
  besidePlainParse(state, "custom_commands.json", path, [] {
    ProviderContainer container;
    if (container.read(customCommandsProvider).state().size() != 1) std::abort();
  });
}

// The fixed count also makes the library call the function once instead of repeating it with
// growing counts, which would rewrite the file and print the report each time.
BENCHMARK(BM_SettingsFileOfManyKeys)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomCommandsFileOfManyKeys)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex

int main(int argc, char** argv) { return halvex::bench::runBenchmarks(argc, argv); }
