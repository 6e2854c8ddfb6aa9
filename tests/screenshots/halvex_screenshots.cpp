// Renders every view and dialog of the running application under X (Xvfb) into PNGs, in the
// dark and the light look: scripts/screenshots runs it.
#include "app/app_main.h"
#include "ui/platform/qt_screen_information_service.h"
#include "ui/platform/qt_window_management_service.h"
#include "core/platform/password_protection.h"
#include "features/workspace/domain/project_file.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/desktop_services_provider.h"
#include "features/workspace/presentation/providers/project_state_provider.h"
#include "ui/dialogs/dialog_frame.h"
#include "screenshots/shot_registry.h"
#include "support/fake_process_runner.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace halvex::shots {

// The list is a local static because AddShot objects in other source files fill it before main, in
// no fixed order between files; it is built at the first call, whichever file comes first.
// runShots later sorts a copy by order.
std::vector<Shot>& registry() {
  static std::vector<Shot> shots;
  return shots;
}

// Suspends the coroutine instead of blocking, so the event loop goes on painting, polling and
// answering as the fakes while a shot waits.
QCoro::Task<> waitMs(int ms) { co_await QCoro::sleepFor(std::chrono::milliseconds(ms)); }

// Closes the newest dialog first, so one opened from another goes before its parent. The limit of
// 20 ends the loop if a dialog stays open after reject().
void closeAllDialogs() {
  for (int guard = 0; guard < 20 && !DialogFrame::openFrames().isEmpty(); ++guard)
    DialogFrame::openFrames().last()->reject();
  // Menus and other popups.
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

namespace {

// Twelve projectors in three groups; two of them misbehave (wrong password, nobody there).
QByteArray demoProject(std::vector<std::unique_ptr<test::FakeProjector>>& fakes) {
  ProjectFileContents c;
  c.groups = {
      ProjectorGroup{QStringLiteral("g1"), QStringLiteral("Main Stage"), 0xFF1E88E5, QStringLiteral("/group/main-stage")},
      ProjectorGroup{QStringLiteral("g2"), QStringLiteral("Side Wings"), 0xFF43A047, QStringLiteral("/group/side-wings")},
      ProjectorGroup{QStringLiteral("g3"), QStringLiteral("Foyer"), 0xFFFB8C00, QStringLiteral("/group/foyer")},
  };
  // Projector i sits at 127.0.0.(11 + i) and at index i of fakes, even when it is not started; the
  // shots rely on that numbering to pick one.
  for (int i = 0; i < 12; ++i) {
    test::FakeProjector::Options o;
    o.address = QHostAddress(QStringLiteral("127.0.0.%1").arg(11 + i));
    o.protectedMode = i % 3 != 0;
    auto fake = std::make_unique<test::FakeProjector>(o);
    // The project stores the password "panasonic" for every node, so this fake refuses the login.
    // Index 5 is also in protected mode, since 5 % 3 is 2.
    if (i == 5) fake->setCredentials(QStringLiteral("admin"), QStringLiteral("other"));
    if (i == 7) fake->setReply(QStringLiteral("QPW"), QStringLiteral("000"));
    if (i == 9) fake->setReply(QStringLiteral("QER"), QStringLiteral("0001000000000000"));
    // Index 10 is never started, so its node gets port 1 and nobody answers. A fake that fails to
    // start is treated the same way.
    const bool up = i != 10 && fake->start();
    ProjectorNode n;
    n.id = QStringLiteral("demo_%1").arg(i);
    n.name = QStringLiteral("PJ-%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    n.ipAddress = o.address.toString();
    n.port = up ? fake->port() : 1;
    n.login = QStringLiteral("admin");
    n.password = QStringLiteral("panasonic");
    // Four columns by three rows: i = 6 gives x = 40 + 2 * 160 = 360 and y = 40 + 1 * 140 = 180.
    n.x = 40 + (i % 4) * 160;
    n.y = 40 + (i / 4) * 140;
    // Nodes 10 and 11 match no branch and stay without a group.
    if (i < 4) n.groupId = QStringLiteral("g1");
    else if (i < 8) n.groupId = QStringLiteral("g2");
    else if (i < 10) n.groupId = QStringLiteral("g3");
    c.nodes.append(n);
    // The vector takes ownership here, so the port has to be read from fake before this line.
    fakes.push_back(std::move(fake));
  }
  auto protection = systemPasswordProtection();
  // A failed encoding becomes an empty array; main then sees a write of 0 bytes and ends with 1.
  return encodeProjectFile(c, *protection).value_or(QByteArray());
}

// The strings are taken by value so that the coroutine keeps its own copies across suspensions.
// host and fakes are plain pointers and must outlive it; main holds both until the event loop has
// ended.
QCoro::Task<int> runShots(QString outDir, QWidget* host, std::vector<std::unique_ptr<test::FakeProjector>>* fakes,
                          QString projectPath) {
  QPointer<AppSession> session;
  AppStart start;
  start.hostWindow = host;
  start.screens = std::make_shared<QtScreenInformationService>();
  start.window = std::make_shared<QtWindowManagementService>(host);
  start.devicePixelRatio = host->devicePixelRatioF();
  // Shots press buttons: "关闭本电脑" must reach a fake, never the system.
  start.prepareContainer = [](ProviderContainer& container) {
    container.overrideWith(desktopServicesProvider, [](ProviderContainer& c) {
      return new DesktopServicesHolder(c, std::make_shared<test::FakeProcessRunner>(), nullptr);
    });
  };
  // A returned value means the application ended during its start, so there is nothing to
  // photograph, even if that value is 0.
  if (auto code = halvex::main(std::move(start), &session)) {
    std::fprintf(stderr, "screenshots: the application ended with %d\n", *code);
    co_return 1;
  }
  // Waits at most 100 * 50 ms = 5 s for the main screen, and goes on as soon as it exists.
  for (int i = 0; i < 100 && !(session && session->root()); ++i) co_await waitMs(50);
  if (!session || !session->root()) {
    std::fputs("screenshots: the main screen did not come up\n", stderr);
    co_return 1;
  }
  // As the host program's window does: its one content widget fills it.
  auto* fill = new QVBoxLayout(host);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(session->root());
  ShotEnv env;
  env.container = &session->container();
  env.screen = session->root()->home();
  env.window = host;
  env.projectors = fakes;
  env.demoProjectPath = projectPath;
  co_await env.container->read(projectStateProvider).openProject(projectPath);
  co_await waitMs(2500);  // the first poll pass of the opened project

  auto shots = registry();
  // The stable sort keeps shots of equal order in the sequence in which they were registered.
  std::stable_sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.order < b.order; });
  int written = 0;
  for (ThemeMode mode : {ThemeMode::dark, ThemeMode::light}) {
    env.container->read(appSettingsProvider).setThemeMode(mode);
    co_await waitMs(600);
    const QString suffix = mode == ThemeMode::dark ? QStringLiteral("-dark") : QStringLiteral("-light");
    for (const Shot& shot : shots) {
      // The session may have gone during a wait, and env holds bare pointers into it, so this is
      // checked before each shot uses them.
      if (!session) co_return 1;
      co_await shot.prepare(env);
      co_await waitMs(shot.settleMs);
      const QRect frame = host->frameGeometry();
      // Window 0 is the whole desktop: dialogs and menus that are windows of their own are in the
      // picture too, which a grab of the host alone would miss.
      QPixmap pm = host->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
      const QString file = QDir(outDir).filePath(shot.name + suffix + QStringLiteral(".png"));
      if (pm.save(file)) {
        ++written;
        std::printf("%s\n", qPrintable(file));
      } else {
        std::fprintf(stderr, "screenshots: could not write %s\n", qPrintable(file));
      }
      // An empty std::function throws when called, hence the test. The shot's own cleanup runs
      // before the common reset below, which gives the next shot the same starting view.
      if (shot.cleanup) shot.cleanup(env);
      closeAllDialogs();
      env.container->read(appSettingsProvider).setShowLogs(false);
      env.container->read(appSettingsProvider).setWorkspaceView(WorkspaceView::controls);
      co_await waitMs(100);
    }
  }
  std::printf("%d pictures\n", written);
  // Single failed pictures are only reported; the run fails when none was written.
  co_return written > 0 ? 0 : 1;
}

}  // namespace
}  // namespace halvex::shots

// The environment is set before the application starts, so settings go to a temporary folder and
// the process id keeps the instance name apart from other running copies. userFolder is declared
// first and is therefore removed last, after the fakes and the application object.
int main(int argc, char** argv) {
  QTemporaryDir userFolder;
  qputenv("APPDATA", userFolder.path().toUtf8());
  qputenv("HALVEX_SINGLE_INSTANCE_NAME", QByteArray("halvex-screenshots-") + QByteArray::number(qint64(getpid())));
  QApplication app(argc, argv);
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    std::fputs("screenshots: needs an X display (run through scripts/screenshots)\n", stderr);
    return 2;
  }
  // QApplication has already taken its own options out of argv, so argv[1] is the first argument
  // left over.
  const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
  QDir().mkpath(outDir);

  std::vector<std::unique_ptr<halvex::test::FakeProjector>> fakes;
  const QString projectPath = QDir(userFolder.path()).filePath(QStringLiteral("Demo Show.tovan"));
  {
    // The inner scope closes the file, and so flushes it, before the project is opened from it.
    QFile f(projectPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(halvex::shots::demoProject(fakes)) <= 0) return 1;
  }

  auto* host = new QWidget;
  host->setWindowTitle(QStringLiteral("Halvex"));
  host->setGeometry(10, 10, 1280, 720);
  // Stays 1 if the event loop ends before the coroutine delivers its result.
  int code = 1;
  // A QCoro task runs at once up to its first suspension, so the application is already being
  // started here, before exec().
  auto task = halvex::shots::runShots(outDir, host, &fakes, projectPath);
  QCoro::connect(std::move(task), &app, [&code](int c) {
    code = c;
    QCoreApplication::exit(c);
  });
  app.exec();
  delete host;
  return code;
}
