/*
 * Runs the colour correction dialog against a fake projector on a loopback address and checks both
 * what the dialog shows and which command lines reach the projector. Replies are set before the
 * dialog opens, because the load reads them; the rig's open() then waits for the load and empties
 * the record, so later counts hold only what the test itself caused. Input goes in through
 * sliders, fields and segments, and waitForSets() spins the event loop until the commands have
 * arrived. As that wait is also content with more commands than asked for, a settle() before an
 * exact comparison gives a surplus one time to show.
 */
#include "features/workspace/presentation/widgets/dialogs/adjustment/color_correction_dialog.h"

#include <QComboBox>
#include <QPointer>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QWheelEvent>

#include "ui/dialogs/dialog_frame.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_test_rig.h"

namespace halvex {
namespace {

using test::AdjustmentRig;
using test::drag;
using test::settle;
using test::spinUntil;
using test::typeInto;

struct ColorRig : AdjustmentRig {
  explicit ColorRig(int host) : AdjustmentRig(host) {}

  // Opens the dialog and waits for its load.
  ColorCorrectionDialog* open() {
    // The pointer is tested inside the wait because the dialog may be destroyed while the event
    // loop runs. A null return means that the load or the activation did not come in time, so a
    // test has to assert on it before using the dialog.
    dialog = showColorCorrectionDialog(container, &window, node, settings());
    if (!spinUntil([&] { return dialog && !dialog->isLoading(); })) return nullptr;
    if (!QTest::qWaitForWindowActive(dialog)) return nullptr;
    // Drops the load's own queries from the record; otherwise totalExchanges() in a later check
    // would count them too.
    fake->resetRecord();
    return dialog;
  }

  // Turns null by itself once the dialog is destroyed, which a raw pointer would not show.
  QPointer<ColorCorrectionDialog> dialog;
};

TEST(ColorDialogTest, ReadsEighteenValuesAtOnceWithTheProjectorsOwnCredentials) {
  ColorRig rig(161);
  ASSERT_TRUE(rig.started && rig.active);
  rig.fake->setReply("QVX:CMAI0", "CMAI0=+00002");
  rig.fake->setReply("QMR", "1, 2 ,3");
  rig.fake->setReply("QVX:C7CS3", "C7CS3=0100,2048,2048");
  rig.fake->setReply("QTE", "04");
  rig.fake->setReply("QHR", "300");
  rig.fake->setReply("QOG", "0");
  rig.fake->setHoldReplies(true);
  // Opened directly and not through open(), which would wait for a load that cannot end while the
  // replies are held.
  QPointer dialog = showColorCorrectionDialog(rig.container, &rig.window, rig.node, rig.settings());
  ASSERT_EQ(dialog->titleText(), "色彩校正 - 127.0.0.161");
  EXPECT_EQ(dialog->size(), QSize(520, 660));
  // All eighteen are under way together before any reply has come.
  ASSERT_TRUE(spinUntil([&] { return rig.fake->heldCount() == 18; }));
  EXPECT_TRUE(dialog->isLoading());
  rig.fake->setHoldReplies(false);
  rig.fake->releaseHeld();
  ASSERT_TRUE(spinUntil([&] { return !dialog->isLoading(); }));
  settle();

  EXPECT_EQ(rig.fake->totalExchanges(), 18);
  // Together with the total of 18 this leaves no room for a repeated query or for one outside the
  // list.
  for (const QString& q : colorQueries()) EXPECT_EQ(rig.fake->exchangeCount(q), 1) << q.toStdString();
  EXPECT_TRUE(rig.sets().isEmpty());
  const ColorValues& v = dialog->values();
  EXPECT_EQ(v.method, 2);
  EXPECT_EQ(v.colors3.at("Red"), (Rgb{1, 2, 3}));
  EXPECT_EQ(v.colors7.at("Cyan"), (Rgb{100, 2048, 2048}));
  EXPECT_EQ(v.tempMode, TempMode::user1);
  // Replies are clamped, and the low side is stored with 128 taken off: 300 becomes 255, while 0
  // gives -128 and stops at -127. Channels without a set reply end at 128 on the high side and 0
  // on the low side.
  EXPECT_EQ(v.whHigh, (Rgb{255, 128, 128}));
  EXPECT_EQ(v.whLow, (Rgb{0, -127, 0}));
  // Seven tiles on show with the loaded values; the user preset shows its white balance.
  EXPECT_EQ(dialog->methodSelector()->selected(), 2);
  // The first argument picks the seven-colour rows (true) or the three-colour rows (false), the
  // last one the channel: 0 red, 1 green, 2 blue.
  SliderStepperRow* cyanRed = dialog->colorRow(true, "Cyan", 0);
  EXPECT_TRUE(cyanRed->isVisibleTo(dialog));
  EXPECT_EQ(cyanRed->slider()->value(), 100);
  EXPECT_EQ(cyanRed->stepper()->text(), "100");
  EXPECT_FALSE(dialog->colorRow(false, "Red", 0)->isVisibleTo(dialog));
  // isHidden() reads only the widget's own flag. isVisibleTo() would be false here whatever the
  // preset, because the page around the controls is not the current tab.
  EXPECT_FALSE(dialog->balanceControls()->isHidden());  // on the tab behind
  EXPECT_TRUE(dialog->customControls()->isHidden());
  EXPECT_EQ(dialog->balanceRow(false, 1)->stepper()->text(), "-127");
  dialog->reject();
}

TEST(ColorDialogTest, ClosingDuringTheLoadChangesNothingAndSendsNothing) {
  ColorRig rig(162);
  ASSERT_TRUE(rig.started && rig.active);
  rig.fake->setReply("QVX:CMAI0", "CMAI0=+00001");
  rig.fake->setHoldReplies(true);
  QPointer dialog = showColorCorrectionDialog(rig.container, &rig.window, rig.node, rig.settings());
  ASSERT_TRUE(spinUntil([&] { return rig.fake->heldCount() == 18; }));
  DialogFrame::dismissTop();  // a click beside the dialog
  ASSERT_TRUE(spinUntil([&] { return dialog.isNull(); }));
  rig.fake->setHoldReplies(false);
  // The answers come only after the dialog is gone, so a load still waiting for them must neither
  // touch it nor go on to send.
  rig.fake->releaseHeld();
  settle(150);
  EXPECT_EQ(rig.fake->totalExchanges(), 18);
  EXPECT_TRUE(rig.sets().isEmpty());
  EXPECT_TRUE(DialogFrame::openFrames().isEmpty());
}

TEST(ColorDialogTest, MethodSegmentsSendOnlyAChoice) {
  ColorRig rig(163);
  ASSERT_TRUE(rig.started && rig.active);
  ColorCorrectionDialog* dialog = rig.open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->disabledNotice()->isVisibleTo(dialog));
  QTest::mouseClick(dialog->methodSelector()->segment(1), Qt::LeftButton);
  // Only a change of method is a command, so this click must leave no trace in the list compared
  // below.
  QTest::mouseClick(dialog->methodSelector()->segment(1), Qt::LeftButton);  // the chosen one again
  ASSERT_TRUE(rig.waitForSets(1));
  EXPECT_FALSE(dialog->disabledNotice()->isVisibleTo(dialog));
  EXPECT_TRUE(dialog->colorRow(false, "Blue", 2)->isVisibleTo(dialog));
  QTest::mouseClick(dialog->methodSelector()->segment(0), Qt::LeftButton);
  ASSERT_TRUE(rig.waitForSets(2));
  settle();
  EXPECT_EQ(rig.sets(), (QStringList{"VXX:CMAI0=+00001", "VXX:CMAI0=+00000"}));
  EXPECT_TRUE(dialog->disabledNotice()->isVisibleTo(dialog));
  EXPECT_EQ(rig.fake->totalExchanges(), 2);  // nothing is read again
}

TEST(ColorDialogTest, ColourSlidersSendTheTripleOncePerFinishedChange) {
  ColorRig rig(164);
  ASSERT_TRUE(rig.started && rig.active);
  rig.fake->setReply("QVX:CMAI0", "CMAI0=+00001");
  ColorCorrectionDialog* dialog = rig.open();
  ASSERT_NE(dialog, nullptr);
  // Green channel of the Green row; the other two channels have no loaded value and stay 0, hence
  // the zeros around it in each command.
  AdjustmentSlider* green = dialog->colorRow(false, "Green", 1)->slider();

  // A drag sends nothing until the release.
  green->setSliderDown(true);
  green->setValue(1700);
  green->setValue(1500);
  settle();
  EXPECT_TRUE(rig.sets().isEmpty());
  // The value and the field follow the handle during the drag; only the command waits for the
  // release.
  EXPECT_EQ(dialog->values().colors3.at("Green"), (Rgb{0, 1500, 0}));
  EXPECT_EQ(dialog->colorRow(false, "Green", 1)->stepper()->text(), "1500");
  green->setSliderDown(false);
  ASSERT_TRUE(rig.waitForSets(1));
  EXPECT_EQ(rig.sets().last(), "VMG:0000,1500,0000");

  // Keyboard and wheel changes end at once: one command each.
  green->setFocus();
  QTest::keyClick(green, Qt::Key_Right);
  ASSERT_TRUE(rig.waitForSets(2));
  EXPECT_EQ(rig.sets().last(), "VMG:0000,1501,0000");
  // An angle delta of 120 is one notch of a common wheel. The size of its step is left open here,
  // only the single command counts.
  QWheelEvent wheel(QPointF(10, 5), green->mapToGlobal(QPointF(10, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(green, &wheel);
  ASSERT_TRUE(rig.waitForSets(3));

  // A real drag with the pointer: one command, at the release.
  QStyleOptionSlider opt;
  // The style needs the slider's range and position to tell where the handle is drawn. The press
  // has to land on it to start a drag.
  opt.initFrom(green);
  opt.orientation = Qt::Horizontal;
  opt.minimum = green->minimum();
  opt.maximum = green->maximum();
  opt.sliderPosition = green->sliderPosition();
  opt.sliderValue = green->value();
  const QRect handle = green->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, green);
  QTest::mousePress(green, Qt::LeftButton, Qt::NoModifier, handle.center());
  QTest::mouseMove(green, handle.center() - QPoint(40, 0));
  QTest::mouseMove(green, handle.center() - QPoint(60, 0));
  settle();
  EXPECT_EQ(rig.sets().size(), 3);
  QTest::mouseRelease(green, Qt::LeftButton, Qt::NoModifier, handle.center() - QPoint(60, 0));
  ASSERT_TRUE(rig.waitForSets(4));
  settle();
  EXPECT_EQ(rig.sets().size(), 4);
  // How many values 60 pixels cover depends on the style and the width, so the expected text is
  // built from the slider's value, padded to four digits: 900 would read 0900.
  EXPECT_EQ(rig.sets().last(), QStringLiteral("VMG:0000,%1,0000").arg(green->value(), 4, 10, QLatin1Char('0')));

  // A value typed into the field is a drag and a release.
  typeInto(dialog->colorRow(false, "Red", 0)->stepper(), "1500");
  ASSERT_TRUE(rig.waitForSets(5));
  EXPECT_EQ(rig.sets().last(), "VMR:1500,0000,0000");
}

TEST(ColorDialogTest, SevenColourTilesSendTheirIndex) {
  ColorRig rig(165);
  ASSERT_TRUE(rig.started && rig.active);
  rig.fake->setReply("QVX:CMAI0", "CMAI0=+00002");
  ColorCorrectionDialog* dialog = rig.open();
  ASSERT_NE(dialog, nullptr);
  // Untouched channels keep 2048 here, not the 0 of the three-colour rows. Magenta goes out as
  // index 4 and White as index 6, and 12 is padded to 0012.
  drag(dialog->colorRow(true, "White", 2)->slider(), 1000);
  drag(dialog->colorRow(true, "Magenta", 1)->slider(), 12);
  ASSERT_TRUE(rig.waitForSets(2));
  QStringList sets = rig.sets();
  sets.sort();  // sent without waiting for each other
  EXPECT_EQ(sets, (QStringList{"VXX:C7CS4=2048,0012,2048", "VXX:C7CS6=2048,2048,1000"}));
}

TEST(ColorDialogTest, TemperaturePresetsSendEveryChoiceAndShowTheirControls) {
  ColorRig rig(166);
  ASSERT_TRUE(rig.started && rig.active);
  ColorCorrectionDialog* dialog = rig.open();
  ASSERT_NE(dialog, nullptr);
  dialog->tabs()->setCurrentIndex(1);
  QComboBox* preset = dialog->tempSelector();
  EXPECT_EQ(preset->currentText(), "默认");
  EXPECT_FALSE(dialog->balanceControls()->isVisibleTo(dialog));
  EXPECT_FALSE(dialog->customControls()->isVisibleTo(dialog));
  // QComboBox emits activated() for a choice by the user even when the index stays the same.
  // Emitting it by hand runs the dialog's handler but does not move the box's own index.
  Q_EMIT preset->activated(1);
  Q_EMIT preset->activated(1);  // the same entry again sends again
  ASSERT_TRUE(rig.waitForSets(2));
  EXPECT_TRUE(dialog->balanceControls()->isVisibleTo(dialog));
  Q_EMIT preset->activated(3);
  ASSERT_TRUE(rig.waitForSets(3));
  EXPECT_TRUE(dialog->customControls()->isVisibleTo(dialog));
  EXPECT_FALSE(dialog->balanceControls()->isVisibleTo(dialog));
  settle();
  EXPECT_EQ(rig.sets(), (QStringList{"OTE:04", "OTE:04", "OTE:6500"}));

  typeInto(dialog->kelvinField(), "5000");
  ASSERT_TRUE(rig.waitForSets(4));
  EXPECT_EQ(rig.sets().last(), "OTE:5000");
  // currentValue() is in kelvin, as drag() also takes it; the slider's raw position is reached
  // through positionFor().
  EXPECT_EQ(dialog->kelvinSlider()->currentValue(), 5000);
  // Focus leaves the field: it reports again, and the same command goes out again.
  dialog->kelvinSlider()->setFocus();
  ASSERT_TRUE(rig.waitForSets(5));
  EXPECT_EQ(rig.sets().last(), "OTE:5000");
  drag(dialog->kelvinSlider(), 7300);
  ASSERT_TRUE(rig.waitForSets(6));
  EXPECT_EQ(rig.sets().last(), "OTE:7300");
  EXPECT_EQ(dialog->kelvinField()->text(), "7300");
}

TEST(ColorDialogTest, WhiteBalanceRowsSendTheirPaddedValues) {
  ColorRig rig(167);
  ASSERT_TRUE(rig.started && rig.active);
  rig.fake->setReply("QTE", "09");
  ColorCorrectionDialog* dialog = rig.open();
  ASSERT_NE(dialog, nullptr);
  dialog->tabs()->setCurrentIndex(1);
  AdjustmentSlider* lowRed = dialog->balanceRow(false, 0)->slider();
  // The low side is sent with 128 added: -4 goes out as 124, -127 as 001 and 127 as 255. Values
  // close to zero snap to it, so 2 and -3 are both stored as 0 and sent as 128, while -4 is
  // already far enough away. The first drag ends on the 0 that is stored anyway and still sends
  // its command.
  const struct {
    double to;
    int stored;
    const char* sent;
  } lows[] = {
      {2, 0, "VOR:128"}, {-4, -4, "VOR:124"}, {-127, -127, "VOR:001"}, {127, 127, "VOR:255"}, {-3, 0, "VOR:128"}};
  int count = 0;
  for (const auto& c : lows) {
    drag(lowRed, c.to);
    EXPECT_EQ(dialog->values().whLow[0], c.stored) << c.to;
    ASSERT_TRUE(rig.waitForSets(++count));
    EXPECT_EQ(rig.sets().last(), QString::fromLatin1(c.sent)) << c.to;
  }
  AdjustmentSlider* highGreen = dialog->balanceRow(true, 1)->slider();
  highGreen->setFocus();
  QTest::keyClick(highGreen, Qt::Key_Right);
  ASSERT_TRUE(rig.waitForSets(++count));
  // The high side is sent as it is, without the offset: one step up from 128 is 129.
  EXPECT_EQ(rig.sets().last(), "VHG:129");
  // The snap to zero holds for typed values as well, so 2 is sent as 128.
  typeInto(dialog->balanceRow(false, 2)->stepper(), "2");
  ASSERT_TRUE(rig.waitForSets(++count));
  EXPECT_EQ(rig.sets().last(), "VOB:128");
}

TEST(ColorDialogTest, ClosingWithAFieldBeingTypedInSendsNothing) {
  ColorRig rig(168);
  ASSERT_TRUE(rig.started && rig.active);
  rig.fake->setReply("QTE", "6500");
  ColorCorrectionDialog* dialog = rig.open();
  ASSERT_NE(dialog, nullptr);
  dialog->tabs()->setCurrentIndex(1);
  SleekStepperInput* kelvin = dialog->kelvinField();
  kelvin->lineEdit()->setFocus(Qt::MouseFocusReason);
  // The digit is typed but not confirmed. Since a kelvin field reports when it loses focus,
  // closing could easily turn the half-typed number into a command.
  QTest::keyClicks(kelvin->lineEdit(), "9");
  // The dialog is destroyed after reject(), so the raw pointer must not be used from then on.
  QPointer<ColorCorrectionDialog> watch(dialog);
  dialog->reject();
  ASSERT_TRUE(spinUntil([&] { return watch.isNull(); }));
  settle(100);
  EXPECT_TRUE(rig.sets().isEmpty());
}

}  // namespace
}  // namespace halvex
