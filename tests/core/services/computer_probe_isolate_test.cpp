#include "core/services/computer_probe_isolate.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>

#include "core/platform/file_io.h"
#include "core/services/computer_probe_worker.h"
#include "support/fake_process_runner.h"

namespace halvex {
namespace {

using computer_probe::ComputerProbeWorker;
using computer_probe::firstAnsweredPort;
using computer_probe::ProbeConnectionStatus;
using computer_probe::ProbeEnvironment;
using computer_probe::ProbeReply;
using computer_probe::ProbeRequest;
using computer_probe::ProbeResult;
using test::FakeProcessRunner;

// A loopback port that refuses: bound once, then closed again.
quint16 closedPort() {
  QTcpServer s;
  EXPECT_TRUE(s.listen(QHostAddress::LocalHost, 0));
  // The number is read before the server is destroyed, which closes the socket and leaves nothing
  // listening there.
  return s.serverPort();
}

const QByteArray pingReply = "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=5.3 ms\n";

class ProbeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system choose a free port, so parallel test runs do not collide.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    arpPath = dir.filePath("arp");
    setArp({});
  }
  void setArp(const QStringList& completeIps) {
    QByteArray text = "IP address       HW type     Flags       HW address            Mask     Device\n";
    // Flags 0x2 and a non-zero MAC make the row count as complete for the table parser.
    for (const auto& ip : completeIps) text += ip.toUtf8() + "  0x1  0x2  00:11:22:33:44:55  *  lo\n";
    ASSERT_TRUE(writeFileAtomically(arpPath, text));
  }
  // Takes the runner and table path as they are now, so a test that replaces runner must do so
  // before this call.
  ProbeEnvironment environment() {
    return {.processRunner = runner, .neighbourTable = std::make_shared<ProcNetArpTable>(arpPath)};
  }
  ProbeRequest request(qint64 id, QList<quint16> ports) {
    return {.id = id,
            .ipAddress = "127.0.0.1",
            .tcpPorts = ports,
            .pingTimeoutMs = 100,
            .tcpTimeoutMs = 400,
            .arpDelayMs = 5};
  }
  quint16 open() const { return listener.serverPort(); }

  QTcpServer listener;
  QTemporaryDir dir;
  QString arpPath;
  // By default ping fails, so a test that does not replace the runner gets its answer from a port
  // or the table.
  std::shared_ptr<FakeProcessRunner> runner =
      std::make_shared<FakeProcessRunner>([](const test::ProcessCall&) { return FakeProcessRunner::exited(1); });
};

TEST(ProbeSteps, FirstAnsweredPortInPortOrder) {
  struct Case {
    QList<qint64> results;
    std::optional<qint64> latency;
  };
  // Negative numbers mean no answer, while 0 is a valid latency. In {-1, 0, 2, -1} the result is
  // therefore 0, from the second port.
  const Case cases[] = {
      {{-1, -1, -1, 7}, 7}, {{3, -1, -1, 9}, 3}, {{-1, 0, 2, -1}, 0}, {{-1, -1, -1, -1}, {}}, {{}, {}}};
  for (const auto& c : cases) EXPECT_EQ(firstAnsweredPort(c.results), c.latency);
}

using WorkerSteps = ProbeFixture;

TEST_F(WorkerSteps, DecidesFromPortsThenPingThenNeighbourTable) {
  struct Case {
    const char* name;
    bool portOpen;
    ProcessResult ping;
    bool inArpTable;
    ProbeConnectionStatus status;
    std::optional<qint64> latency;  // none: any value the clock gave
    std::size_t pings;
  };
  const Case cases[] = {
      {"a port answers", true, FakeProcessRunner::exited(0, pingReply), true, ProbeConnectionStatus::online, {}, 0},
      {"ping answers", false, FakeProcessRunner::exited(0, pingReply), true, ProbeConnectionStatus::online, 5, 1},
      {"unreachable reply is no answer", false,
       FakeProcessRunner::exited(0, "From 10.0.0.1 Destination Host Unreachable"), false,
       ProbeConnectionStatus::offline, 0, 1},
      {"only the table knows it", false, FakeProcessRunner::exited(1), true, ProbeConnectionStatus::booting, 0, 1},
      {"nothing answers", false, ProcessResult{}, false, ProbeConnectionStatus::offline, 0, 1},
  };
  for (const auto& c : cases) {
    runner = std::make_shared<FakeProcessRunner>([&](const test::ProcessCall&) { return c.ping; });
    setArp(c.inArpTable ? QStringList{"127.0.0.1"} : QStringList{});
    ComputerProbeWorker worker(environment(), 1);
    const QList<quint16> ports{closedPort(), closedPort(), closedPort(), c.portOpen ? open() : closedPort()};
    const ProbeResult r = QCoro::waitFor(worker.runProbe(request(42, ports)));
    EXPECT_EQ(r.id, 42) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name;
    if (c.latency) {
      EXPECT_EQ(r.latencyMs, *c.latency) << c.name;
    }
    EXPECT_GE(r.latencyMs, 0) << c.name;
    EXPECT_EQ(runner->calls().size(), c.pings) << c.name;
  }
}

TEST_F(WorkerSteps, RefusedAddressTouchesNothing) {
  setArp({"127.0.0.1"});
  ComputerProbeWorker worker(environment(), 1);
  for (const char* bad : {"-f", "127.0.0.01", "localhost", ""}) {
    auto req = request(1, {open()});
    req.ipAddress = bad;
    const auto r = QCoro::waitFor(worker.runProbe(req));
    EXPECT_EQ(r.status, ProbeConnectionStatus::offline) << bad;
  }
  EXPECT_TRUE(runner->calls().empty());
  EXPECT_EQ(listener.hasPendingConnections(), false);
}

using Isolate = ProbeFixture;

ComputerProbeIsolateSettings fast(ProbeEnvironment env) {
  return {.environment = std::move(env), .readyTimeoutMs = 2000};
}

TEST_F(Isolate, ProbeRightAfterStartWaitsForTheWorkerAndAnswersFromLoopback) {
  ComputerProbeIsolate isolate(fast(environment()));
  auto first = isolate.start();
  auto second = isolate.start();  // joins the start under way
  EXPECT_TRUE(isolate.isStarting());
  EXPECT_FALSE(isolate.isReady());
  // Sent before the worker is ready, so the request has to wait for the start instead of failing.
  const ProbeReply reply = QCoro::waitFor(isolate.probe(request(7, {closedPort(), open()})));
  ASSERT_TRUE(reply.result) << reply.error.toStdString();
  EXPECT_EQ(reply.result->id, 7);
  EXPECT_EQ(reply.result->status, ProbeConnectionStatus::online);
  // An empty string means the start succeeded; both callers get the outcome of the one start.
  EXPECT_TRUE(QCoro::waitFor(first).isEmpty());
  EXPECT_TRUE(QCoro::waitFor(second).isEmpty());
  EXPECT_TRUE(isolate.isReady());
  EXPECT_EQ(isolate.pendingCount(), 0u);
}

TEST_F(Isolate, ResultsComeBackInAnyOrderTiedByTheirIds) {
  setArp({"127.0.0.1"});
  auto env = environment();
  ComputerProbeIsolate isolate(fast(env));
  ASSERT_TRUE(QCoro::waitFor(isolate.start()).isEmpty());
  std::vector<qint64> order;
  auto slowReq = request(1, {closedPort()});
  // Request 1 finds its port refused and ping failing, then waits 150 ms before the table is
  // consulted. Request 2 needs just one open port and overtakes it.
  slowReq.arpDelayMs = 150;
  // Named: a coroutine lambda's captures live in the lambda object, which must outlive the task.
  auto probeAndNote = [&](ProbeRequest req) -> QCoro::Task<ProbeReply> {
    auto r = co_await isolate.probe(req);
    order.push_back(r.result ? r.result->id : -1);
    co_return r;
  };
  // A QCoro task begins to run when called, so both probes are under way before either is waited
  // for.
  auto slow = probeAndNote(slowReq);
  auto quick = probeAndNote(request(2, {open()}));
  const auto slowReply = QCoro::waitFor(slow);
  const auto quickReply = QCoro::waitFor(quick);
  // Order of completion, not of sending, even though the slow reply is the one waited for first.
  EXPECT_EQ(order, (std::vector<qint64>{2, 1}));
  EXPECT_EQ(slowReply.result->status, ProbeConnectionStatus::booting);
  EXPECT_EQ(quickReply.result->status, ProbeConnectionStatus::online);
}

TEST_F(Isolate, StrayResultsAreDropped) {
  ComputerProbeIsolate isolate(fast(environment()));
  ASSERT_TRUE(QCoro::waitFor(isolate.start()).isEmpty());
  isolate.receiveResult(isolate.generation(), ProbeResult{.id = 99, .status = ProbeConnectionStatus::online});
  EXPECT_EQ(isolate.pendingCount(), 0u);
  const auto reply = QCoro::waitFor(isolate.probe(request(99, {open()})));
  ASSERT_TRUE(reply.result);
  EXPECT_EQ(reply.result->status, ProbeConnectionStatus::online);
}

TEST_F(Isolate, DisposeFailsPendingRequestsAndJoinsTheThread) {
  auto isolate = std::make_unique<ComputerProbeIsolate>(fast(environment()));
  ASSERT_TRUE(QCoro::waitFor(isolate->start()).isEmpty());
  auto req = request(1, {closedPort()});
  // A minute of delay keeps both requests unanswered until dispose is called.
  req.arpDelayMs = 60'000;
  auto a = isolate->probe(req);
  req.id = 2;
  auto b = isolate->probe(req);
  // Runs the event loop for a moment so that the requests are in progress when they are counted.
  QTest::qWait(50);
  EXPECT_EQ(isolate->pendingCount(), 2u);
  isolate->dispose();
  EXPECT_FALSE(isolate->hasWorker());
  EXPECT_EQ(QCoro::waitFor(a).error, "Isolate disposed");
  EXPECT_EQ(QCoro::waitFor(b).error, "Isolate disposed");
  // Disposal is final: a later probe gets the same error and does not start a new worker.
  EXPECT_EQ(QCoro::waitFor(isolate->probe(request(3, {open()}))).error, "Isolate disposed");
  isolate.reset();  // a second dispose through the destructor is harmless
}

TEST_F(Isolate, AWorkerThatIsNotReadyInTimeIsStoppedAndTheNextProbeStartsAnew) {
  std::atomic<int> starts = 0;
  auto settings = fast(environment());
  settings.readyTimeoutMs = 40;
  settings.beforeReady = [&starts] {
    // The old value is compared, so just the first start sleeps. Its 300 ms exceed the 40 ms
    // limit, while the second start has no added delay.
    if (starts++ == 0) QThread::msleep(300);
  };
  ComputerProbeIsolate isolate(settings);
  // No start was called here; the probe starts the worker itself and passes on the reason when
  // that fails.
  const auto failed = QCoro::waitFor(isolate.probe(request(1, {open()})));
  EXPECT_EQ(failed.error, "ComputerProbeIsolate did not become ready in time");
  EXPECT_FALSE(isolate.hasWorker()) << "stopped and joined, not leaked";
  EXPECT_FALSE(isolate.isStarting());
  const auto retried = QCoro::waitFor(isolate.probe(request(2, {open()})));
  ASSERT_TRUE(retried.result) << retried.error.toStdString();
  EXPECT_EQ(retried.result->status, ProbeConnectionStatus::online);
  // One start that timed out and one for the retry, with no further attempts in between.
  EXPECT_EQ(starts.load(), 2);
}

// Runs a long "sleep" in place of ping, to see that stopping ends child processes.
class SleepingRunner : public ProcessRunner {
 public:
  QCoro::Task<ProcessResult> run(QString, QStringList, int, std::map<QString, QString>, std::stop_token) override {
    // Set before the first suspension, so the test can tell that the probe has got as far as ping.
    started = true;
    // Locals: g++ 12 rejects string-literal temporaries across a suspension point.
    const QString program = "sleep";
    const QStringList arguments{"30"};
    // The program would run for 30 seconds and the limit is 60, so neither ends the run within the
    // time the test allows.
    auto result = co_await systemProcessRunner()->run(program, arguments, 60'000);
    // Reached only if the coroutine is resumed after the process ends; a coroutine dropped while
    // waiting would leave this false.
    ended = true;
    co_return result;
  }
  // The process was started by the system runner, so the request to kill has to be passed on to
  // it.
  void killRunningOnThisThread() override { systemProcessRunner()->killRunningOnThisThread(); }
  std::atomic<bool> started = false;
  std::atomic<bool> ended = false;
};

TEST_F(Isolate, StoppingEndsChildProcesses) {
  auto sleeping = std::make_shared<SleepingRunner>();
  ComputerProbeIsolate isolate(fast({.processRunner = sleeping, .neighbourTable = environment().neighbourTable}));
  auto pending = isolate.probe(request(1, {closedPort()}));
  // The closed port must be refused before ping is tried, so the run does not begin at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sleeping->started.load(); }, 5000));
  QTest::qWait(100);  // the process is running
  QElapsedTimer elapsed;
  elapsed.start();
  isolate.dispose();
  EXPECT_TRUE(sleeping->ended.load()) << "the run ended before the thread was joined";
  // Ten seconds leave room for a slow machine but stay well below the 30 seconds of the sleep.
  EXPECT_LT(elapsed.elapsed(), 10'000) << "did not wait for the program to finish by itself";
  EXPECT_EQ(QCoro::waitFor(pending).error, "Isolate disposed");
}

}  // namespace
}  // namespace halvex
