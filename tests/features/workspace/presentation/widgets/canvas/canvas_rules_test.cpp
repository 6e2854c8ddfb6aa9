// The canvas's pure rules: zoom steps and maths, the key table, the web-page address.
#include <gtest/gtest.h>

#include <QKeySequence>

#include "features/workspace/presentation/widgets/canvas/canvas_keys.h"
#include "features/workspace/presentation/widgets/canvas/canvas_zoom.h"
#include "features/workspace/presentation/widgets/canvas/projector_web_page.h"

namespace halvex {
namespace {

// Zoom is held as whole tenths, so repeated steps gather no rounding error. Six steps down from 10
// give 9, 8, 7, 6, 5 and then 5 again, because clampZoomTenths stops at the lower limit.
TEST(CanvasZoomTest, StepsStayOnTenthsAndStopAtTheLimits) {
  int t = 10;
  QStringList labels;
  for (int i = 0; i < 6; ++i) {
    t = clampZoomTenths(t - 1);
    labels << zoomLabel(t);
  }
  EXPECT_EQ(labels, (QStringList{"90%", "80%", "70%", "60%", "50%", "50%"}));
  // The upper limit itself can be reached: 19 + 1 is 20, shown as 200%, and one more step asks for
  // 21 and gets 20.
  t = 19;
  t = clampZoomTenths(t + 1);
  EXPECT_EQ(zoomLabel(t), "200%");
  EXPECT_EQ(clampZoomTenths(t + 1), 20);
  EXPECT_DOUBLE_EQ(zoomFactor(6), 0.6);  // 0.7 - 0.1 is exactly 0.6
}

// Only the sign of the wheel delta counts: 15, as a fine-grained device may report, gives the same
// single step as 120, and 0 gives none.
TEST(CanvasZoomTest, WheelAwayFromTheUserZoomsIn) {
  EXPECT_EQ(wheelZoomStep(120), 1);
  EXPECT_EQ(wheelZoomStep(15), 1);
  EXPECT_EQ(wheelZoomStep(-120), -1);
  EXPECT_EQ(wheelZoomStep(0), 0);
}

// Each axis takes the larger of 3000 times the zoom and the viewport. At 0.5 the content is 1500
// wide and high, so a 1700 x 900 viewport widens it to 1700 but leaves the height at 1500.
TEST(CanvasZoomTest, ContentFillsAWiderViewport) {
  EXPECT_EQ(canvasContentSize(QSize(800, 600), 10), QSize(3000, 3000));
  EXPECT_EQ(canvasContentSize(QSize(1700, 900), 5), QSize(1700, 1500));
  EXPECT_EQ(canvasContentSize(QSize(800, 600), 20), QSize(6000, 6000));
}

TEST(CanvasZoomTest, TheFocalPointStaysOnScreen) {
  const QPointF scroll(500, 400), pointer(300, 200);
  const QPointF focal = scroll + pointer;  // content pixels at zoom 1
  // The focal point (800, 600) scales to (1200, 900) at zoom 1.5; taking off the pointer (300,
  // 200) puts the new scroll offset at (900, 700).
  const QPointF next = scrollOffsetAfterZoom(scroll, focal, 10, 15);
  // The same canvas point (focal / 1.0) lies under the pointer at 1.5.
  EXPECT_DOUBLE_EQ((next.x() + pointer.x()) / 1.5, focal.x());
  EXPECT_DOUBLE_EQ((next.y() + pointer.y()) / 1.5, focal.y());
}

// One row of the table; an empty intent means that the canvas does not take the key.
struct KeyCase {
  int key;
  Qt::KeyboardModifiers modifiers;
  std::optional<CanvasKeyIntent> intent;
};

// Expected result for a key that sends a projector command. The last field is true here and false
// in act, whose command stays default-constructed.
CanvasKeyIntent send(const char* command) {
  return {CanvasKeyAction::sendCommand, ProjectorCommand::fromText(QString::fromLatin1(command)), true};
}
CanvasKeyIntent act(CanvasKeyAction a) { return {a, {}, false}; }

// In the arrow rows, up and down share one parameter and left and right another. The last digit
// differs with the direction, the hundreds digit with the modifier: 0 for Ctrl, 1 for none, 2 for
// Shift.
TEST(CanvasKeysTest, Table) {
  const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier, meta = Qt::MetaModifier,
                              shift = Qt::ShiftModifier, keypad = Qt::KeypadModifier;
  const std::vector<KeyCase> cases{
      {Qt::Key_A, ctrl, act(CanvasKeyAction::selectAll)},
      {Qt::Key_A, meta, act(CanvasKeyAction::selectAll)},
      {Qt::Key_D, ctrl, act(CanvasKeyAction::deselectAll)},
      {Qt::Key_D, meta, act(CanvasKeyAction::deselectAll)},
      {Qt::Key_Z, ctrl, act(CanvasKeyAction::undo)},
      {Qt::Key_Y, meta, act(CanvasKeyAction::redo)},
      {Qt::Key_Delete, none, act(CanvasKeyAction::deleteSelection)},
      {Qt::Key_Delete, keypad, act(CanvasKeyAction::deleteSelection)},
      {Qt::Key_Up, none, send("VXX:LNSI3=+00100")},
      {Qt::Key_Down, none, send("VXX:LNSI3=+00101")},
      {Qt::Key_Left, none, send("VXX:LNSI2=+00101")},
      {Qt::Key_Right, none, send("VXX:LNSI2=+00100")},
      {Qt::Key_Up, shift, send("VXX:LNSI3=+00200")},
      {Qt::Key_Down, shift, send("VXX:LNSI3=+00201")},
      {Qt::Key_Left, shift, send("VXX:LNSI2=+00201")},
      {Qt::Key_Right, shift, send("VXX:LNSI2=+00200")},
      {Qt::Key_Up, ctrl, send("VXX:LNSI3=+00000")},
      {Qt::Key_Down, ctrl, send("VXX:LNSI3=+00001")},
      {Qt::Key_Left, ctrl, send("VXX:LNSI2=+00001")},
      {Qt::Key_Right, ctrl | keypad, send("VXX:LNSI2=+00000")},
      {Qt::Key_I, none, send("OSH:1")},
      {Qt::Key_O, none, send("OSH:0")},
      // Exact modifiers: anything else is left to the main screen.
      {Qt::Key_Up, ctrl | shift, std::nullopt},
      {Qt::Key_Up, meta, std::nullopt},
      {Qt::Key_Up, Qt::AltModifier, std::nullopt},
      {Qt::Key_A, ctrl | shift, std::nullopt},
      {Qt::Key_A, ctrl | meta, std::nullopt},
      {Qt::Key_A, none, std::nullopt},
      {Qt::Key_O, ctrl, std::nullopt},
      {Qt::Key_S, ctrl, std::nullopt},
      {Qt::Key_1, ctrl, std::nullopt},
      {Qt::Key_F5, none, std::nullopt},
      {Qt::Key_Delete, shift, std::nullopt},
      {Qt::Key_I, shift, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    // Names the row by its shortcut text, such as Ctrl+A, since the assertion alone does not tell
    // which key was pressed.
    SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
    EXPECT_EQ(canvasKeyIntent(c.key, c.modifiers), c.intent);
  }
}

TEST(ProjectorWebPageTest, AddressesFromTheStrictParserOnly) {
  const std::vector<std::pair<QString, std::optional<QString>>> cases{
      {"192.168.1.20", "http://192.168.1.20"},
      {"0.0.0.0", "http://0.0.0.0"},
      {"255.255.255.255", "http://255.255.255.255"},
      {"010.0.0.1", std::nullopt},  // leading zeros could read as octal elsewhere
      {"1.2.3.4\n", std::nullopt},
      {" 1.2.3.4", std::nullopt},
      {"1.2.3.4 & calc", std::nullopt},
      {"projector.local", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1.2.3.256", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [ip, url] : cases) {
    SCOPED_TRACE(ip.toStdString());
    const auto got = projectorWebPageUrl(ip);
    // Has to be an ASSERT: the line that reads the address dereferences got, which is valid only
    // if it has a value whenever url has one.
    ASSERT_EQ(got.has_value(), url.has_value());
    if (url) {
      EXPECT_EQ(got->toString(), *url);
    }
  }
}

}  // namespace
}  // namespace halvex
