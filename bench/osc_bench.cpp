// OSC server benchmarks: the cost of the OSC hop in front of a fan-out to 100 projectors, and a
// flood of malformed and valid datagrams (the server keeps answering; memory stays flat).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "core/services/osc_service.h"
#include "support/osc_test_peer.h"

namespace halvex {
namespace {

// The flood's refusals would otherwise fill the terminal.
void dropDebugLine(QtMsgType, const QMessageLogContext&, const QString&) {}

qint64 residentKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
  return -1;
}

std::vector<QByteArray> floodMix(int uniqueAddresses) {
  using namespace test;
  std::vector<QByteArray> mix{
      oscMessage("/tovan/all/power/on"),
      oscString("#bundle") + QByteArray(8, '\0') + oscInt32(24) + oscMessage("/tovan/all/power/on"),
      oscMessage("/tovan/all/power/on", ",T"),
      oscMessage("/tovan/all/power/on", ",i", oscInt32(1)).left(26),
      oscMessage("tovan/all/power/on"),
      QByteArray("\x00\x01\x02\x03garbage", 11),
      oscMessage("/tovan/group/nowhere/power/on", ",ifs", oscInt32(1) + oscInt32(0) + oscString("x")),
  };
  // Distinct addresses put the de-bounce table under pressure.
  for (int i = 0; i < uniqueAddresses; ++i) mix.push_back(oscMessage("/tovan/all/custom/x" + QByteArray::number(i)));
  return mix;
}

void BM_OscFlood(benchmark::State& state) {
  const auto previousHandler = qInstallMessageHandler(dropDebugLine);
  OscService service;
  service.onCommand = [](QString, std::optional<QString>, bool) -> QCoro::Task<std::optional<QString>> {
    return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
  };
  service.getStatusCounts = [] { return OscStatusCounts{.offline = 1, .online = 2, .warning = 3}; };
  test::OscTestPeer peer;
  const quint16 port = test::freeUdpPort();
  if (!service.start(QStringLiteral("127.0.0.1"), port, QStringLiteral("127.0.0.1"), peer.port())) {
    state.SkipWithError("bind failed");
    return;
  }
  const auto mix = floodMix(1000);
  constexpr int kDatagrams = 100'000;
  const qint64 rssBefore = residentKb();
  qint64 rssAfterFirst = 0;
  int round = 0;
  bool answering = true;
  quint64 receivedBefore = 0;
  for (auto _ : state) {
    receivedBefore = service.datagramsReceived();
    for (int i = 0; i < kDatagrams; ++i) {
      peer.send(mix[static_cast<size_t>(i) % mix.size()], port);
      // Let the server read now and then, as a real sender's pacing would; the rest is the
      // kernel's buffer, which drops what does not fit.
      if (i % 8 == 7) QCoreApplication::processEvents();
    }
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    peer.clear();
    peer.send(test::oscMessage("/tovan/status"), port);
    answering = answering && peer.waitForDatagrams(3, 2000).size() >= 3;
    if (++round == 1) rssAfterFirst = residentKb();
  }
  const qint64 rssAfter = residentKb();
  qInstallMessageHandler(previousHandler);
  const auto received = static_cast<long long>(service.datagramsReceived() - receivedBefore);
  state.counters["received_last_round"] = static_cast<double>(received);
  state.counters["debounce_entries"] = static_cast<double>(service.debounceEntries());
  state.counters["rss_before_kB"] = static_cast<double>(rssBefore);
  state.counters["rss_after_first_kB"] = static_cast<double>(rssAfterFirst);
  state.counters["rss_after_kB"] = static_cast<double>(rssAfter);
  std::printf(
      "flood: %d datagrams x %d rounds; the server read %lld datagrams in the last round; still answering: %s; RSS "
      "%lld kB before, "
      "%lld kB after the first round, %lld kB at the end\n",
      kDatagrams, round, received, answering ? "yes" : "NO", static_cast<long long>(rssBefore),
      static_cast<long long>(rssAfterFirst), static_cast<long long>(rssAfter));
  if (!answering) state.SkipWithError("the server stopped answering");
}
BENCHMARK(BM_OscFlood)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
