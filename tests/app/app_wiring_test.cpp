// The program as the host starts it: the application's own entry builds the main screen with
// the real holders, and a project of fake projectors on loopback, opened through the project
// state, is polled, scheduled and probed. Only the clock, the processes and the displays are
// fakes; the scheduler's clock is set by the test, so no test waits for a real minute.
#include "app/app_main.h"

#include "app/my_app.h"
#include "ui/platform/qt_window_management_service.h"
#include "core/platform/password_protection.h"
#include "core/services/computer_probe_isolate.h"
#include "features/computer_manager/presentation/providers/computer_list_provider.h"
#include "features/workspace/domain/project_file.h"
#include "features/workspace/presentation/providers/osc_provider.h"
#include "features/workspace/presentation/providers/project_state_provider.h"
#include "features/workspace/presentation/providers/scheduled_tasks_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/screens/main_workspace_screen.h"
#include "features/computer_manager/presentation/widgets/toolbar/computer_adding.h"
#include "support/fake_clock.h"
#include "support/fake_process_runner.h"
#include "support/fake_projector.h"
#include "support/fake_screen_information_service.h"
#include "support/temp_user_folder.h"

#include <QFile>
#include <QFileDialog>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace halvex {
namespace {

struct Program {
  test::TempUserFolder folder;
  std::vector<std::unique_ptr<test::FakeProjector>> projectors;
  QTcpServer computerListener;
  // The clock stands 50 ms before 09:01, the minute of the task in the project, so the task is not
  // yet due when the program starts.
  std::shared_ptr<test::FakeClock> clock =
      std::make_shared<test::FakeClock>(QDateTime(QDate(2026, 1, 5), QTime(9, 0, 59, 950)));
  // Any process the program runs appears to end with exit code 1, so a ping counts as failed.
  std::shared_ptr<test::FakeProcessRunner> processes =
      std::make_shared<test::FakeProcessRunner>([](const test::ProcessCall&) { return test::FakeProcessRunner::exited(1); });
  // A plain allocation deleted by the destructor; the QPointer makes that harmless if the widget
  // has already gone.
  QPointer<QWidget> host = new QWidget;
  QPointer<AppSession> session;
  QString projectPath;

  Program() {
    for (int i = 0; i < 2; ++i) {
      test::FakeProjector::Options o;
      o.address = QHostAddress(QStringLiteral("127.0.0.%1").arg(21 + i));
      projectors.push_back(std::make_unique<test::FakeProjector>(o));
      EXPECT_TRUE(projectors.back()->start());
    }
    // Port 0 lets the system choose a free port; start() passes the chosen one to the prober.
    EXPECT_TRUE(computerListener.listen(QHostAddress(QStringLiteral("127.0.0.41")), 0));
    // Settings the launch must not apply.
    QDir().mkpath(folder.folder());
    QFile settings(folder.file(QStringLiteral("app_settings.json")));
    EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
    // Values that differ from what the test expects after launch, so applying them would be
    // noticed.
    settings.write(R"({"pollingIntervalSeconds":5,"oscActive":true})");
    settings.close();
    // Comes last because the project file needs the addresses and ports of projectors already
    // started.
    writeProject();
  }

  ~Program() {
    delete host.data();
    // The members are destroyed after this body, so work still queued can finish while the fakes
    // exist.
    QTest::qWait(20);
  }

  void writeProject() {
    ProjectFileContents c;
    for (int i = 0; i < 2; ++i) {
      ProjectorNode n;
      n.id = QStringLiteral("pj%1").arg(i);
      n.name = QStringLiteral("PJ-%1").arg(i + 1);
      n.ipAddress = projectors[i]->ip();
      n.port = projectors[i]->port();
      n.login = QStringLiteral("admin");
      n.password = QStringLiteral("panasonic");
      c.nodes.append(n);
    }
    ScheduledTask t;
    t.id = QStringLiteral("t1");
    t.name = QStringLiteral("Shutters at nine");
    t.command = QStringLiteral("OSH:1");
    t.commandLabel = QStringLiteral("快门关闭");
    t.scheduleType = ScheduleType::daily;
    t.timeOfDay = QStringLiteral("09:01");
    c.tasks.append(t);
    QList<ComputerNode> computers;
    computers << newComputer(QStringLiteral("Media A"), QStringLiteral("127.0.0.41"), QString(), QString(), 1)
              << newComputer(QStringLiteral("Media B"), QStringLiteral("127.0.0.42"), QString(), QString(), 2);
    c.computers = computers;
    auto protection = systemPasswordProtection();
    projectPath = folder.root() + QStringLiteral("/show.tovan");
    QFile f(projectPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(encodeProjectFile(c, *protection).value_or(QByteArray()));
  }

  // Launches with the real window service on the host widget and replaces only the inputs a test
  // must control. True means that the main screen was built within two seconds.
  bool start() {
    auto screens = std::make_shared<test::FakeScreenInformationService>();
    screens->primary = test::FakeScreenInformationService::display(QStringLiteral("p"), {1920, 1080});
    screens->displays = {screens->primary};
    AppStart s;
    s.hostWindow = host;
    s.window = std::make_shared<QtWindowManagementService>(host);
    s.screens = screens;
    s.acquireSingleInstance = [] { return SingleInstanceResult::firstInstance; };
    s.endProcess = [](int) {};
    // The pointers are copied into locals so that the factories below share ownership of the fakes
    // and do not depend on this object.
    auto clk = clock;
    auto procs = processes;
    const quint16 port = computerListener.serverPort();
    // Replaces how two holders are made and leaves the others as they are. The notifiers are the
    // real classes; only their clock, processes and probe limits differ.
    s.prepareContainer = [clk, procs, port](ProviderContainer& container) {
      container.overrideWith(scheduledTasksProvider, [clk](ProviderContainer& c) {
        return new ScheduledTasksNotifier(c, {.clock = clk});
      });
      container.overrideWith(computerListProvider, [procs, port](ProviderContainer& c) {
        ComputerListSettings cl;
        // Short intervals and timeouts keep the probe loop well within the waits of the test.
        cl.batchIntervalMs = 150;
        cl.processRunner = procs;
        // The one port probed is the listener's, so a computer at another address cannot answer by
        // chance on a usual port.
        cl.probeParameters.tcpPorts = {port};
        cl.probeParameters.tcpTimeoutMs = 300;
        cl.probeParameters.pingTimeoutMs = 100;
        cl.probeParameters.arpDelayMs = 0;
        cl.makeProber = [procs] {
          ComputerProbeIsolateSettings is;
          is.environment.processRunner = procs;  // ping fails: only the listener makes a computer online
          return std::make_unique<ComputerProbeIsolate>(is);
        };
        return new ComputerListNotifier(c, cl);
      });
    };
    // Tests whether there is an exit code, not its value: a code of 0 also means that the program
    // did not stay running.
    if (main(std::move(s), &session)) return false;
    return QTest::qWaitFor([&] { return session && session->root() && session->root()->home(); }, 2000);
  }

  // Valid only after start() has succeeded; before that the session pointer is null.
  ProviderContainer& container() { return session->container(); }
};

TEST(AppWiringTest, TheRealProgramPollsSchedulesAndProbes) {
  Program p;
  ASSERT_TRUE(p.start());
  ProviderContainer& c = p.container();
  MainWorkspaceScreen* screen = p.session->root()->home();
  ASSERT_EQ(screen->viewStack()->count(), 3);
  // Building the screen made the holders that run the loops.
  ASSERT_NE(c.peek(projectStateProvider), nullptr);
  ASSERT_NE(c.peek(workspaceProvider), nullptr);
  ASSERT_NE(c.peek(scheduledTasksProvider), nullptr);
  ASSERT_NE(c.peek(computerListProvider), nullptr);
  // The stored interval and OSC flag are not applied at launch.
  EXPECT_EQ(c.peek(workspaceProvider)->poller().pollingInterval(), std::chrono::milliseconds(60'000));
  EXPECT_EQ(c.peek(oscProvider), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.host->isVisible(); }, 2000));

  QCoro::waitFor(c.read(projectStateProvider).openProject(p.projectPath));
  ASSERT_EQ(c.peek(workspaceProvider)->state().size(), 2);
  // The open's poll pass reaches every projector.
  for (auto& fake : p.projectors)
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake->exchangeCount(QStringLiteral("QPW")) > 0; }, 5000)) << fake->ip().toStdString();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        for (const auto& n : c.peek(workspaceProvider)->state())
          if (!n.isReachable()) return false;
        return true;
      },
      5000));

  // The task's minute comes.
  for (auto& fake : p.projectors) EXPECT_EQ(fake->exchangeCount(QStringLiteral("OSH:1")), 0);
  p.clock->set(QDateTime(QDate(2026, 1, 5), QTime(9, 1)));
  for (auto& fake : p.projectors)
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake->exchangeCount(QStringLiteral("OSH:1")) == 1; }, 3000))
        << fake->ip().toStdString();

  // The probe loop finds the computer that answers on its port; the other stays offline.
  auto status = [&](const QString& ip) {
    for (const auto& n : c.peek(computerListProvider)->state())
      if (n.ipAddress == ip) return n.connectionStatus;
    return ComputerConnectionStatus::booting;
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return status(QStringLiteral("127.0.0.41")) == ComputerConnectionStatus::online; },
                              5000));
  EXPECT_EQ(status(QStringLiteral("127.0.0.42")), ComputerConnectionStatus::offline);
}

TEST(AppWiringTest, ProjectFileDialogsAreInstalledForTheProjectState) {
  test::TempUserFolder userFolder;
  ProviderContainer container;
  QWidget window;
  installProjectFileDialogs(container, &window);
  QObject watcher;
  auto& project = container.watch(projectStateProvider, &watcher);
  auto task = project.saveProjectAs();
  QFileDialog* d = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (d = window.findChild<QFileDialog*>()) && d->isVisible(); }, 2000));
  EXPECT_EQ(d->parentWidget(), &window);
  EXPECT_TRUE(d->selectedFiles().first().endsWith(QStringLiteral("/project.tovan")));
  d->reject();
  EXPECT_FALSE(QCoro::waitFor(task));
}

}  // namespace
}  // namespace halvex
