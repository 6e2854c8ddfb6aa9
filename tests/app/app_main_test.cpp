/*
 * Starts the application through its own main with fake window and screen services, and checks the
 * order of the start, its exits and its end. Start holds the fakes and turns them into an AppStart
 * in run(); the tests adjust the fakes beforehand and then let the event loop turn until the
 * expected state appears. The MyApp tests skip that entry and build the root widget directly on a
 * container, to check the theme and the lifetime of the settings holder.
 */
#include "app/app_main.h"

#include "app/my_app.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "support/fake_screen_information_service.h"
#include "support/fake_window_management_service.h"
#include "support/temp_user_folder.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace halvex {
namespace {

using test::FakeScreenInformationService;
using test::FakeWindowManagementService;

struct Start {
  test::TempUserFolder folder;
  // Owned by pointer so that a test can destroy the window midway.
  std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
  std::shared_ptr<FakeWindowManagementService> window = std::make_shared<FakeWindowManagementService>();
  std::shared_ptr<FakeScreenInformationService> screens = std::make_shared<FakeScreenInformationService>();
  SingleInstanceResult instance = SingleInstanceResult::firstInstance;
  int acquired = 0;
  // A list rather than a single code, so a test can tell no ending from one and from several.
  std::vector<int> endedWith;
  QPointer<AppSession> session;

  Start() {
    screens->primary = FakeScreenInformationService::display(QStringLiteral("p"), {1920, 1080});
    screens->displays = {screens->primary};
  }

  // An empty result means the program goes on running; a value is the exit code of a start that
  // stopped. The callbacks capture this object, so it must stay in place while they can be called.
  std::optional<int> run() {
    AppStart s;
    s.hostWindow = host.get();
    s.window = window;
    s.screens = screens;
    s.acquireSingleInstance = [this] {
      ++acquired;
      return instance;
    };
    // Records the code in place of ending the test process.
    s.endProcess = [this](int code) { endedWith.push_back(code); };
    return main(std::move(s), &session);
  }
};

TEST(AppMainTest, OnlyTheFirstInstanceRuns) {
  struct Case {
    SingleInstanceResult result;
    std::optional<int> exit;
  } cases[] = {
      {SingleInstanceResult::alreadyRunning, 0},
      {SingleInstanceResult::error, 0},
      {SingleInstanceResult::firstInstance, std::nullopt},
  };
  for (const auto& c : cases) {
    Start s;
    s.instance = c.result;
    EXPECT_EQ(s.run(), c.exit);
    EXPECT_EQ(s.acquired, 1);
    if (c.exit) {
      // A start that stops must not have touched the window or put a widget into the host.
      EXPECT_TRUE(s.window->calls.isEmpty()) << s.window->calls.join(',').toStdString();
      EXPECT_TRUE(s.host->findChildren<QWidget*>().isEmpty());
    } else {
      EXPECT_TRUE(QTest::qWaitFor([&] { return s.window->visible; }, 2000));
    }
  }
}

TEST(AppMainTest, InitialisesFirstThenBuildsTheRootWhileTheWindowIsStillHidden) {
  Start s;
  s.window->asynchronous = true;
  ASSERT_EQ(s.run(), std::nullopt);
  ASSERT_TRUE(s.session);
  // Only the first call has been made when run() returns; the rest needs the event loop.
  EXPECT_EQ(s.window->calls, QStringList{QStringLiteral("ensureInitialized")});
  // The root element comes before the window shows.
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.session->root() != nullptr; }, 2000));
  // The wait ends as soon as the root exists, which catches the moment before the window shows.
  EXPECT_FALSE(s.window->visible);
  EXPECT_TRUE(QTest::qWaitFor([&] { return s.window->visible && s.window->focused; }, 2000));
  EXPECT_EQ(s.window->calls.first(), QStringLiteral("ensureInitialized"));
  EXPECT_EQ(s.window->calls.at(1), QStringLiteral("waitUntilReadyToShow"));
  EXPECT_EQ(s.session->root()->parentWidget(), s.host.get());
  EXPECT_NE(s.session->root()->home(), nullptr);
  EXPECT_TRUE(s.endedWith.empty());
}

TEST(AppMainTest, ServiceThatDoesNotInitialiseStillShowsTheWindow) {
  Start s;
  s.window->failing = {QStringLiteral("ensureInitialized")};
  ASSERT_EQ(s.run(), std::nullopt);
  EXPECT_TRUE(QTest::qWaitFor([&] { return s.window->visible; }, 2000));
}

TEST(AppMainTest, WindowThatCannotBeShownEndsTheProcessWithAnError) {
  Start s;
  s.window->failing = {QStringLiteral("show")};
  ASSERT_EQ(s.run(), std::nullopt);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !s.endedWith.empty(); }, 2000));
  // Exactly one ending, with code 1.
  EXPECT_EQ(s.endedWith, std::vector<int>{1});
}

TEST(AppMainTest, DestroyingTheHostWindowTakesTheApplicationWithIt) {
  Start s;
  ASSERT_EQ(s.run(), std::nullopt);
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.session && s.session->root(); }, 2000));
  QPointer<MyApp> root = s.session->root();
  // No event loop turns between this and the checks, so the session and the root must go within
  // the host's destruction, not by a deferred delete.
  s.host.reset();
  EXPECT_TRUE(s.session.isNull());
  EXPECT_TRUE(root.isNull());
}

// The theme is applied to the whole application, so the test reads the application's palette and
// not a widget's.
QColor windowColour() { return QApplication::palette().color(QPalette::Window); }

TEST(MyAppTest, ThemeFollowsTheSavedMode) {
  test::TempUserFolder folder;
  ProviderContainer container;
  auto window = std::make_shared<FakeWindowManagementService>();
  {
    // The file is written in a block of its own: leaving it closes the file and flushes the text
    // before MyApp is built.
    ASSERT_TRUE(QDir().mkpath(folder.folder()));
    QFile f(folder.file("app_settings.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"themeMode":"light"})");
  }
  MyApp app(container, window);
  EXPECT_EQ(app.brightness(), Brightness::light);
  EXPECT_GT(windowColour().lightnessF(), 0.8);

  auto& settings = container.read(appSettingsProvider);
  settings.setThemeMode(ThemeMode::dark);
  EXPECT_EQ(app.brightness(), Brightness::dark);
  // A short transition, then the dark scheme exactly.
  EXPECT_TRUE(QTest::qWaitFor([] { return windowColour() == AppTheme::darkTheme().palette().color(QPalette::Window); },
                              2000));

  // Other settings do not touch the theme.
  settings.setShowLogs(true);
  // Checks that a change of another setting leaves the brightness as it was.
  EXPECT_EQ(app.brightness(), Brightness::dark);

  settings.setThemeMode(ThemeMode::system);
  // The answer depends on the machine, so the expected value comes from the same query.
  EXPECT_EQ(app.brightness(), MyApp::systemPrefersDark() ? Brightness::dark : Brightness::light);
}

TEST(MyAppTest, DefaultIsDarkAndTheSettingsHolderStaysWhileTheRootLives) {
  test::TempUserFolder folder;
  ProviderContainer container;
  auto app = std::make_unique<MyApp>(container, std::make_shared<FakeWindowManagementService>());
  EXPECT_EQ(app->themeMode(), ThemeMode::dark);
  EXPECT_EQ(app->brightness(), Brightness::dark);
  // Lets pending events run first, so that the holder has to outlast them.
  QTest::qWait(10);
  EXPECT_NE(container.peek(appSettingsProvider), nullptr);
  EXPECT_EQ(QLocale().name(), QStringLiteral("en_US"));
  EXPECT_TRUE(QApplication::font().families().contains(QStringLiteral("Noto Sans CJK SC")));
  app.reset();
  // The holder goes together with the root, without another turn of the event loop.
  EXPECT_EQ(container.peek(appSettingsProvider), nullptr);
}

}  // namespace
}  // namespace halvex
