#include "app/window_preparation.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QTest>
#include <QWidget>

#include "ui/platform/qt_window_management_service.h"
#include "support/fake_screen_information_service.h"
#include "support/fake_window_management_service.h"

namespace halvex {
namespace {

using test::FakeScreenInformationService;
using test::FakeWindowManagementService;

TEST(WindowCentringTest, DisplayUnderThePointerElseThePrimary) {
  // Two side by side; the first has a task bar at the bottom (visible area smaller).
  const Display left =
      FakeScreenInformationService::display(QStringLiteral("left"), {1920, 1080}, QPointF(0, 0), QSizeF(1920, 1040));
  const Display right = FakeScreenInformationService::display(QStringLiteral("right"), {2560, 1440}, QPointF(1920, 0),
                                                              QSizeF(2560, 1400));
  // Its visible area starts below a top panel: the hit rectangle is that origin with the full
  // size, so it reaches 40 units below the display itself.
  const Display shifted =
      FakeScreenInformationService::display(QStringLiteral("shifted"), {1000, 800}, QPointF(0, 40), QSizeF(1000, 760));
  const Display bare = FakeScreenInformationService::display(QStringLiteral("bare"), {1600, 900});
  const QSizeF window(1280, 720);

  struct Case {
    const char* name;
    Display primary;
    QList<Display> displays;
    QPointF cursor;
    QPointF want;
  } cases[] = {
      {"pointer on the first", left, {left, right}, {100, 100}, {320, 160}},
      {"pointer on the second", left, {left, right}, {2000, 700}, {1920 + 1280 - 640, 700 - 360}},
      {"left edge of the second is inclusive", left, {left, right}, {1920, 0}, {2560, 340}},
      {"right edge of the first is exclusive", left, {left, right}, {1919.5, 10}, {320, 160}},
      {"below every display: primary", right, {left, right}, {100, 1500}, {1920 + 640, 340}},
      {"outside every display: primary", left, {left, right}, {-5, -5}, {320, 160}},
      {"first matching display wins", left, {right, left}, {100, 100}, {320, 160}},
      {"hit rectangle uses the visible origin", left, {shifted, left}, {10, 835}, {-140, 40 + 380 - 360}},
      {"above the visible origin misses", right, {shifted}, {10, 20}, {1920 + 640, 340}},
      {"no visible area: full size at (0, 0)", bare, {bare}, {10, 10}, {160, 90}},
      {"no displays listed: primary", bare, {}, {10, 10}, {160, 90}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(centredWindowPosition(window, c.primary, c.displays, c.cursor), c.want) << c.name;

  // Halves are kept, not rounded.
  EXPECT_EQ(centredWindowPosition({801, 601}, bare, {bare}, {0, 0}), QPointF(399.5, 149.5));
}

struct Services {
  std::shared_ptr<FakeWindowManagementService> window = std::make_shared<FakeWindowManagementService>();
  std::shared_ptr<FakeScreenInformationService> screens = std::make_shared<FakeScreenInformationService>();
  Services() {
    screens->primary =
        FakeScreenInformationService::display(QStringLiteral("p"), {1920, 1080}, QPointF(0, 0), QSizeF(1920, 1040));
    screens->displays = {screens->primary};
    screens->cursor = {5, 5};
  }
  bool prepare() { return QCoro::waitFor(prepareWindow(window, screens, 1.5)); }
};

TEST(WindowPreparationTest, StepsInOrderAndShownLast) {
  Services s;
  s.window->asynchronous = true;
  s.window->size = {640, 480};
  ASSERT_TRUE(s.prepare());
  EXPECT_EQ(s.window->calls, (QStringList{
                                 "waitUntilReadyToShow",
                                 "isFullScreen",
                                 "isMaximized",
                                 "isMinimized",
                                 "setSize 1280x720",
                                 "getFrameSize",
                                 "setPosition 320,160",
                                 "setMinimumSize 800x600 @1.5",
                                 "setTitle Halvex",
                                 "isMinimized",
                                 "show",
                                 "focus",
                                 "getFrameSize",
                             }));
  EXPECT_EQ(s.screens->calls, (QStringList{"primaryDisplay", "allDisplays", "cursorScreenPoint"}));
  EXPECT_TRUE(s.window->visible);
  EXPECT_TRUE(s.window->focused);
  EXPECT_EQ(s.window->title, QStringLiteral("Halvex"));
  EXPECT_EQ(s.window->size, QSizeF(1280, 720));
  EXPECT_EQ(s.window->minimumSize, QSizeF(800, 600));
}

TEST(WindowPreparationTest, LeavesFullScreenMaximisedAndMinimisedState) {
  Services s;
  s.window->fullScreen = true;
  s.window->maximized = true;
  s.window->minimized = true;
  ASSERT_TRUE(s.prepare());
  EXPECT_FALSE(s.window->fullScreen);
  EXPECT_FALSE(s.window->maximized);
  EXPECT_FALSE(s.window->minimized);
  EXPECT_EQ(s.window->size, QSizeF(1280, 720));
  const auto restoreAt = s.window->calls.indexOf(QStringLiteral("restore"));
  ASSERT_GE(restoreAt, 0);
  EXPECT_LT(restoreAt, s.window->calls.indexOf(QStringLiteral("setSize 1280x720")));
  EXPECT_LT(s.window->calls.indexOf(QStringLiteral("leaveFullScreen")),
            s.window->calls.indexOf(QStringLiteral("unmaximize")));
}

TEST(WindowPreparationTest, CentresWithTheSizeTheWindowReallyHas) {
  Services s;
  // A platform that keeps the window at its minimum: centring uses the size read back.
  s.window->minimumSize = {1600, 900};
  ASSERT_TRUE(s.prepare());
  EXPECT_TRUE(s.window->calls.contains(QStringLiteral("setPosition 160,70")));
}

// The position set is the frame's, so the frame is centred, title bar and borders included:
// at once when the platform knows the frame before the window shows, else right after the
// first show, when the window manager has framed it.
TEST(WindowPreparationTest, CentresTheFrameNotOnlyTheClientArea) {
  {
    Services s;
    s.window->frame = QMarginsF(4, 30, 4, 4);  // 1288 x 754 around 1280 x 720
    s.window->frameKnownBeforeShow = true;
    ASSERT_TRUE(s.prepare());
    EXPECT_TRUE(s.window->calls.contains(QStringLiteral("setPosition 316,143")));
    EXPECT_EQ(s.window->position, QPointF(316, 143));
    EXPECT_EQ(s.window->calls.count(QStringLiteral("getFrameSize")), 2);
    EXPECT_EQ(s.window->calls.filter(QStringLiteral("setPosition")).size(), 1);  // nothing changed after show
  }
  {
    Services s;
    s.window->frame = QMarginsF(4, 30, 4, 4);
    ASSERT_TRUE(s.prepare());
    EXPECT_EQ(s.window->calls.filter(QStringLiteral("setPosition")),
              (QStringList{"setPosition 320,160", "setPosition 316,143"}));
    EXPECT_EQ(s.window->position, QPointF(316, 143));
    EXPECT_LT(s.window->calls.indexOf(QStringLiteral("show")), s.window->calls.lastIndexOf(QStringLiteral("setPosition 316,143")));
  }
}

// Whatever step fails, the window is still shown: a running instance holds the lock and must
// not be left invisible.
TEST(WindowPreparationTest, AFailingStepStillShowsTheWindow) {
  const char* steps[] = {"waitUntilReadyToShow", "isFullScreen",   "isMaximized", "setSize", "getFrameSize",
                         "setPosition",          "setMinimumSize", "setTitle"};
  for (const char* step : steps) {
    Services s;
    s.window->failing = {QString::fromLatin1(step)};
    EXPECT_TRUE(s.prepare()) << step;
    EXPECT_TRUE(s.window->visible) << step;
    EXPECT_EQ(s.window->calls.mid(s.window->calls.size() - 2), (QStringList{"show", "focus"})) << step;
    // Nothing after the failed step but showing.
    EXPECT_FALSE(s.window->calls.contains(QStringLiteral("setTitle Halvex")) && QString::fromLatin1(step) != "setTitle")
        << step;
  }
  // Leaving a state only runs when the window is in it.
  const std::pair<const char*, bool FakeWindowManagementService::*> stateSteps[] = {
      {"leaveFullScreen", &FakeWindowManagementService::fullScreen},
      {"unmaximize", &FakeWindowManagementService::maximized},
  };
  for (const auto& [step, state] : stateSteps) {
    Services s;
    (*s.window).*state = true;
    s.window->failing = {QString::fromLatin1(step)};
    EXPECT_TRUE(s.prepare()) << step;
    EXPECT_TRUE(s.window->visible) << step;
    EXPECT_FALSE(s.window->calls.contains(QStringLiteral("setSize 1280x720"))) << step;
  }
  const char* screenSteps[] = {"primaryDisplay", "allDisplays", "cursorScreenPoint"};
  for (const char* step : screenSteps) {
    Services s;
    s.screens->failing = {QString::fromLatin1(step)};
    EXPECT_TRUE(s.prepare()) << step;
    EXPECT_TRUE(s.window->visible) << step;
  }
}

// The same steps against a real widget: whatever state it was left in, it comes back as a
// normal window of the prepared size, centred, with its minimum, and only then visible.
TEST(WindowPreparationTest, RealWindowComesBackNormalBeforeItShows) {
  const Qt::WindowStates states[] = {Qt::WindowNoState,
                                     Qt::WindowMaximized,
                                     Qt::WindowMinimized,
                                     Qt::WindowFullScreen,
                                     Qt::WindowMaximized | Qt::WindowMinimized,
                                     Qt::WindowFullScreen | Qt::WindowMaximized};
  for (const Qt::WindowStates state : states) {
    QWidget widget;
    widget.resize(300, 200);
    widget.setWindowState(state);
    auto window = std::make_shared<QtWindowManagementService>(&widget);
    auto screens = std::make_shared<FakeScreenInformationService>();
    screens->primary =
        FakeScreenInformationService::display(QStringLiteral("p"), {1920, 1080}, QPointF(0, 0), QSizeF(1920, 1040));
    screens->displays = {screens->primary};
    ASSERT_TRUE(QCoro::waitFor(prepareWindow(window, screens, 1.0))) << int(state);
    EXPECT_EQ(widget.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen),
              Qt::WindowNoState)
        << int(state);
    EXPECT_EQ(widget.size(), QSize(1280, 720)) << int(state);
    // The frame is centred (the offscreen platform draws a thin one around the window).
    const QRect frame = widget.frameGeometry();
    EXPECT_EQ(frame.topLeft() + QPoint(frame.width() / 2, frame.height() / 2), QPoint(960, 520)) << int(state);
    EXPECT_EQ(widget.minimumSize(), QSize(800, 600)) << int(state);
    EXPECT_EQ(widget.windowTitle(), QStringLiteral("Halvex")) << int(state);
    EXPECT_TRUE(widget.isVisible()) << int(state);
    widget.resize(400, 300);
    EXPECT_EQ(widget.size(), QSize(800, 600)) << int(state);
  }
}

TEST(WindowPreparationTest, WindowThatCannotBeShownIsReported) {
  Services s;
  s.window->failing = {QStringLiteral("show")};
  EXPECT_FALSE(s.prepare());
}

TEST(WindowPreparationTest, MinimumSizeHolds) {
  Services s;
  ASSERT_TRUE(s.prepare());
  QCoro::waitFor(s.window->setSize({400, 300}));
  EXPECT_EQ(s.window->size, QSizeF(800, 600));
}

}  // namespace
}  // namespace halvex
