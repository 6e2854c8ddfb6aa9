// The workspace's own cost around its exchanges: one poll pass over 500 reachable projectors
// (probe plus 11 queries each, 6000 exchanges) and one sendCommandToAll to 500 projectors,
// each beside the minimal blocking client doing the same exchanges against the same peers in
// the same run. The 500 fake projectors share one thread of their own, so the peers never
// run on the client's event loop. Goal: the workspace takes at most 1.5 times the minimal
// client. Also prints the process's peak memory with 500 projectors (fakes included).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/workspace/presentation/providers/event_log_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "support/fake_projector.h"
#include "support/minimal_client.h"

namespace {

using halvex::ConnectionStatus;
using halvex::ProjectorNode;
using halvex::WorkspaceNotifier;
using halvex::test::FakeProjector;

constexpr int kProjectors = 500;
// The probe ("QID"), then the 11 monitoring queries.
const char* const kQueries[] = {"QID",       "QID",       "QSN",   "QPW",   "QSH",       "QIN",
                                "QVX:NSGS1", "QVX:RTMS1", "QTM:0", "QTM:1", "QVX:VMOI2", "QVX:ERRS2"};
const char* const kCommand = "OSH:0";

// 500 fake projectors on one thread of their own, on 127.0.0.1 to 127.0.0.250, two each.
class PeerFarm {
 public:
  PeerFarm() {
    _thread.start();
    _context->moveToThread(&_thread);
    QMetaObject::invokeMethod(
        _context.get(),
        [this] {
          for (int i = 0; i < kProjectors; ++i) {
            FakeProjector::Options o;
            o.address = QHostAddress(QStringLiteral("127.0.0.%1").arg(1 + i % 250));
            auto* fake = new FakeProjector(o);
            if (fake->start())
              _fakes.push_back(fake);
            else
              delete fake;
          }
        },
        Qt::BlockingQueuedConnection);
  }
  ~PeerFarm() {
    QMetaObject::invokeMethod(
        _context.get(), [this] { qDeleteAll(_fakes); }, Qt::BlockingQueuedConnection);
    _thread.quit();
    _thread.wait();
    _context.reset();  // its thread has ended
  }
  const std::vector<FakeProjector*>& fakes() const { return _fakes; }
  // The fakes keep a record of every connection; drop it so the memory figure is ours.
  void resetRecords() {
    for (auto* f : _fakes) f->resetRecord();
  }

 private:
  QThread _thread;
  std::unique_ptr<QObject> _context = std::make_unique<QObject>();
  std::vector<FakeProjector*> _fakes;
};

using halvex::bench::medianOf;
using halvex::bench::procStatusKb;

template <typename F>
double millis(F&& work) {
  QElapsedTimer t;
  t.start();
  work();
  return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        ms[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, std::vector<double>> ms;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const long rssBefore = procStatusKb("VmRSS:");
  PeerFarm farm;
  if (static_cast<int>(farm.fakes().size()) != kProjectors) {
    std::fprintf(stderr, "only %zu of %d fake projectors started\n", farm.fakes().size(), kProjectors);
    return 1;
  }

  halvex::ProviderContainer container;
  halvex::WorkspaceSettings settings;
  settings.pollInterval = std::chrono::hours(1);  // passes are started by hand here
  container.overrideWith(halvex::workspaceProvider,
                         [settings](halvex::ProviderContainer& c) { return new WorkspaceNotifier(c, settings); });
  QObject watcher;
  WorkspaceNotifier& ws = container.watch(halvex::workspaceProvider, &watcher);

  QList<ProjectorNode> nodes;
  struct Peer {
    std::string ip;
    int port;
  };
  std::vector<Peer> peers;
  for (int i = 0; i < kProjectors; ++i) {
    const FakeProjector* f = farm.fakes()[i];
    ProjectorNode n;
    n.id = QString::number(i);
    n.name = QStringLiteral("Projector %1").arg(i + 1);
    n.ipAddress = f->ip();
    n.port = f->port();
    n.login = QStringLiteral("admin");
    n.password = QStringLiteral("panasonic");
    n.connectionStatus = ConnectionStatus::connected;
    nodes.append(n);
    peers.push_back({f->ip().toStdString(), f->port()});
  }
  ws.setNodes(nodes);
  const long rssFarm = procStatusKb("VmRSS:");

  // The fakes' per-connection record would otherwise dominate the memory figure: clear it
  // every few milliseconds while the workspace runs, and after each projector of the minimal
  // client. Correctness is judged from the records and the log, not from the fakes' counts.
  QTimer recordReset;
  QObject::connect(&recordReset, &QTimer::timeout, &recordReset, [&farm] { farm.resetRecords(); });
  recordReset.start(5);

  halvex::EventLogNotifier& log = container.read(halvex::eventLogProvider);
  bool failed = false;
  const auto workspacePass = [&] {
    QCoro::waitFor(ws.poller().pollAllProjectors());
    for (const auto& n : ws.state())
      if (n.connectionStatus != ConnectionStatus::connected || n.serialNumber != QStringLiteral("SH1234567") ||
          n.errors != QStringLiteral("NO ERRORS"))
        failed = true;
  };
  const auto minimalPass = [&] {
    for (const Peer& p : peers) {
      for (const char* q : kQueries)
        if (!halvex::test::minimalExchange(p.ip, p.port, "admin", "panasonic", q)) failed = true;
      farm.resetRecords();
    }
  };
  const auto workspaceSend = [&] {
    QCoro::waitFor(ws.fanOut().sendCommandToAll(halvex::ProjectorCommand::fromText(QString::fromLatin1(kCommand))));
    int sent = 0;
    for (const auto& e : log.state())
      if (e.message().startsWith(QStringLiteral("Sent: "))) ++sent;
    log.clear();
    if (sent != kProjectors) failed = true;
  };
  const auto minimalSend = [&] {
    for (const Peer& p : peers) {
      if (!halvex::test::minimalExchange(p.ip, p.port, "admin", "panasonic", kCommand)) failed = true;
      farm.resetRecords();
    }
  };

  const auto timed = [](auto work) {
    return [work](benchmark::State& state) {
      for (auto _ : state) state.SetIterationTime(millis(work) / 1000.0);
    };
  };
  for (auto [name, work] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
           {"poll_pass_500/minimal_client", minimalPass},
           {"poll_pass_500/workspace", workspacePass},
           {"send_all_500/minimal_client", minimalSend},
           {"send_all_500/workspace", workspaceSend}})
    benchmark::RegisterBenchmark(name, timed(work))
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);

  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // Alternating rounds, so that the load of a shared machine falls on both alike; these
  // ratios are the ones to judge by.
  constexpr int kRounds = 5;
  std::vector<double> passMin, passWs, passRatio, sendMin, sendWs, sendRatio;
  for (int r = 0; r < kRounds; ++r) {
    passMin.push_back(millis(minimalPass));
    passWs.push_back(millis(workspacePass));
    passRatio.push_back(passWs.back() / passMin.back());
    sendMin.push_back(millis(minimalSend));
    sendWs.push_back(millis(workspaceSend));
    sendRatio.push_back(sendWs.back() / sendMin.back());
  }
  std::printf("\nalternating rounds (%d), medians:\n", kRounds);
  std::printf(
      "  poll pass, 500 projectors x 12 exchanges: minimal %8.1f ms, workspace %8.1f ms, ratio %5.2f (goal <= 1.50)\n",
      medianOf(passMin), medianOf(passWs), medianOf(passRatio));
  std::printf(
      "  sendCommandToAll, 500 projectors:         minimal %8.1f ms, workspace %8.1f ms, ratio %5.2f (goal <= 1.50)\n",
      medianOf(sendMin), medianOf(sendWs), medianOf(sendRatio));
  std::printf(
      "  memory (kB): at start %ld, with 500 fakes and 500 records %ld, now %ld, peak %ld (VmHWM, fakes included)\n",
      rssBefore, rssFarm, procStatusKb("VmRSS:"), procStatusKb("VmHWM:"));
  if (failed) std::printf("  WARNING: some exchanges failed; the figures are not comparable\n");
  return failed ? 1 : 0;
}
