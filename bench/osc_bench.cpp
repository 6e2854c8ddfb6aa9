// OSC server benchmarks: a flood of malformed and valid datagrams (the server keeps answering;
// memory stays flat), the cost of the OSC hop in front of a fan-out to 100 projectors beside
// the same exchanges by the minimal blocking client, and a flood of valid commands against slow
// projectors (the loop stays responsive, descriptors stay bounded, a later command gets through).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "core/services/osc_path_table.h"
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

// Memory resident now, not the peak; -1 when /proc cannot be read, and that value goes into the
// counters as it is.
qint64 residentKb() { return bench::procStatusKb("VmRSS:"); }

// One pass of the flood: seven fixed datagrams, sound and broken, then one message for each
// distinct address.
std::vector<QByteArray> floodMix(int uniqueAddresses) {
  using namespace test;
  // In order: a plain message; the same inside a bundle, after an eight-byte time tag and the size
  // 24; one with the argument type T; one cut short; an address without its leading slash; raw
  // bytes; and a group that does not exist. The cut one would have 28 bytes, 20 for the padded
  // address, 4 for the type tag and 4 for the integer, so 26 ends inside the integer. The raw
  // bytes need the explicit length 11, because they begin with a zero that would end a C string at
  // once.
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
  // Ends at once without a result, so the flood measures the server and no fan-out. The coroutine
  // is an inner lambda without captures and therefore refers to nothing that could be gone when it
  // resumes.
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
  // 1007 entries; 100,000 datagrams go through them 99 times and then 307 entries further. Rounds
  // begin at the first entry again, so later ones bring no new addresses.
  const auto mix = floodMix(1000);
  constexpr int kDatagrams = 100'000;
  // Read after the mix is built, which keeps its memory out of the growth.
  const qint64 rssBefore = residentKb();
  qint64 rssAfterFirst = 0;
  int round = 0;
  bool answering = true;
  quint64 receivedBefore = 0;
  for (auto _ : state) {
    // Overwritten in each round, so the difference after the loop covers the last round alone, its
    // status request included.
    receivedBefore = service.datagramsReceived();
    for (int i = 0; i < kDatagrams; ++i) {
      peer.send(mix[static_cast<size_t>(i) % mix.size()], port);
      // Let the server read now and then, as a real sender's pacing would; the rest is the
      // kernel's buffer, which drops what does not fit.
      if (i % 8 == 7) QCoreApplication::processEvents();
    }
    // Gives the server a chance to read what is still queued before it is asked for its status.
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    // Throws away answers to the flood; they would otherwise count towards the three datagrams
    // awaited below.
    peer.clear();
    peer.send(test::oscMessage("/tovan/status"), port);
    // One failure sticks, and && then skips the wait, so a silent server costs the two seconds
    // once and not in each round.
    answering = answering && peer.waitForDatagrams(3, 2000).size() >= 3;
    // The first round fills tables and buffers. Growth from here to the end is the figure that
    // shows whether memory stays flat.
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
// A fixed count, so the memory figures of two runs follow the same 500,000 datagrams.
BENCHMARK(BM_OscFlood)->Iterations(5)->Unit(benchmark::kMillisecond);

// Settings held in memory for the rig: reading gives loopback addresses and the port passed in,
// and the active flag is dropped.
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

  // The fake clock holds the de-bounce still; a flood runs on the real one.
  bool start(int projectors = kProjectors, int replyDelayMs = 0, bool realClock = false) {
    for (int i = 0; i < projectors; ++i) {
      test::FakeProjector::Options options;
      options.replyDelayMs = replyDelayMs;
      peers.push_back(std::make_unique<test::FakeProjectorThread>(options));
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
    container.overrideWith(oscProvider, [this, realClock](ProviderContainer& c) {
      OscNotifierSettings s;
      if (!realClock) s.service.clock = clock;
      s.settings = [this](ProviderContainer&) { return std::make_unique<FixedOscSettings>(oscPort); };
      return new OscNotifier(c, s);
    });
    osc = &container.read(oscProvider);
    QCoro::waitFor(osc->start());
    return osc->state();
  }

  // Sets the counts back before a round; old ones would end the next wait at once.
  void resetRecords() {
    for (auto& p : peers) p->projector().resetRecord();
  }
  // Looks at the last projector in the list, not at whichever finishes last, and so costs one
  // count per turn of the wait.
  bool lastHasShutterClosed() const { return peers.back()->projector().exchangeCount("OSH:1") >= 1; }
  // Stricter than the check above: every projector has had the command and has no connection open,
  // so nothing of this round runs into the next.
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
  // The loop sleeps until its next event, as the program's own loop does: a spinning loop
  // takes a whole core and, on a busy machine, loses the CPU to the peers' threads more often
  // than the minimal client, which sleeps in its blocking calls. The last projector's reply
  // wakes it.
  while (!reached()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const double us = static_cast<double>(timer.nsecsElapsed()) / 1000.0;
  // Let the round finish (replies, log entries) before the next one starts; the timer wakes
  // the loop to look at the peers, which post nothing to it.
  QTimer poll;
  poll.start(1);
  while (!rig.allDone()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  poll.stop();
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
        rig, [&] { (void)rig.workspace->fanOut().sendCommandToAll(halvex::commands::shutterClose()); },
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

// --- a flood of valid commands against slow projectors -----------------------------------

constexpr int kSlowProjectors = 20;
constexpr int kSlowReplyMs = 10;
constexpr int kFloodPerSecond = 1000;
constexpr int kFloodSeconds = 5;

std::atomic<int> droppedLines{0};
void countDroppedLine(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (text.startsWith(QLatin1String("OSC: Too many commands waiting"))) droppedLines.fetch_add(1);
}

int openDescriptors() { return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).count()) - 2; }

// Sends `datagrams` round-robin to the port at a steady rate from a thread and a socket of its
// own, so the loop under test does nothing but receive.
void sendPaced(quint16 port, const std::vector<QByteArray>& datagrams, int perSecond, int seconds) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const auto start = std::chrono::steady_clock::now();
  const long total = static_cast<long>(perSecond) * seconds;
  for (long i = 0; i < total; ++i) {
    std::this_thread::sleep_until(start + std::chrono::microseconds(i * 1'000'000 / perSecond));
    const QByteArray& d = datagrams[static_cast<size_t>(i) % datagrams.size()];
    ::sendto(fd, d.constData(), static_cast<size_t>(d.size()), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }
  ::close(fd);
}

void BM_OscFloodAgainstSlowProjectors(benchmark::State& state) {
  const auto previousHandler = qInstallMessageHandler(countDroppedLine);
  FanOutRig rig;
  if (!rig.start(kSlowProjectors, kSlowReplyMs, true)) {
    qInstallMessageHandler(previousHandler);
    state.SkipWithError("could not start the rig");
    return;
  }
  // Every path of the table to all projectors, one after another: each address comes back
  // after about 100 ms, past its de-bounce, so every datagram is a command. One path is kept
  // for the command after the flood.
  const QByteArray afterPath = "quad-pixel/on";
  const QString afterCommand = QStringLiteral("VXX:QPDI1=+00001");
  std::vector<QByteArray> flood;
  for (const OscPathEntry& e : oscPathTable())
    if (QByteArray(e.path) != afterPath) flood.push_back(test::oscMessage("/tovan/all/" + QByteArray(e.path)));
  const OscServiceSettings bounds;
  const int baseline = openDescriptors();
  const int allowed = baseline + 2 * bounds.maxCommandsRunning + 8;

  double longestGapMs = 0, afterMs = -1;
  int peakDescriptors = 0, peakRunning = 0;
  qsizetype peakWaiting = 0;
  for (auto _ : state) {
    droppedLines = 0;
    QElapsedTimer loop;
    loop.start();
    qint64 lastTickNs = loop.nsecsElapsed();
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      const qint64 now = loop.nsecsElapsed();
      longestGapMs = std::max(longestGapMs, static_cast<double>(now - lastTickNs) / 1e6);
      lastTickNs = now;
      peakDescriptors = std::max(peakDescriptors, openDescriptors());
      peakRunning = std::max(peakRunning, rig.osc->service().commandsRunning());
      peakWaiting = std::max(peakWaiting, rig.osc->service().commandsWaiting());
    });
    ticker.start();
    std::atomic<bool> flooding{true};
    std::thread sender([&] {
      sendPaced(rig.oscPort, flood, kFloodPerSecond, kFloodSeconds);
      flooding = false;
    });
    // Sleeping between events as the program's loop does; the ticker wakes it every 1 ms.
    while (flooding) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    sender.join();

    // The first command after the flood, until the first projector of the list has it.
    auto& first = rig.peers.front()->projector();
    QElapsedTimer after;
    after.start();
    rig.sender.send(test::oscMessage("/tovan/all/" + afterPath), rig.oscPort);
    while (first.exchangeCount(afterCommand) < 1 && after.elapsed() < 10'000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (first.exchangeCount(afterCommand) >= 1) afterMs = static_cast<double>(after.nsecsElapsed()) / 1e6;
    ticker.stop();
    // Let every fan-out end before the rig goes.
    QElapsedTimer drain;
    drain.start();
    while ((rig.osc->service().commandsRunning() > 0 || rig.osc->service().commandsWaiting() > 0) &&
           drain.elapsed() < 30'000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  qInstallMessageHandler(previousHandler);
  state.counters["longest_gap_ms"] = longestGapMs;
  state.counters["peak_fds"] = peakDescriptors;
  state.counters["after_ms"] = afterMs;
  std::printf(
      "OSC flood: %d valid commands/s for %d s to %d projectors answering after %d ms "
      "(at most %d commands running, %d waiting):\n"
      "  longest UI loop gap during the flood:   %8.1f ms (goal <= 100)\n"
      "  open descriptors: %d before, peak %d      (goal <= %d)\n"
      "  first command after the flood reached its projector after %8.1f ms (goal <= 1000)\n"
      "  peak commands running %d, waiting %lld; %d dropped with a debug line\n",
      kFloodPerSecond, kFloodSeconds, kSlowProjectors, kSlowReplyMs, bounds.maxCommandsRunning,
      bounds.maxCommandsWaiting, longestGapMs, baseline, peakDescriptors, allowed, afterMs, peakRunning,
      static_cast<long long>(peakWaiting), droppedLines.load());
  if (afterMs < 0) state.SkipWithError("the command after the flood never reached its projector");
}
BENCHMARK(BM_OscFloodAgainstSlowProjectors)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex

int main(int argc, char** argv) { return halvex::bench::runBenchmarks(argc, argv); }
