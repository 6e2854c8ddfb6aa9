/*
 * Starts the application: main checks its input, takes the single-instance guard and creates the
 * session, and runApplication goes on from there as a coroutine. Once the window service has
 * answered, the window preparation and the building of the root element overlap, so neither may
 * count on the other being finished. The session can go with the host window during a wait, so it
 * is held through a QPointer and tested again before use.
 */
#include "app/app_main.h"

#include "app/my_app.h"
#include "app/window_preparation.h"
#include "ui/platform/qt_desktop_opener.h"
#include "ui/platform/qt_project_file_dialogs.h"
#include "features/workspace/presentation/providers/desktop_services_provider.h"
#include "features/workspace/presentation/providers/project_state_provider.h"

#include <QCoreApplication>

#include <cstdio>

namespace halvex {

void installProjectFileDialogs(ProviderContainer& container, QWidget* parent) {
  // The provider's function can run after the parent is gone; the QPointer then gives null instead
  // of a dangling pointer.
  QPointer<QWidget> owner(parent);
  container.overrideWith(projectStateProvider, [owner](ProviderContainer& c) {
    return new ProjectStateNotifier(c, {.dialogs = std::make_shared<QtProjectFileDialogs>(owner.data())});
  });
}

AppSession::AppSession(AppStart start)
    : QObject(start.hostWindow), _start(std::move(start)), _container(std::make_unique<ProviderContainer>()) {
  installProjectFileDialogs(*_container, _start.hostWindow);
  _container->overrideWith(desktopServicesProvider, [](ProviderContainer& c) {
    return new DesktopServicesHolder(c, systemProcessRunner(), qtDesktopOpener());
  });
  if (_start.prepareContainer) _start.prepareContainer(*_container);
}

AppSession::~AppSession() {
  // The root is a child of the host window, not of the session, so it is deleted by hand while the
  // container it refers to still exists. If the window deleted it first, the QPointer is null and
  // this does nothing.
  delete _root;
  _container.reset();
}

void AppSession::buildRoot() {
  if (_root) return;
  _root = new MyApp(*_container, _start.window, _start.hostWindow);
  _root->show();
}

namespace {

QCoro::Task<> runApplication(QPointer<AppSession> session) {
  // A copy, so the shared services stay alive across the wait even when the session does not.
  const AppStart start = session->start();
  // A service that does not answer is not a reason to stay invisible: go on and try to show.
  if (!co_await start.window->ensureInitialized()) qWarning("Halvex: the window service did not initialise");
  if (!session) co_return;

  // Not awaited: the root element is built while the window is still hidden and being sized.
  [](std::shared_ptr<WindowManagementService> window, std::shared_ptr<ScreenInformationService> screens,
     double ratio, std::function<void(int)> endProcess) -> QCoro::Task<> {
    // The values come in as parameters because a coroutine keeps those in its frame; captures
    // would go with the temporary lambda at the first suspension.
    if (co_await prepareWindow(window, screens, ratio)) co_return;
    // Never leave a process that holds the single-instance lock without a window.
    std::fputs("Halvex: the main window could not be shown\n", stderr);
    if (endProcess) endProcess(1);
  }(start.window, start.screens, start.devicePixelRatio, start.endProcess);

  if (session) session->buildRoot();
}

}  // namespace

std::optional<int> main(AppStart start, QPointer<AppSession>* sessionOut) {
  if (!start.hostWindow || !start.window || !start.screens) return 1;
  if (!start.endProcess) start.endProcess = [](int code) { QCoreApplication::exit(code); };
  if (start.acquireSingleInstance() != SingleInstanceResult::firstInstance) return 0;

  QPointer<AppSession> session = new AppSession(std::move(start));
  // Set before the coroutine starts, so the caller can reach the session from the first step on.
  if (sessionOut) *sessionOut = session;
  runApplication(session);
  return std::nullopt;
}

}  // namespace halvex
