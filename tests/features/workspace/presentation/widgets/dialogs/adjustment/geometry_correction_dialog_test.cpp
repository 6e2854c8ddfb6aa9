/*
 * Drives the geometry correction dialog against a fake projector and compares the exact commands
 * that come out. Each rig takes a loopback host number of its own and gets its canned replies
 * before the dialog opens, because opening sends the mode query at once and then the value queries
 * of the mode reported. Tests then act on the controls, wait for the expected number of sets and
 * compare the whole list in order, so a missing, doubled or reordered send fails. Queries are
 * counted apart from sets, which shows when a mode is read again.
 */
#include "features/workspace/presentation/widgets/dialogs/adjustment/geometry_correction_dialog.h"

#include <QComboBox>
#include <QPointer>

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

// With a null modeReply the mode query keeps the fake's default behaviour, and the dialog then
// ends in the off mode. The base constructor creates the fake, so a reply can be set here, ahead
// of any open().
struct GeometryRig : AdjustmentRig {
  explicit GeometryRig(int host, const char* modeReply = nullptr) : AdjustmentRig(host) {
    if (modeReply) fake->setReply("QVX:GMMI0", modeReply);
  }

  // Opens the dialog and waits until the mode and its values are read.
  GeometryCorrectionDialog* open() {
    dialog = showGeometryCorrectionDialog(container, &window, node, settings());
    // Both flags are needed: isLoading() covers the mode query, isModeLoading() the values that
    // follow it. dialog is a QPointer, so if the dialog dies during the wait this times out
    // instead of touching freed memory, and callers see nullptr.
    if (!spinUntil([&] { return dialog && !dialog->isLoading() && !dialog->isModeLoading(); })) return nullptr;
    if (!QTest::qWaitForWindowActive(dialog)) return nullptr;
    settle();
    return dialog;
  }
  // Emits activated() directly because Qt sends that signal for a user's choice, even of the entry
  // already shown. The mode's number serves as the index, so the enum values and the selector's
  // entries must stay in step.
  void choose(GeometryMode mode) { Q_EMIT dialog->modeSelector()->activated(static_cast<int>(mode)); }
  // Exchanges include sets as well as queries, so the sets are taken off: six exchanges for the
  // mode and five values plus one set still give six queries here.
  int queries() const { return fake->totalExchanges() - static_cast<int>(sets().size()); }

  QPointer<GeometryCorrectionDialog> dialog;
};

TEST(GeometryDialogTest, OpensInTheReportedModeAndReadsThatModesValues) {
  const struct {
    const char* reply;
    GeometryMode mode;
    // One query for the mode, plus one per value of that mode: 8 curved, 5 keystone, 15 corner.
    // Off has no values to read, so it stops at one.
    int queries;
  } cases[] = {
      {"GMMI0=+00002", GeometryMode::curved, 1 + 8},
      {"GMMI0=+00001", GeometryMode::keystone, 1 + 5},
      {"+00010", GeometryMode::corner, 1 + 15},
      {"GMMI0=+00003", GeometryMode::off, 1},
      {nullptr, GeometryMode::off, 1},
  };
  int host = 170;
  for (const auto& c : cases) {
    // The increment comes first, so the five cases run on hosts 171 to 175.
    GeometryRig rig(++host, c.reply);
    ASSERT_TRUE(rig.started && rig.active);
    GeometryCorrectionDialog* dialog = rig.open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mode(), c.mode) << (c.reply ? c.reply : "(none)");
    EXPECT_EQ(dialog->modeSelector()->currentText(), geometryModeCaption(c.mode));
    EXPECT_EQ(rig.fake->totalExchanges(), c.queries) << (c.reply ? c.reply : "(none)");
    EXPECT_TRUE(rig.sets().isEmpty());
    if (c.mode == GeometryMode::off) {
      EXPECT_EQ(dialog->currentBody(), dialog->offNotice());
    }
    dialog->reject();
  }
}

TEST(GeometryDialogTest, ModeChoicesSendTheModeAndReadEachModeOnce) {
  GeometryRig rig(176);
  ASSERT_TRUE(rig.started && rig.active);
  GeometryCorrectionDialog* dialog = rig.open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->titleText(), "几何校正 - 127.0.0.176");
  EXPECT_GE(dialog->width(), 520);
  EXPECT_LE(dialog->width(), 920);
  EXPECT_LE(dialog->height(), 648);
  rig.choose(GeometryMode::keystone);
  ASSERT_TRUE(spinUntil([&] { return dialog->isModeLoaded(GeometryMode::keystone); }));
  EXPECT_EQ(rig.sets(), QStringList{"VXX:GMMI0=+00001"});
  EXPECT_EQ(rig.queries(), 1 + 5);
  rig.choose(GeometryMode::keystone);  // the mode shown: nothing
  rig.choose(GeometryMode::off);
  ASSERT_TRUE(rig.waitForSets(2));
  rig.choose(GeometryMode::keystone);  // back to a mode already read
  ASSERT_TRUE(rig.waitForSets(3));
  // A needless second read would start only after the set, so time is given for it to show up
  // before the query count is compared.
  settle();
  EXPECT_EQ(rig.sets(), (QStringList{"VXX:GMMI0=+00001", "VXX:GMMI0=+00000", "VXX:GMMI0=+00001"}));
  EXPECT_EQ(rig.queries(), 1 + 5);
  EXPECT_TRUE(dialog->valueRow("GMKS8")->isVisibleTo(dialog));
}

TEST(GeometryDialogTest, KeystoneRowsSendOnRelease) {
  GeometryRig rig(177, "GMMI0=+00001");
  rig.fake->setReply("QVX:GMKI4", "GMKI4=+00075");
  rig.fake->setReply("QVX:GMKS0", "GMKS0=+01.8");
  ASSERT_TRUE(rig.started && rig.active);
  GeometryCorrectionDialog* dialog = rig.open();
  ASSERT_NE(dialog, nullptr);
  // A loaded value beyond the range: the slider at its end, the field as loaded.
  SliderStepperRow* vBalance = dialog->valueRow("GMKI4");
  EXPECT_EQ(vBalance->slider()->currentValue(), 60);
  EXPECT_EQ(vBalance->stepper()->text(), "75");
  EXPECT_EQ(dialog->throwField(GeometryMode::keystone)->text(), "1.8");

  AdjustmentSlider* vKeystone = dialog->valueRow("GMKS8")->slider();
  // While the slider is held down, moves change the dialog's values and the field but send
  // nothing; letting go sends the value once. positionFor() turns 12.4 into the slider's own
  // position.
  vKeystone->setSliderDown(true);
  vKeystone->setValue(vKeystone->positionFor(12.4));
  settle();
  EXPECT_TRUE(rig.sets().isEmpty());
  EXPECT_DOUBLE_EQ(dialog->keystone().vKeystone, 12.4);
  EXPECT_EQ(dialog->valueRow("GMKS8")->stepper()->text(), "12.4");
  vKeystone->setSliderDown(false);
  ASSERT_TRUE(rig.waitForSets(1));
  drag(vKeystone, 0);
  ASSERT_TRUE(rig.waitForSets(2));
  drag(vBalance->slider(), -7);
  ASSERT_TRUE(rig.waitForSets(3));
  drag(dialog->valueRow("GMKS9")->slider(), -15);
  ASSERT_TRUE(rig.waitForSets(4));
  typeInto(dialog->throwField(GeometryMode::keystone), "2");
  ASSERT_TRUE(rig.waitForSets(5));
  settle();
  // Every value carries a sign, zero included, but the padding differs by command: GMKI4 pads to
  // five digits (-7 becomes -00007), GMKS8 and GMKS9 keep one decimal unpadded, and the throw
  // ratio pads to two whole digits (2 becomes +02.0).
  EXPECT_EQ(rig.sets(), (QStringList{"VXX:GMKS8=+12.4", "VXX:GMKS8=+0.0", "VXX:GMKI4=-00007", "VXX:GMKS9=-15.0",
                                     "VXX:GMKS0=+02.0"}));
}

TEST(GeometryDialogTest, CurvedRowsTheThrowRatioAndTheAspectSwitch) {
  GeometryRig rig(178, "GMMI0=+00002");
  rig.fake->setReply("QVX:GMCS0", "GMCS0=+16.5");
  ASSERT_TRUE(rig.started && rig.active);
  GeometryCorrectionDialog* dialog = rig.open();
  ASSERT_NE(dialog, nullptr);
  drag(dialog->valueRow("GMCS8")->slider(), 12.4);
  ASSERT_TRUE(rig.waitForSets(1));
  drag(dialog->valueRow("GMCI3")->slider(), -40);
  ASSERT_TRUE(rig.waitForSets(2));
  // The up button at the top still reports, and sends, the value.
  SleekStepperInput* ratio = dialog->throwField(GeometryMode::curved);
  EXPECT_EQ(ratio->text(), "16.5");
  QTest::mouseClick(ratio->upButton(), Qt::LeftButton);
  ASSERT_TRUE(rig.waitForSets(3));
  QTest::mouseClick(dialog->aspectSwitch(), Qt::LeftButton);
  ASSERT_TRUE(rig.waitForSets(4));
  EXPECT_TRUE(dialog->curved().maintainAspect);
  QTest::mouseClick(dialog->aspectSwitch(), Qt::LeftButton);
  ASSERT_TRUE(rig.waitForSets(5));
  // Beyond this row's lower end: -31 is brought back to -30 before it is sent. Ranges belong to
  // the row, as GMCI3 took -40 above.
  typeInto(dialog->valueRow("GMCI6")->stepper(), "-31");
  ASSERT_TRUE(rig.waitForSets(6));
  settle();
  EXPECT_EQ(rig.sets(), (QStringList{"VXX:GMCS8=+12.4", "VXX:GMCI3=-00040", "VXX:GMCS0=+16.5", "VXX:GMCIA=+00001",
                                     "VXX:GMCIA=+00000", "VXX:GMCI6=-00030"}));
}

TEST(GeometryDialogTest, ClosingWhileReadingChangesNothingAndSendsNothing) {
  for (const bool duringModeValues : {false, true}) {
    GeometryRig rig(duringModeValues ? 179 : 180, "GMMI0=+00001");
    ASSERT_TRUE(rig.started && rig.active);
    // Has to come before the dialog opens, or the mode reply could arrive before the close being
    // tested.
    rig.fake->setHoldReplies(true);
    QPointer dialog = showGeometryCorrectionDialog(rig.container, &rig.window, rig.node, rig.settings());
    ASSERT_TRUE(spinUntil([&] { return rig.fake->heldCount() == 1; }));
    if (duringModeValues) {
      rig.fake->releaseHeld();  // the mode; its five queries are then held
      ASSERT_TRUE(spinUntil([&] { return rig.fake->heldCount() == 5; }));
      EXPECT_TRUE(dialog->isModeLoading());
    }
    dialog->reject();
    // Rejecting also destroys the dialog, a little later; the QPointer turns null when that has
    // happened.
    ASSERT_TRUE(spinUntil([&] { return dialog.isNull(); }));
    rig.fake->setHoldReplies(false);
    // The late replies are let go only now, with the dialog gone, and the long settle gives them
    // time to do harm.
    rig.fake->releaseHeld();
    settle(150);
    EXPECT_TRUE(rig.sets().isEmpty());
    // Nothing is read after the close.
    EXPECT_EQ(rig.queries(), duringModeValues ? 1 + 5 : 1) << duringModeValues;
  }
}

TEST(GeometryDialogTest, ReturningToAModeStillBeingReadDoesNotReadItAgain) {
  GeometryRig rig(181);
  ASSERT_TRUE(rig.active);
  // With the fed settings, traffic goes through rig.fed, so the checks below read its queries and
  // sent lists rather than the fake's.
  rig.dialog = showGeometryCorrectionDialog(rig.container, &rig.window, rig.node, rig.fedSettings());
  GeometryCorrectionDialog* dialog = rig.dialog;
  ASSERT_TRUE(spinUntil([&] { return !dialog->isLoading(); }));  // no reply: off
  EXPECT_EQ(rig.fed->queries, QStringList{"QVX:GMMI0"});
  rig.fed->hold();
  rig.choose(GeometryMode::keystone);
  // The five value queries wait as one batch: the query list grows by five while waiting grows by
  // one.
  EXPECT_EQ(rig.fed->waiting, 1);  // the keystone values
  EXPECT_EQ(rig.fed->queries.size(), 1 + 5);
  rig.choose(GeometryMode::off);
  rig.choose(GeometryMode::keystone);
  EXPECT_EQ(rig.fed->waiting, 1);
  // Each change of mode is still sent; only the read already under way is shared.
  EXPECT_EQ(rig.fed->sent, (QStringList{"VXX:GMMI0=+00001", "VXX:GMMI0=+00000", "VXX:GMMI0=+00001"}));
  EXPECT_TRUE(dialog->isModeLoading());
  rig.fed->release();
  ASSERT_TRUE(spinUntil([&] { return !dialog->isModeLoading(); }));
  EXPECT_EQ(rig.fed->queries.size(), 1 + 5);
  EXPECT_TRUE(dialog->isModeLoaded(GeometryMode::keystone));
  EXPECT_EQ(rig.fake->connectionCount(), 0);  // everything went through the link
}

}  // namespace
}  // namespace halvex
