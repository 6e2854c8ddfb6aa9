#pragma once

// The main screen in a test: its own container with the question service scripted, the file
// dialogs, the window-management service, the computer prober and the process runner faked,
// timings that never fire by themselves, and a temporary user folder.

#include "app/my_app.h"
#include "features/computer_manager/presentation/providers/computer_list_provider.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/desktop_services_provider.h"
#include "features/workspace/presentation/providers/project_state_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/screens/main_workspace_screen.h"
#include "support/fake_computer_prober.h"
#include "support/fake_password_protection.h"
#include "support/fake_process_runner.h"
#include "support/fake_project_sources.h"
#include "support/fake_window_management_service.h"
#include "support/gui_scripted_questions.h"
#include "support/temp_user_folder.h"

#include "host_window.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace halvex::test {

struct ScreenFakes {
  std::shared_ptr<FakeWindowManagementService> window = std::make_shared<FakeWindowManagementService>();
  std::shared_ptr<FakeProjectFileDialogs> dialogs = std::make_shared<FakeProjectFileDialogs>();
  std::shared_ptr<FakeProcessRunner> processes = std::make_shared<FakeProcessRunner>();
  FakeComputerProber* prober = nullptr;  // owned by the computer list
  std::shared_ptr<ScriptedQuestions> questions;

  // Puts the fakes into the container (before anything is built in it).
  void install(ProviderContainer& container) {
    questions = ScriptedQuestions::install(container);
    auto d = dialogs;
    container.overrideWith(projectStateProvider, [d](ProviderContainer& c) {
      return new ProjectStateNotifier(c, {.dialogs = d, .protection = std::make_shared<FakePasswordProtection>()});
    });
    container.overrideWith(workspaceProvider, [](ProviderContainer& c) {
      WorkspaceSettings s;
      s.timeouts = ProtocolTimeouts{.connectMs = 300, .greetingMs = 300, .replyMs = 300, .checkConnectionMs = 300};
      s.pollInterval = std::chrono::hours(1);
      return new WorkspaceNotifier(c, s);
    });
    auto p = processes;
    container.overrideWith(computerListProvider, [this, p](ProviderContainer& c) {
      ComputerListSettings s;
      s.batchIntervalMs = 3'600'000;
      s.processRunner = p;
      s.makeProber = [this] {
        auto fake = std::make_unique<FakeComputerProber>();
        prober = fake.get();
        return fake;
      };
      return new ComputerListNotifier(c, s);
    });
    container.overrideWith(desktopServicesProvider,
                           [p](ProviderContainer& c) { return new DesktopServicesHolder(c, p, nullptr); });
  }
};

// The main screen as the program runs it: inside the host's own window, under the root
// element, with the focus wherever the program put it. Keys go to the widget that really has
// the focus, so a test whose focus got lost fails instead of reaching the screen anyway.
struct MainScreenHarness {
  TempUserFolder folder;
  ProviderContainer container;
  ScreenFakes fakes;
  QPointer<HostWindow> host;
  // Owned here so a test can end it early; it stands in the root element's layout.
  std::unique_ptr<MainWorkspaceScreen> screen;

  // `startView`: the view saved at the last exit, which the window opens with.
  explicit MainScreenHarness(bool show = true, std::optional<WorkspaceView> startView = std::nullopt) {
    fakes.install(container);
    if (startView) container.read(appSettingsProvider).setWorkspaceView(*startView);
    host = new HostWindow(EngineProject::forDataFolder(QStringLiteral("data")), QString(),
                          [](const QString&, QString*) -> HalvexAppMainFunction { return &startRoot; });
    building() = this;
    EXPECT_TRUE(host->createNativeWindow(QStringLiteral("Halvex"), QPoint(10, 10), QSize(1280, 720)));
    building() = nullptr;
    if (show) {
      host->show();
      QApplication::setActiveWindow(host);
      EXPECT_TRUE(QTest::qWaitForWindowExposed(host));
    }
  }
  ~MainScreenHarness() {
    screen.reset();
    delete host.data();
    QTest::qWait(1);
  }

  WorkspaceNotifier& workspace() { return container.read(workspaceProvider); }
  ProjectStateNotifier& project() { return container.read(projectStateProvider); }
  const std::shared_ptr<ScriptedQuestions>& questions() { return fakes.questions; }
  FakeWindowManagementService& window() { return *fakes.window; }

  // One projector added: the project has unsaved changes.
  void makeDirty(const QString& ip = QStringLiteral("127.0.0.1"), int port = 1) {
    workspace().addProjectors({QVariantMap{{QStringLiteral("ip"), ip}, {QStringLiteral("port"), port}}});
    EXPECT_TRUE(project().state().isDirty);
  }

  // A key as the focused widget gets it; unhandled, it travels out towards the screen.
  void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false) {
    QWidget* target = QApplication::focusWidget();
    if (!target) {
      ADD_FAILURE() << "no widget has the keyboard focus: the key goes nowhere";
      return;
    }
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(target, &release);
  }

 private:
  static MainScreenHarness*& building() {
    static MainScreenHarness* harness = nullptr;
    return harness;
  }
  // The module's entry as the host calls it: the root element goes into the host's window.
  static int startRoot(const HalvexHostContext* context) {
    MainScreenHarness* h = building();
    auto* root = new MyApp(h->container, h->fakes.window, context->window);
    h->screen.reset(root->home());
    root->show();
    return halvexAppRunning;
  }
};

}  // namespace halvex::test
