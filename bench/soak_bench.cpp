// Soak: 500 fake projectors on 127.0.0.x, a tenth of them faulty (silent after accept, a
// foreign greeting, a close without a line, a reply that streams without CR, and ones that die
// in the middle of a pass and come back two passes later; all in a process of their own),
// polled by the real workspace holder
// pass after pass with a short pause, while OSC datagrams arrive at a running OSC server and
// fan-outs go to every projector. Prints the pass times, the resident memory at pass 1, every
// tenth and the last, the heap in use after a warm-up against the end (judged at every pass
// count, so the short CI run checks it too), whether every reachable projector was queried in
// every pass, the connectivity log entries against the transitions seen, and the open file
// descriptors at the end against the start. Exits non-zero when a check fails.
//
//   soak_bench [--passes=N] [--fanouts=0] [--osc=0]   (100 passes by default; CI runs a short
//   form under ASan)
#include <malloc.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "bench_support.h"
#include "core/services/osc_codec.h"
#include "core/services/osc_service.h"
#include "features/workspace/domain/osc_status_counts.h"
#include "features/workspace/presentation/providers/event_log_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "support/fake_projector.h"
#include "support/spin.h"

#if defined(__SANITIZE_ADDRESS__)
#define HALVEX_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVEX_SOAK_ASAN 1
#endif
#endif
#ifdef HALVEX_SOAK_ASAN
// The sanitizer runtime's public call (gcc ships no header for it): bytes in live blocks.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using halvex::ConnectionStatus;
using halvex::ProjectorNode;
using halvex::WorkspaceNotifier;
using halvex::test::FakeProjector;
using Fault = FakeProjector::Fault;
using halvex::test::spinFor;

constexpr int kProjectors = 500;
constexpr int kFaultyEach = 10;  // five kinds, 50 in all
constexpr int kPauseMs = 20;     // between passes
// Heap growth allowed from the end of the warm-up to the end of the run: some for what settles
// late (the event log filling to its limit, allocator and Qt bookkeeping; about 70 kB here) and
// a little per pass. One block of 32 bytes kept per exchange (some 6,000 a pass) goes past it
// within two passes, so the three passes CI runs catch it.
constexpr long long kGrowthBaseBytes = 256 * 1024;
constexpr long long kGrowthPerPassBytes = 4 * 1024;

// Passes before memory is first taken: the first pass brings every projector online and
// fills the event log to its limit; long runs take a tenth more to settle.
int warmUpPasses(int passes) { return std::clamp(passes / 10, 1, 10); }

// Bytes the program holds on the heap, without the allocator's free pages or, under ASan, its
// quarantine of freed blocks: the figure a leak or an ever-growing list raises.
long long liveHeapBytes() {
#ifdef HALVEX_SOAK_ASAN
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long long>(m.uordblks + m.hblkhd);
#endif
}

enum class Kind { healthy, silent, foreign, closeEarly, streaming, dying };

const char* kindName(Kind k) {
  switch (k) {
    case Kind::healthy:
      return "healthy";
    case Kind::silent:
      return "silent after accept";
    case Kind::foreign:
      return "foreign greeting";
    case Kind::closeEarly:
      return "close without a line";
    case Kind::streaming:
      return "reply streams without CR";
    case Kind::dying:
      return "dies mid-pass, comes back";
  }
  return "";
}

// Faulty ones are spread over the list, so they sit between healthy ones in every pass.
Kind kindOf(int i) {
  if (i % 10 != 7) return Kind::healthy;
  switch ((i / 10) % 5) {
    case 0:
      return Kind::silent;
    case 1:
      return Kind::foreign;
    case 2:
      return Kind::closeEarly;
    case 3:
      return Kind::streaming;
    default:
      return Kind::dying;
  }
}

Fault faultOf(Kind k) {
  switch (k) {
    case Kind::silent:
      return Fault::silentAfterAccept;
    case Kind::foreign:
      return Fault::foreignGreeting;
    case Kind::closeEarly:
      return Fault::closeWithoutLine;
    case Kind::streaming:
      return Fault::streamWithoutCr;
    default:
      return Fault::none;
  }
}

QHostAddress addressOf(int i) { return QHostAddress(QStringLiteral("127.0.0.%1").arg(1 + i % 250)); }

QString projectorName(int i) { return QStringLiteral("Projector %1").arg(i + 1); }

// What each open file descriptor refers to ("socket:[123]", "anon_inode:[eventfd]", ...).
QStringList openFileDescriptors() {
  QStringList out;
  const QDir dir(QStringLiteral("/proc/self/fd"));
  for (const QFileInfo& fd : dir.entryInfoList(QDir::NoDotAndDotDot | QDir::System | QDir::AllEntries))
    out.append(fd.symLinkTarget().isEmpty() ? QFile::symLinkTarget(fd.filePath()) : fd.symLinkTarget());
  return out;
}

// A port that is free on the address now, for a projector that must come back on it.
quint16 freePort(const QHostAddress& address) {
  QTcpServer probe;
  if (!probe.listen(address, 0)) return 0;
  return probe.serverPort();
}

// The fakes on one thread of their own (in the farm process).
class PeerFarm {
 public:
  PeerFarm() {
    _thread.start();
    _context->moveToThread(&_thread);
    onFarm([this] {
      for (int i = 0; i < kProjectors; ++i) {
        FakeProjector::Options o;
        o.address = addressOf(i);
        o.fault = faultOf(kindOf(i));
        if (kindOf(i) == Kind::dying) o.port = freePort(o.address);
        _options.push_back(o);
        auto* fake = make(i, o);
        if (!fake->start()) {
          delete fake;
          fake = nullptr;
        }
        _fakes.push_back(fake);
      }
    });
  }
  ~PeerFarm() {
    onFarm([this] {
      for (auto* f : _fakes) delete f;
      _fakes.clear();
    });
    _thread.quit();
    _thread.wait();
    _context.reset();
  }
  bool allStarted() const {
    return std::all_of(_fakes.begin(), _fakes.end(), [](FakeProjector* f) { return f != nullptr; });
  }
  QString ip(int i) const { return _fakes[i]->ip(); }
  int port(int i) const { return _fakes[i]->port(); }
  bool alive(int i) const { return _fakes[i] != nullptr; }
  int exchanges(int i, const QString& command) const { return _fakes[i] ? _fakes[i]->exchangeCount(command) : 0; }
  // Drops a projector with its open connections, as a unit that loses power.
  void kill(int i) {
    onFarm([this, i] {
      delete _fakes[i];
      _fakes[i] = nullptr;
    });
  }
  // Brings it back on the same address and port.
  bool revive(int i) {
    bool ok = false;
    onFarm([this, i, &ok] {
      auto* fake = make(i, _options[i]);
      ok = fake->start();
      if (ok)
        _fakes[i] = fake;
      else
        delete fake;
    });
    return ok;
  }
  void resetRecords() {
    onFarm([this] {
      for (auto* f : _fakes)
        if (f) f->resetRecord();
    });
  }

 private:
  // Each answers "QID" with its own name, so the names the poll writes stay apart.
  static FakeProjector* make(int i, const FakeProjector::Options& o) {
    auto* fake = new FakeProjector(o);
    fake->setReply(QStringLiteral("QID"), projectorName(i));
    return fake;
  }
  template <class F>
  void onFarm(F work) {
    QMetaObject::invokeMethod(_context.get(), work, Qt::BlockingQueuedConnection);
  }
  QThread _thread;
  std::unique_ptr<QObject> _context = std::make_unique<QObject>();
  std::vector<FakeProjector*> _fakes;
  std::vector<FakeProjector::Options> _options;
};

// The fakes live in a process of their own, so the memory and descriptor figures are the
// workspace's alone. The two talk over a socket pair, one line per request and reply.
class RemoteFarm {
 public:
  // Forks the farm process; call before anything else starts threads.
  static std::unique_ptr<RemoteFarm> start(int argc, char** argv);
  ~RemoteFarm() {
    if (_io) std::fclose(_io);  // the farm ends when it reads the end of the stream
    int status = 0;
    if (_child > 0) ::waitpid(_child, &status, 0);
  }
  bool allStarted() const { return _ips.size() == static_cast<size_t>(kProjectors); }
  QString ip(int i) const { return _ips[i]; }
  int port(int i) const { return _ports[i]; }
  bool alive(int i) const { return !_dead.count(i); }
  void kill(int i) {
    if (request(QStringLiteral("kill %1").arg(i)).startsWith("ok")) _dead.insert(i);
  }
  bool revive(int i) {
    if (!request(QStringLiteral("revive %1").arg(i)).startsWith("ok")) return false;
    _dead.erase(i);
    return true;
  }
  void resetRecords() { request(QStringLiteral("reset")); }
  // Exchanges of `command` per projector since the last reset.
  std::vector<int> exchanges(const QString& command) {
    std::vector<int> out;
    const QList<QByteArray> fields = request(QStringLiteral("count ") + command).split(' ');
    for (qsizetype i = 1; i < fields.size(); ++i) out.push_back(fields[i].toInt());
    out.resize(kProjectors, 0);
    return out;
  }

 private:
  static int serve(int fd, int argc, char** argv);
  QByteArray request(const QString& line) {
    std::fprintf(_io, "%s\n", line.toUtf8().constData());
    std::fflush(_io);
    return readLine(_io);
  }
  static QByteArray readLine(FILE* io) {
    char* buffer = nullptr;
    size_t size = 0;
    const ssize_t n = ::getline(&buffer, &size, io);
    QByteArray line = n > 0 ? QByteArray(buffer, n).trimmed() : QByteArray();
    std::free(buffer);
    return line;
  }
  FILE* _io = nullptr;
  pid_t _child = -1;
  std::vector<QString> _ips;
  std::vector<int> _ports;
  std::set<int> _dead;
};

std::unique_ptr<RemoteFarm> RemoteFarm::start(int argc, char** argv) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return nullptr;
  const pid_t child = ::fork();
  if (child < 0) return nullptr;
  if (child == 0) {
    ::close(fds[0]);
    std::_Exit(serve(fds[1], argc, argv));
  }
  ::close(fds[1]);
  auto farm = std::unique_ptr<RemoteFarm>(new RemoteFarm);
  farm->_child = child;
  farm->_io = ::fdopen(fds[0], "r+");
  const QList<QByteArray> ready = readLine(farm->_io).split(' ');
  for (qsizetype i = 1; i < ready.size(); ++i) {
    const QList<QByteArray> ipPort = ready[i].split(':');
    if (ipPort.size() != 2) continue;
    farm->_ips.push_back(QString::fromLatin1(ipPort[0]));
    farm->_ports.push_back(ipPort[1].toInt());
  }
  return farm;
}

int RemoteFarm::serve(int fd, int argc, char** argv) {
  QCoreApplication app(argc, argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  FILE* io = ::fdopen(fd, "r+");
  auto farm = std::make_unique<PeerFarm>();
  QByteArray ready = "ready";
  if (farm->allStarted())
    for (int i = 0; i < kProjectors; ++i)
      ready += ' ' + farm->ip(i).toLatin1() + ':' + QByteArray::number(farm->port(i));
  std::fprintf(io, "%s\n", ready.constData());
  std::fflush(io);
  for (;;) {
    const QByteArray line = readLine(io);
    if (line.isEmpty()) break;
    const QList<QByteArray> words = line.split(' ');
    QByteArray reply = "ok";
    if (words[0] == "kill") {
      farm->kill(words.value(1).toInt());
    } else if (words[0] == "revive") {
      if (!farm->revive(words.value(1).toInt())) reply = "fail";
    } else if (words[0] == "reset") {
      farm->resetRecords();
    } else if (words[0] == "count") {
      const QString command = QString::fromLatin1(words.value(1));
      for (int i = 0; i < kProjectors; ++i) reply += ' ' + QByteArray::number(farm->exchanges(i, command));
    }
    std::fprintf(io, "%s\n", reply.constData());
    std::fflush(io);
  }
  farm.reset();
  std::fclose(io);
  return 0;
}

int argumentValue(int argc, char** argv, const char* name, int fallback) {
  const size_t n = std::strlen(name);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=') return std::atoi(argv[i] + n + 1);
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  auto remoteFarm = RemoteFarm::start(argc, argv);
  if (!remoteFarm) {
    std::fprintf(stderr, "the fake projectors' process did not start\n");
    return 1;
  }
  QCoreApplication app(argc, argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  const int passes = std::max(1, argumentValue(argc, argv, "--passes", 100));
  // For telling causes apart: --fanouts=0 or --osc=0 leave that traffic out.
  const bool withFanOuts = argumentValue(argc, argv, "--fanouts", 1) != 0;
  const bool withOsc = argumentValue(argc, argv, "--osc", 1) != 0;
  bool failed = false;
  const auto fail = [&failed](const char* what) {
    std::printf("  FAILED: %s\n", what);
    failed = true;
  };

  {
    RemoteFarm& farm = *remoteFarm;
    if (!farm.allStarted()) {
      std::fprintf(stderr, "not every fake projector started\n");
      return 1;
    }

    halvex::ProviderContainer container;
    halvex::WorkspaceSettings settings;
    // Short time-outs so a pass over 50 faulty units stays short, yet far above what loopback
    // needs even under sanitizers on a busy machine (a healthy unit that missed them would
    // count as skipped). The passes are started here, one after the other.
    settings.timeouts = {.connectMs = 1000, .greetingMs = 250, .replyMs = 250, .checkConnectionMs = 500};
    settings.pollInterval = std::chrono::hours(1);
    settings.shutterRereadAfterPowerOn = std::chrono::milliseconds(50);
    settings.shutterRereadAfterPowerOff = std::chrono::milliseconds(50);
    container.overrideWith(halvex::workspaceProvider,
                           [settings](halvex::ProviderContainer& c) { return new WorkspaceNotifier(c, settings); });
    QObject watcher;
    WorkspaceNotifier& ws = container.watch(halvex::workspaceProvider, &watcher);
    halvex::EventLogNotifier& log = container.watch(halvex::eventLogProvider, &watcher);

    QList<ProjectorNode> nodes;
    for (int i = 0; i < kProjectors; ++i) {
      ProjectorNode n;
      n.id = QString::number(i);
      n.name = projectorName(i);
      n.ipAddress = farm.ip(i);
      n.port = farm.port(i);
      n.login = QStringLiteral("admin");
      n.password = QStringLiteral("panasonic");
      n.connectionStatus = ConnectionStatus::offline;
      nodes.append(n);
    }
    ws.setNodes(nodes);

    // Connectivity entries as they are logged (the log keeps only its newest 500).
    std::map<QString, std::map<QString, int>> entries;  // name -> message -> count
    QObject::connect(&log, &halvex::EventLogNotifier::stateChanged, &watcher, [&] {
      if (log.state().isEmpty()) return;
      const halvex::LogEvent& e = log.state().first();
      if (e.type() == halvex::LogEventType::connectivity) ++entries[e.projectorName().value_or(QString())][e.message()];
    });

    // Fan-outs: one at a time, started by OSC datagrams and by a timer of our own.
    int fanOuts = 0;
    bool fanOutRunning = false;
    auto fanOut = [&](QString command) -> QCoro::Task<> {
      if (fanOutRunning) co_return;
      fanOutRunning = true;
      co_await ws.fanOut().sendCommandToAll(halvex::ProjectorCommand::fromText(std::move(command)));
      fanOutRunning = false;
      ++fanOuts;
    };
    QTimer fanOutTimer;
    int fanOutTurn = 0;
    QObject::connect(&fanOutTimer, &QTimer::timeout, &watcher, [&] {
      static const char* const kCommands[] = {"PON", "OSH:0", "OSH:1", "POF"};
      fanOut(QString::fromLatin1(kCommands[fanOutTurn++ % 4]));
    });
    if (withFanOuts) fanOutTimer.start(700);

    QUdpSocket statusSink;
    statusSink.bind(QHostAddress(QHostAddress::LocalHost), 0);
    QObject::connect(&statusSink, &QUdpSocket::readyRead, &watcher, [&] {
      while (statusSink.hasPendingDatagrams()) (void)statusSink.receiveDatagram();
    });
    halvex::OscService osc;
    int oscCommands = 0;
    osc.onCommand = [&](QString command, std::optional<QString>, bool) -> QCoro::Task<std::optional<QString>> {
      ++oscCommands;
      co_await fanOut(std::move(command));
      co_return std::nullopt;
    };
    osc.getStatusCounts = [&ws] { return halvex::countOscStatus(ws.state()); };
    quint16 oscPort = 0;
    {
      QUdpSocket probe;
      probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
      oscPort = probe.localPort();
    }
    if (!osc.start(QStringLiteral("127.0.0.1"), oscPort, QStringLiteral("127.0.0.1"), statusSink.localPort())) {
      std::fprintf(stderr, "the OSC server did not start\n");
      return 1;
    }
    QUdpSocket oscSender;
    oscSender.bind(QHostAddress(QHostAddress::LocalHost), 0);  // opened now, not at its first send
    QTimer oscTimer;
    int oscTurn = 0;
    QObject::connect(&oscTimer, &QTimer::timeout, &watcher, [&] {
      static const char* const kAddresses[] = {"/tovan/all/shutter/open", "/tovan/status", "/tovan/all/no/such",
                                               "/tovan/all/shutter/close"};
      const int turn = oscTurn++;
      QByteArray datagram = halvex::encodeOscInt32Message(kAddresses[turn % 4], 1);
      if (turn % 7 == 3) datagram = QByteArrayLiteral("#bundle\0garbage");  // refused, logged
      oscSender.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), oscPort);
    });
    if (withOsc) oscTimer.start(90);

    // The first connection starts Qt's proxy look-up thread, which stays for the process: make
    // it before the start figure, so the figures compare the soak alone.
    {
      const halvex::PanasonicProtocolService warmUp(settings.timeouts);
      (void)QCoro::waitFor(warmUp.checkConnection(farm.ip(0), farm.port(0)));
      spinFor(50);
    }
    const QStringList fdsAtStart = openFileDescriptors();

    std::vector<int> dyingOnes;
    for (int i = 0; i < kProjectors; ++i)
      if (kindOf(i) == Kind::dying) dyingOnes.push_back(i);

    // Stops the OSC traffic and the fan-outs and lets what is in flight end, so memory is
    // compared at rest; `resume` starts them again.
    const auto quiesce = [&] {
      oscTimer.stop();
      fanOutTimer.stop();
      spinFor(100);  // datagrams already sent are handled (and may start one more fan-out)
      const QDeadlineTimer drain(30000);
      while ((fanOutRunning || ws.poller().pendingTimerCount() > 0) && !drain.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      spinFor(200);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto resume = [&] {
      if (withOsc) oscTimer.start(90);
      if (withFanOuts) fanOutTimer.start(700);
    };

    std::vector<double> passMs;
    std::map<int, long> rssAt, trimmedAt;
    const int warmUp = passes > 1 ? warmUpPasses(passes) : passes;
    long long heapAfterWarmUp = -1;
    int skipped = 0;
    int transitions = 0;
    std::vector<ConnectionStatus> before(kProjectors, ConnectionStatus::offline);
    std::map<QString, std::map<QString, int>> expected;
    std::vector<int> diesAt(kProjectors, -1), backAt(kProjectors, -1);

    for (int pass = 1; pass <= passes; ++pass) {
      // Projectors due back come back before the pass; one whose turn it is dies in the middle.
      std::vector<bool> aliveAtStart(kProjectors);
      for (int i : dyingOnes)
        if (backAt[i] == pass) {
          if (!farm.revive(i)) fail("a projector could not come back on its port");
          backAt[i] = -1;
        }
      for (int i = 0; i < kProjectors; ++i) aliveAtStart[i] = farm.alive(i);
      QTimer killer;
      killer.setSingleShot(true);
      std::vector<int> killedNow;
      for (size_t d = 0; d < dyingOnes.size(); ++d)
        if (pass % 5 == static_cast<int>(d % 5) + 1 && farm.alive(dyingOnes[d])) killedNow.push_back(dyingOnes[d]);
      QObject::connect(&killer, &QTimer::timeout, &watcher, [&] {
        for (int i : killedNow) {
          farm.kill(i);
          backAt[i] = pass + 2;
        }
      });
      // Halfway through a pass as the median measures it (the first passes: soon after start).
      killer.start(passMs.empty() ? 50 : static_cast<int>(halvex::bench::medianOf(passMs) / 2));

      farm.resetRecords();
      QElapsedTimer t;
      t.start();
      QCoro::waitFor(ws.poller().pollAllProjectors());
      passMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
      if (killer.isActive()) {
        killer.stop();
        for (int i : killedNow) {  // the pass was quicker than half a median: die now
          farm.kill(i);
          backAt[i] = pass + 2;
        }
      }

      // Every projector that was up the whole pass was queried in it.
      const std::vector<int> queried = farm.exchanges(QStringLiteral("QSN"));
      for (int i = 0; i < kProjectors; ++i) {
        const bool upWholePass =
            aliveAtStart[i] && farm.alive(i) && std::find(killedNow.begin(), killedNow.end(), i) == killedNow.end();
        const bool answers = kindOf(i) == Kind::healthy || kindOf(i) == Kind::dying;
        if (answers && upWholePass && queried[i] < 1) ++skipped;
      }
      // Transitions the pass made, against which the log is checked.
      for (int i = 0; i < kProjectors; ++i) {
        const ConnectionStatus now = ws.state()[i].connectionStatus;
        const bool wasUp = before[i] == ConnectionStatus::connected;
        const bool isUp = now == ConnectionStatus::connected;
        if (wasUp != isUp) {
          ++transitions;
          ++expected[ws.state()[i].name][isUp ? QStringLiteral("Came online") : QStringLiteral("Went offline")];
        }
        before[i] = now;
      }
      if (pass == 1 || pass % 10 == 0 || pass == passes) {
        rssAt[pass] = halvex::bench::procStatusKb("VmRSS:");
        malloc_trim(0);  // what stays once the allocator has handed its free pages back
        trimmedAt[pass] = halvex::bench::procStatusKb("VmRSS:");
      }
      if (pass == warmUp && pass < passes) {
        quiesce();
        heapAfterWarmUp = liveHeapBytes();
        resume();
      }
      spinFor(kPauseMs);
    }

    // Let the last fan-out and the OSC traffic end, then count what is left open.
    quiesce();
    const long long heapAtEnd = liveHeapBytes();

    // Faulty kinds end offline; healthy ones connected.
    int wrongEnd = 0;
    for (int i = 0; i < kProjectors; ++i) {
      const Kind k = kindOf(i);
      const ConnectionStatus s = ws.state()[i].connectionStatus;
      if (k == Kind::healthy && s != ConnectionStatus::connected) ++wrongEnd;
      if (k != Kind::healthy && k != Kind::dying && s != ConnectionStatus::offline) ++wrongEnd;
    }

    const double median = halvex::bench::medianOf(passMs);
    const double worst = *std::max_element(passMs.begin(), passMs.end());
    // Each faulty unit costs a pass its time-outs once, and those are in the median already;
    // a pass that takes twice the median and one more exchange's full time-outs waited on
    // something beyond them (a stall), not on a slow moment of a shared machine.
    const double stallBound =
        2 * median + settings.timeouts.connectMs + settings.timeouts.greetingMs + settings.timeouts.replyMs;
    std::printf("soak: %d projectors on 127.0.0.x (%d faulty: ", kProjectors, 5 * kFaultyEach);
    for (Kind k : {Kind::silent, Kind::foreign, Kind::closeEarly, Kind::streaming, Kind::dying})
      std::printf("%d %s%s", kFaultyEach, kindName(k), k == Kind::dying ? ")" : ", ");
    std::printf(", %d passes, %d ms apart\n", passes, kPauseMs);
    std::printf("  pass time: median %.1f ms, worst %.1f ms (stall bound %.1f ms)\n", median, worst, stallBound);
    std::printf("  resident memory (kB), as it is / after malloc_trim:\n   ");
    for (const auto& [pass, kb] : rssAt) std::printf(" pass %d: %ld / %ld", pass, kb, trimmedAt[pass]);
    std::printf("\n");
    std::printf("  slowest passes:");
    std::vector<int> order(passMs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return passMs[a] > passMs[b]; });
    for (size_t i = 0; i < order.size() && i < 5; ++i) std::printf(" #%d %.0f ms", order[i] + 1, passMs[order[i]]);
    std::printf("\n");
    const int judgedPasses = passes - warmUp;
    const long long growthBound = kGrowthBaseBytes + kGrowthPerPassBytes * judgedPasses;
    if (heapAfterWarmUp >= 0)
      std::printf(
          "  heap in use (kB): after %d warm-up pass%s %lld, at the end %lld, growth over %d passes %lld "
          "(goal <= %lld)\n",
          warmUp, warmUp == 1 ? "" : "es", heapAfterWarmUp / 1024, heapAtEnd / 1024, judgedPasses,
          (heapAtEnd - heapAfterWarmUp) / 1024, growthBound / 1024);
    else
      std::printf("  heap in use (kB): %lld at the end (growth not judged: one pass)\n", heapAtEnd / 1024);
    std::printf("  reachable projectors not queried in a pass: %d\n", skipped);
    int logged = 0, missing = 0, extra = 0;
    for (const auto& [name, byMessage] : expected)
      for (const auto& [message, count] : byMessage) {
        const int got = entries.count(name) && entries[name].count(message) ? entries[name][message] : 0;
        if (got < count) missing += count - got;
      }
    for (const auto& [name, byMessage] : entries)
      for (const auto& [message, count] : byMessage) {
        logged += count;
        const int want = expected.count(name) && expected[name].count(message) ? expected[name][message] : 0;
        if (count > want) extra += count - want;
      }
    std::printf("  connectivity transitions: %d, log entries: %d (missing %d, repeated %d)\n", transitions, logged,
                missing, extra);
    std::printf("  fan-outs: %d, OSC datagrams received: %llu, OSC commands run: %d\n", fanOuts,
                static_cast<unsigned long long>(osc.datagramsReceived()), oscCommands);
    std::printf("  projectors in the wrong state at the end: %d\n", wrongEnd);
    if (worst > stallBound) fail("a pass stalled beyond its time-outs");
    if (skipped) fail("a reachable projector was skipped");
    if (missing || extra) fail("the log does not hold each transition once");
    if (wrongEnd) fail("a projector ended in the wrong state");
    if (heapAfterWarmUp >= 0 && heapAtEnd - heapAfterWarmUp > growthBound) fail("the heap grew after the warm-up");
    if (passes >= 100 && rssAt[passes] > rssAt[50] * 11 / 10 + 2048) fail("memory grew between pass 50 and the end");
    // An exchange started just before the drain (a shutter re-read) ends within its time-outs.
    QStringList fdsAtEnd = openFileDescriptors();
    const QDeadlineTimer settle(3000);
    while (fdsAtEnd.size() > fdsAtStart.size() && !settle.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      fdsAtEnd = openFileDescriptors();
    }
    std::printf("  open file descriptors: %lld at the start, %lld at the end\n",
                static_cast<long long>(fdsAtStart.size()), static_cast<long long>(fdsAtEnd.size()));
    if (fdsAtEnd.size() > fdsAtStart.size()) {
      QStringList left = fdsAtStart;
      for (const QString& fd : fdsAtEnd)
        if (!left.removeOne(fd)) {
          std::printf("    new: %s\n", qPrintable(fd));
          // Which kind of socket it is, from the kernel's tables.
          const QString inode = fd.section(u'[', 1).section(u']', 0, 0);
          for (const char* table : {"tcp", "tcp6", "udp", "udp6", "unix", "raw", "netlink"}) {
            QFile f(QStringLiteral("/proc/self/net/%1").arg(QLatin1String(table)));
            if (!f.open(QIODevice::ReadOnly)) continue;
            for (const QByteArray& row : f.readAll().split('\n'))
              if (!inode.isEmpty() && row.split(' ').contains(inode.toLatin1()))
                std::printf("      %s: %s\n", table, row.simplified().constData());
          }
        }
      fail("file descriptors left open");
      for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::NoDotAndDotDot | QDir::Dirs)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly)) std::printf("    thread: %s", comm.readAll().constData());
      }
    }
    osc.stop();
  }
  std::printf("soak: %s\n", failed ? "FAILED" : "passed");
  return failed ? 1 : 0;
}
