#include "ui/controls/painted_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "ui/theme/app_theme.h"

namespace halvex {
namespace {

using Kind = PaintedButton::Kind;

// The pixel at a point of the button as it paints now, over a known background.
QRgb pixelAt(PaintedButton& b, QPoint at) {
  QImage img(b.size(), QImage::Format_ARGB32);
  img.fill(Qt::black);
  b.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
  return img.pixel(at);
}

struct ThemeGuard {
  ColorScheme saved = AppTheme::current();
  ~ThemeGuard() { AppTheme::setCurrent(saved); }
};

// The bars' buttons leave the keyboard to the canvas; a dialog's take it as push buttons do.
// Every kind points, and has the height its bar or dialog lays out.
TEST(PaintedButtonTest, EachKindHasItsFocusCursorAndHeight) {
  struct Case {
    Kind kind;
    Qt::FocusPolicy focus;
    int height;
    bool checkable;
  } cases[] = {
      {Kind::outlined, Qt::NoFocus, 36, false},
      {Kind::square, Qt::NoFocus, 40, false},
      {Kind::flat, Qt::NoFocus, 32, false},
      {Kind::pillFilled, Qt::NoFocus, 34, false},
      {Kind::pillOutlined, Qt::NoFocus, 34, false},
      {Kind::pillDanger, Qt::NoFocus, 34, false},
      {Kind::segmentFirst, Qt::NoFocus, 32, true},
      {Kind::segmentMiddle, Qt::NoFocus, 32, true},
      {Kind::segmentLast, Qt::NoFocus, 32, true},
      {Kind::statusOnline, Qt::NoFocus, 32, false},
      {Kind::statusError, Qt::NoFocus, 32, false},
      {Kind::statusWarning, Qt::NoFocus, 32, false},
      {Kind::dialogText, Qt::StrongFocus, 34, false},
      {Kind::dialogOutlined, Qt::StrongFocus, 34, false},
      {Kind::dialogFilled, Qt::StrongFocus, 34, false},
      {Kind::dialogDestructive, Qt::StrongFocus, 34, false},
  };
  for (const Case& c : cases) {
    PaintedButton b(c.kind, QStringLiteral("确认"));
    b.setSymbol(QStringLiteral("plus"), 16);
    const int kind = static_cast<int>(c.kind);
    EXPECT_EQ(b.focusPolicy(), c.focus) << kind;
    EXPECT_EQ(b.cursor().shape(), Qt::PointingHandCursor) << kind;
    EXPECT_EQ(std::max(b.sizeHint().height(), b.minimumHeight()), c.height) << kind;
    EXPECT_EQ(b.isCheckable(), c.checkable) << kind;
    EXPECT_FALSE(b.autoDefault()) << kind;  // Enter in a dialog is the dialog's, not a button's
    EXPECT_TRUE(b.styleSheet().isEmpty()) << kind;
  }
}

// A button paints from the theme in effect at each paint: after a change of look it shows the
// new colours without being built again (the style-sheet buttons kept the old ones).
TEST(PaintedButtonTest, PaintsTheColoursOfTheThemeInEffect) {
  ThemeGuard guard;
  PaintedButton b(Kind::dialogFilled, QStringLiteral("确认"));
  b.resize(b.sizeHint().expandedTo(b.minimumSize()));
  const QPoint inside(b.height() / 2, b.height() / 2);  // within the fill, left of the caption
  for (const ThemeData& theme : {AppTheme::darkTheme(), AppTheme::lightTheme(), AppTheme::darkTheme()}) {
    AppTheme::setCurrent(theme.colorScheme);
    EXPECT_EQ(QColor(pixelAt(b, inside)), theme.colorScheme.primary);
  }
  b.setEnabled(false);
  EXPECT_NE(QColor(pixelAt(b, inside)), AppTheme::current().primary);
}

// A click reports through clicked() and keeps the modifiers held (Ctrl+click empties a
// favourite).
TEST(PaintedButtonTest, ClicksReportTheModifiersHeld) {
  QWidget window;
  window.resize(200, 100);
  auto* b = new PaintedButton(Kind::outlined, QStringLiteral("开"), &window);
  b->setGeometry(10, 10, 80, 36);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QSignalSpy clicks(b, &QAbstractButton::clicked);
  QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier, QPoint(40, 18));
  EXPECT_EQ(clicks.size(), 1);
  EXPECT_TRUE(b->clickModifiers() & Qt::ControlModifier);
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(40, 18));
  EXPECT_EQ(clicks.size(), 2);
  EXPECT_FALSE(b->clickModifiers() & Qt::ControlModifier);
}

}  // namespace
}  // namespace halvex
