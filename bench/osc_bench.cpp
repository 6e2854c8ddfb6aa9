// OSC server benchmarks: a flood of malformed and valid datagrams (the server keeps answering;
// memory stays flat), and the cost of the OSC hop in front of a fan-out to 100 projectors beside
// the same exchanges by the minimal blocking client.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/services/osc_service.h"
#include "core/services/panasonic_protocol_service.h"
#include "features/workspace/presentation/providers/osc_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "support/fake_clock.h"
#include "support/fake_projector.h"
#include "support/minimal_client.h"
#include "support/osc_test_peer.h"

namespace halvex {
namespace {

// The flood's refusals would otherwise fill the terminal.
void dropDebugLine(QtMsgType, const QMessageLogContext&, const QString&) {}

qint64 residentKb() { return bench::procStatusKb("VmRSS:"); }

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

class FixedOscSettings : public OscSettingsLink {
 public:
  explicit FixedOscSettings(quint16 port) : _port(port) {}
  OscSettingsSnapshot read() const override {
    return {QStringLiteral("127.0.0.1"), _port, QStringLiteral("127.0.0.1"), 9};
  }
  void setOscActive(bool) override {}

 private:
  quint16 _port;
};
// --- the OSC hop in front of a fan-out ---------------------------------------------------

constexpr int kProjectors = 100;

struct FanOutRig {
  std::vector<std::unique_ptr<test::FakeProjectorThread>> peers;
  std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
  ProviderContainer container;
  QObject watcher;  // keeps the workspace holder, as the main screen does
  WorkspaceNotifier* workspace = nullptr;
  OscNotifier* osc = nullptr;
  test::OscTestPeer sender;
  quint16 oscPort = 0;

  bool start() {
    for (int i = 0; i < kProjectors; ++i) {
      peers.push_back(std::make_unique<test::FakeProjectorThread>());
      if (!peers.back()->start()) return false;
    }
    QList<ProjectorNode> nodes;
    for (const auto& p : peers)
      nodes.append(ProjectorNode{}.copyWith({.ipAddress = p->projector().ip(),
                                             .port = p->projector().port(),
                                             .login = QStringLiteral("admin"),
                                             .password = QStringLiteral("panasonic"),
                                             .connectionStatus = ConnectionStatus::connected}));
    for (qsizetype i = 0; i < nodes.size(); ++i) nodes[i].id = QStringLiteral("p%1").arg(i);
    oscPort = test::freeUdpPort();
    container.overrideWith(workspaceProvider, [](ProviderContainer& c) {
      WorkspaceSettings s;
      s.pollInterval = std::chrono::hours(1);  // no poll pass during the rounds
      return new WorkspaceNotifier(c, s);
    });
    workspace = &container.watch(workspaceProvider, &watcher);
    workspace->setNodes(nodes);
    container.overrideWith(oscProvider, [this](ProviderContainer& c) {
      OscNotifierSettings s;
      s.service.clock = clock;
      s.settings = [this](ProviderContainer&) { return std::make_unique<FixedOscSettings>(oscPort); };
      return new OscNotifier(c, s);
    });
    osc = &container.read(oscProvider);
    QCoro::waitFor(osc->start());
    return osc->state();
  }

  void resetRecords() {
    for (auto& p : peers) p->projector().resetRecord();
  }
  bool lastHasShutterClosed() const { return peers.back()->projector().exchangeCount("OSH:1") >= 1; }
  bool allDone() const {
    for (const auto& p : peers)
      if (p->projector().exchangeCount("OSH:1") < 1 || p->projector().openConnections() > 0) return false;
    return true;
  }
};

// Microseconds from the first byte out to the last projector having received "OSH:1".
template <typename Kick, typename Done>
double timeRound(FanOutRig& rig, Kick&& kick, Done&& reached) {
  rig.resetRecords();
  QElapsedTimer timer;
  timer.start();
  kick();
  while (!reached()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  const double us = static_cast<double>(timer.nsecsElapsed()) / 1000.0;
  // Let the round finish (replies, log entries) before the next one starts.
  while (!rig.allDone()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  return us;
}

using bench::medianOf;

void BM_OscFanOutBesideMinimalClient(benchmark::State& state) {
  const auto previousHandler = qInstallMessageHandler(dropDebugLine);
  FanOutRig rig;
  if (!rig.start()) {
    qInstallMessageHandler(previousHandler);
    state.SkipWithError("could not start the rig");
    return;
  }
  const QByteArray datagram = test::oscMessage("/tovan/all/shutter/close");
  std::vector<double> viaOsc, viaFanOut, viaMinimal;
  std::vector<std::pair<std::string, int>> targets;
  for (const auto& p : rig.peers) targets.push_back({p->projector().ip().toStdString(), p->projector().port()});
  for (auto _ : state) {
    // Alternating, so that load on the machine falls on all three alike.
    rig.clock->advanceMs(1000);  // past the de-bounce window of the address
    viaOsc.push_back(timeRound(
        rig, [&] { rig.sender.send(datagram, rig.oscPort); }, [&] { return rig.lastHasShutterClosed(); }));
    viaFanOut.push_back(timeRound(
        rig, [&] { (void)rig.workspace->sendCommandToAll(halvex::commands::shutterClose()); },
        [&] { return rig.lastHasShutterClosed(); }));
    viaMinimal.push_back(timeRound(
        rig,
        [&] {
          for (const auto& [ip, port] : targets) test::minimalExchange(ip, port, "admin", "panasonic", "OSH:1");
        },
        [] { return true; }));
  }
  qInstallMessageHandler(previousHandler);
  const double osc = medianOf(viaOsc), direct = medianOf(viaFanOut), minimal = medianOf(viaMinimal);
  state.counters["osc_ms"] = osc / 1000;
  state.counters["fanout_ms"] = direct / 1000;
  state.counters["minimal_ms"] = minimal / 1000;
  std::printf(
      "fan-out of \"OSH:1\" to %d fake projectors (median of %zu rounds):\n"
      "  OSC datagram -> last projector:        %8.2f ms\n"
      "  fan-out alone -> last projector:       %8.2f ms\n"
      "  minimal client, same 100 exchanges:    %8.2f ms\n"
      "  ratio OSC / minimal client:            %8.2f (goal <= 1.20)\n"
      "  ratio OSC / fan-out alone:             %8.2f (the OSC hop alone)\n",
      kProjectors, viaOsc.size(), osc / 1000, direct / 1000, minimal / 1000, minimal > 0 ? osc / minimal : 0,
      direct > 0 ? osc / direct : 0);
}
BENCHMARK(BM_OscFanOutBesideMinimalClient)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex

int main(int argc, char** argv) { return halvex::bench::runBenchmarks(argc, argv); }
