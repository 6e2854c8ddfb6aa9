/*
 * Checks the size and signals of the switch and the timer of the spinner on real widgets. The
 * switch cases spy on clicked and toggled to tell the operator's changes from the owner's. The
 * spinner's pace is read from the QTimer among its children, so no case waits for a turn.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "ui/controls/busy_spinner.h"
#include "ui/controls/switch_toggle.h"

namespace halvex {
namespace {

TEST(SwitchToggleTest, EachVariantKeepsItsSizeAndTheWholeBoxTakesTheClick) {
  const struct {
    SwitchToggle::Variant variant;
    QSize hint;
  } cases[] = {{SwitchToggle::Variant::compact, {44, 26}}, {SwitchToggle::Variant::regular, {44, 24}}};
  for (const auto& c : cases) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* toggle = new SwitchToggle(c.variant, &window);
    row->addWidget(toggle);
    window.resize(200, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(toggle->sizeHint(), c.hint);
    QSignalSpy clicked(toggle, &QAbstractButton::clicked);
    QTest::mouseClick(toggle, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));  // a corner of the box
    EXPECT_TRUE(toggle->isChecked());
    ASSERT_EQ(clicked.size(), 1);
    // clicked carries the state after the click, so an owner can take the argument as the new
    // value.
    EXPECT_TRUE(clicked.front().front().toBool());
  }
  // The compact switch of rows and settings keeps its box whatever the row gives it.
  SwitchToggle compact;
  EXPECT_EQ(compact.minimumSize(), QSize(44, 26));
  EXPECT_EQ(compact.maximumSize(), QSize(44, 26));
}

TEST(SwitchToggleTest, OnlyTheOperatorsChangesAreClicks) {
  SwitchToggle toggle(SwitchToggle::Variant::regular);
  QSignalSpy clicked(&toggle, &QAbstractButton::clicked);
  QSignalSpy toggled(&toggle, &QAbstractButton::toggled);
  // toggled fires for a change made in code but clicked does not, so an owner listening to clicked
  // never hears its own updates.
  toggle.setChecked(true);  // the owner showing its state
  EXPECT_EQ(clicked.size(), 0);
  EXPECT_EQ(toggled.size(), 1);
  toggle.setFocus();
  toggle.show();
  QTest::keyClick(&toggle, Qt::Key_Space);
  EXPECT_FALSE(toggle.isChecked());
  EXPECT_EQ(clicked.size(), 1);
}

TEST(BusySpinnerTest, TurnsOnlyWhileShownAtEachVariantsPace) {
  for (auto variant : {BusySpinner::Variant::line, BusySpinner::Variant::page}) {
    BusySpinner spinner(variant, 36);
    EXPECT_EQ(spinner.size(), QSize(36, 36));
    // Looked up once and used across show and hide, so the spinner must start and stop this one
    // timer, not make a new one each time.
    auto* timer = spinner.findChild<QTimer*>();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), variant == BusySpinner::Variant::page ? 16 : 40);
    EXPECT_FALSE(timer->isActive());
    spinner.show();
    EXPECT_TRUE(timer->isActive());
    spinner.hide();
    EXPECT_FALSE(timer->isActive());
  }
}

}  // namespace
}  // namespace halvex
