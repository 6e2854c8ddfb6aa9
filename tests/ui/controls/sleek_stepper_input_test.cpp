/*
 * Drives a stepper field with focus, key and mouse events and checks the strings it hands to its
 * owner through valueCommitted, together with the number reading and formatting it shares. Most
 * cases build a Field, which puts the stepper in a shown window beside a plain line edit and
 * collects the reported strings in order. Hold-to-repeat runs on fake timers that a case advances
 * by hand, so nothing waits for the real delays. Keyboard cases first check that the window became
 * active, because Qt gives keyboard focus only within an active window.
 */
#include "ui/controls/sleek_stepper_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QTest>

#include "ui/controls/number_text.h"
#include "support/gui_fake_control_timers.h"

namespace halvex {
namespace {

using test::FakeControlTimers;

// A stepper in an active window, beside a second field to take the focus away.
struct Field {
  Field(const char* value, double min, double max, double step) {
    window.resize(300, 100);
    stepper = new SleekStepperInput(QString::fromUtf8(value), min, max, step, &window);
    QObject::connect(stepper, &SleekStepperInput::valueCommitted, &window,
                     [this](const QString& t) { reports.append(t); });
    // Set before any button is pressed, so that the repeat runs on the fake clock from its first
    // tick.
    stepper->setTimerFactory(timers.factory());
    other = new QLineEdit(&window);
    other->move(100, 0);
    other->setFocus();  // not the stepper: the window's first field would take the focus
    window.show();
    window.activateWindow();
    // Only recorded here, since ASSERT_TRUE returns from its function and cannot stand in a
    // constructor. Cases that need the keyboard assert it themselves.
    active = QTest::qWaitForWindowActive(&window);
  }

  QLineEdit* edit() const { return stepper->lineEdit(); }
  void focus() {
    edit()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
  }
  // Replaces the whole shown text but commits nothing; that takes enter() or leave(). An empty
  // text sends no keys, so the shown text stays as it was, only selected.
  void type(const QString& text) {
    focus();
    edit()->selectAll();
    QTest::keyClicks(edit(), text);
  }
  void enter() { QTest::keyClick(edit(), Qt::Key_Return); }
  void leave() {
    other->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
  }

  QWidget window;
  SleekStepperInput* stepper;
  QLineEdit* other;
  FakeControlTimers timers;
  QStringList reports;
  bool active = false;
};

// A leading plus is accepted, even before a minus: "+-3" reads as -3. A comma is no decimal point,
// and "1e400" is beyond the range of a double, so it counts as no number instead of infinity.
TEST(NumberTextTest, ReadsOnlyFiniteDecimalNumbers) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"12", 12},  {" +5000 ", 5000}, {"-0.2", -0.2}, {"+-3", -3},   {"1e4", 10000}, {".5", 0.5},
      {"", {}},    {"   ", {}},       {"+", {}},      {"abc", {}},   {"1,5", {}},    {"0x10", {}},
      {"inf", {}}, {"-inf", {}},      {"nan", {}},    {"1e400", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(readNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

// What rounds to a whole number loses its decimal, so 2.04 gives "2" and -0.04 gives "0" with no
// minus. An exact half such as 12.25 rounds away from zero on both sides. 0.15 gives "0.1" because
// the nearest double lies just below 0.15.
TEST(NumberTextTest, FormatsWholeNumbersBareAndOthersWithOneDecimal) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {3200, "3200"}, {-12, "-12"}, {1.5, "1.5"},    {-0.2, "-0.2"},    {2.0, "2"},    {2.04, "2"},
      {-0.04, "0"},   {0, "0"},     {12.25, "12.3"}, {-12.25, "-12.3"}, {0.15, "0.1"}, {16.5, "16.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(StepperFieldTest, CommitSnapsClampsOrRestoresTheOwnersValue) {
  const struct {
    const char* shown;
    double min, max, step;
    const char* typed;
    const char* reported;
  } cases[] = {
      {"6500", 3200, 13000, 100, "3250", "3300"},   {"6500", 3200, 13000, 100, "+5000", "5000"},
      {"6500", 3200, 13000, 100, "99999", "13000"}, {"6500", 3200, 13000, 100, "3149", "3200"},
      {"6500", 3200, 13000, 100, "-5", "3200"},     {"6500", 3200, 13000, 100, "abc", "6500"},
      {"6500", 3200, 13000, 100, "", "6500"},       {"6500", 3200, 13000, 100, "inf", "6500"},
      {"6500", 3200, 13000, 100, "nan", "6500"},    {"6500", 3200, 13000, 100, "1e4", "10000"},
      {"1.5", 0.7, 16.5, 0.1, "1.55", "1.6"},       {"1.5", 0.7, 16.5, 0.1, "2.0", "2"},
      {"1.5", 0.7, 16.5, 0.1, "0.04", "0.7"},       {"1.5", 0.7, 16.5, 0.1, "16.56", "16.5"},
  };
  for (const auto& c : cases) {
    Field f(c.shown, c.min, c.max, c.step);
    ASSERT_TRUE(f.active);
    f.type(QString::fromUtf8(c.typed));
    f.enter();
    // Comparing with a list of one also proves that Enter reports once and not twice.
    EXPECT_EQ(f.reports, QStringList{QString::fromUtf8(c.reported)}) << c.typed;
    EXPECT_EQ(f.stepper->text(), QString::fromUtf8(c.reported)) << c.typed;
  }
}

TEST(StepperFieldTest, EveryCommitReportsAlsoWithoutAChange) {
  Field f("6500", 3200, 13000, 100);
  ASSERT_TRUE(f.active);
  // Enter keeps the focus in the field, so leave() is a second commit and the untouched 6500 is
  // reported twice.
  f.focus();
  f.enter();
  f.leave();
  EXPECT_EQ(f.reports, (QStringList{"6500", "6500"}));
  // Typed and left without Enter: the focus loss commits.
  f.type(QStringLiteral("4020"));
  f.leave();
  EXPECT_EQ(f.reports.last(), QStringLiteral("4000"));
  EXPECT_FALSE(f.stepper->isFocused());
}

// A button adds or takes one step from the shown number without snapping: 1.54 becomes 1.64, which
// is written "1.6". Empty or unreadable text ends at the lower limit on a step down. A step
// stopped by a limit still reports.
TEST(StepperFieldTest, ButtonsStepUnsnappedAndClamp) {
  const struct {
    const char* shown;
    int direction;
    const char* reported;
  } cases[] = {
      {"1.5", +1, "1.6"}, {"16.5", +1, "16.5"}, {"1.9", +1, "2"},   {"1.54", +1, "1.6"},
      {"", -1, "0.7"},    {"abc", -1, "0.7"},   {"0.8", -1, "0.7"}, {"0.7", -1, "0.7"},
  };
  for (const auto& c : cases) {
    Field f(c.shown, 0.7, 16.5, 0.1);
    QWidget* button = c.direction > 0 ? f.stepper->upButton() : f.stepper->downButton();
    // The step comes with the press. The fake clock stands still until the release, so no repeat
    // can add a second report.
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(f.reports, QStringList{QString::fromUtf8(c.reported)}) << c.shown;
    EXPECT_EQ(f.stepper->text(), QString::fromUtf8(c.reported)) << c.shown;
  }
}

TEST(StepperFieldTest, StepWhileTypingReleasesTheFocusAndCommitsAfterTheStep) {
  Field f("10", 0, 100, 1);
  ASSERT_TRUE(f.active);
  f.type(QStringLiteral("12.34"));
  QTest::mousePress(f.stepper->upButton(), Qt::LeftButton);
  QTest::mouseRelease(f.stepper->upButton(), Qt::LeftButton);
  // The step works on the typed text, 12.34 + 1 = 13.34, reported as "13.3". Only then does the
  // field give up the focus, and that commit snaps 13.3 to the step of 1, giving "13".
  EXPECT_EQ(f.reports, (QStringList{"13.3", "13"}));
  EXPECT_FALSE(f.edit()->hasFocus());
}

TEST(StepperFieldTest, HoldingStepsAtOnceThenAfter480MsThenEvery80Ms) {
  Field f("0", 0, 100, 1);
  QTest::mousePress(f.stepper->upButton(), Qt::LeftButton);
  EXPECT_EQ(f.reports.size(), 1);
  f.timers.advance(479);
  EXPECT_EQ(f.reports.size(), 1);
  f.timers.advance(1);
  EXPECT_EQ(f.reports.size(), 2);
  // Steps fall at 0 and 480 ms, then at 560, 640, 720, 800, 880 and 960 ms: eight by 1000 ms, with
  // the next due at 1040.
  f.timers.advance(520);  // one second after the press
  EXPECT_EQ(f.reports.size(), 8);
  EXPECT_EQ(f.reports.last(), QStringLiteral("8"));
  QTest::mouseRelease(f.stepper->upButton(), Qt::LeftButton);
  f.timers.advance(1000);
  EXPECT_EQ(f.reports.size(), 8);
  EXPECT_EQ(f.timers.activeCount(), 0);
}

TEST(StepperFieldTest, MovingOffTheHeldButtonCancelsTheRepeat) {
  Field f("50", 0, 100, 1);
  QWidget* down = f.stepper->downButton();
  QTest::mousePress(down, Qt::LeftButton);
  f.timers.advance(500);  // at once and at 480 ms
  ASSERT_EQ(f.reports, (QStringList{"49", "48"}));
  // Built by hand to describe a drag: the point is outside the button while the left button is
  // still held, so the repeat has to stop without a release.
  QMouseEvent away(QEvent::MouseMove, QPointF(-30, -30), down->mapToGlobal(QPointF(-30, -30)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(down, &away);
  f.timers.advance(1000);
  EXPECT_EQ(f.reports.size(), 2);
  EXPECT_EQ(f.timers.activeCount(), 0);
}

TEST(StepperFieldTest, OwnerValueWaitsWhileTheFieldHasFocus) {
  Field f("10", 0, 100, 1);
  ASSERT_TRUE(f.active);
  f.type(QStringLiteral("42"));
  // The owner's value must not replace the typing, nor stop it from being committed: leaving
  // reports 42, not 70.
  f.stepper->setValue(QStringLiteral("70"));
  EXPECT_EQ(f.stepper->text(), QStringLiteral("42"));
  f.leave();
  EXPECT_EQ(f.reports, QStringList{"42"});
  f.stepper->setValue(QStringLiteral("55"));
  EXPECT_EQ(f.stepper->text(), QStringLiteral("55"));
  // Unreadable typing falls back on the owner's newest value.
  f.type(QStringLiteral("x"));
  // Given while the field has focus, so it is not shown yet but is remembered. Enter on "x" must
  // give 60, not the 55 shown before.
  f.stepper->setValue(QStringLiteral("60"));
  f.enter();
  EXPECT_EQ(f.reports.last(), QStringLiteral("60"));
}

TEST(StepperFieldTest, TheOwnersFormOfACommittedValueShowsAtOnce) {
  // An owner that writes its values with one decimal, as the throw ratio does.
  QWidget window;
  window.resize(300, 100);
  auto* stepper = new SleekStepperInput(QStringLiteral("1.5"), 0.7, 16.5, 0.1, &window);
  QObject::connect(stepper, &SleekStepperInput::valueCommitted, &window, [stepper](const QString& t) {
    // Runs inside the commit, while the field still has the focus. The owner's "2.0" must show all
    // the same, unlike a value that arrives during typing.
    stepper->setValue(QString::number(readNumber(t).value_or(0), 'f', 1));
  });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  stepper->lineEdit()->setFocus(Qt::MouseFocusReason);
  QCoreApplication::processEvents();
  stepper->lineEdit()->selectAll();
  QTest::keyClicks(stepper->lineEdit(), QStringLiteral("2"));
  stepper->setValue(QStringLiteral("9.9"));  // typing is not overwritten
  EXPECT_EQ(stepper->text(), QStringLiteral("2"));
  QTest::keyClick(stepper->lineEdit(), Qt::Key_Return);
  EXPECT_TRUE(stepper->isFocused());
  EXPECT_EQ(stepper->text(), QStringLiteral("2.0"));
}

TEST(StepperFieldTest, FocusSelectsTheWholeText) {
  Field f("6500", 3200, 13000, 100);
  ASSERT_TRUE(f.active);
  // A click in the text normally sets the cursor and drops a selection, so selecting everything on
  // focus has to outlast the click itself.
  QTest::mouseClick(f.edit(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.stepper->isFocused());
  EXPECT_EQ(f.edit()->selectedText(), QStringLiteral("6500"));
}

TEST(StepperFieldTest, HidingOrLeavingTheWindowCommitsNothing) {
  {
    Field f("10", 0, 100, 1);
    ASSERT_TRUE(f.active);
    f.type(QStringLiteral("42"));
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    EXPECT_TRUE(f.reports.isEmpty());
    // The stepper still counts as focused though another window is active, so the typing can go on
    // when the operator returns.
    EXPECT_TRUE(f.stepper->isFocused());
  }
  {
    Field f("10", 0, 100, 1);
    ASSERT_TRUE(f.active);
    f.type(QStringLiteral("42"));
    f.window.hide();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.reports.isEmpty());
  }
}

TEST(StepperFieldTest, DisabledFieldIsDimmedAndTakesNoInput) {
  Field f("10", 0, 100, 1);
  ASSERT_TRUE(f.active);
  f.type(QStringLiteral("42"));
  // Disabling in the middle of typing must not commit the 42; the empty reports below cover this
  // as well as the click.
  f.stepper->setEnabled(false);
  auto* dim = qobject_cast<QGraphicsOpacityEffect*>(f.stepper->graphicsEffect());
  ASSERT_NE(dim, nullptr);
  EXPECT_DOUBLE_EQ(dim->opacity(), 0.38);
  QTest::mouseClick(f.stepper->upButton(), Qt::LeftButton);
  EXPECT_TRUE(f.reports.isEmpty());
  f.stepper->setEnabled(true);
  // The effect is taken off, not set to full opacity. Qt deletes an effect it takes off, so dim
  // must not be used from here on.
  EXPECT_EQ(f.stepper->graphicsEffect(), nullptr);
}

}  // namespace
}  // namespace halvex
