/*
 * Exercises the four-corner mode of the geometry dialog and its canvas with mouse and key events,
 * and compares the corner state in the dialog with the commands a fake projector receives.
 * CornerRig opens the dialog in that mode and turns corners into widget points, so tests name
 * handles, not pixels. A gesture changes the state at once, but its values go out only when it
 * ends, horizontal before vertical and one after the other. Double taps are measured on the rig's
 * fake clock and key repeats on its fake timers, so time passes for them only when a test advances
 * it.
 */
#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>

#include "ui/custom_tooltip.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_test_rig.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/corner_correction_canvas.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/geometry_correction_dialog.h"

namespace halvex {
namespace {

using test::AdjustmentRig;
using test::drag;
using test::settle;
using test::spinUntil;
using test::typeInto;

// The geometry dialog opened in four-corner mode.
struct CornerRig : AdjustmentRig {
  // This reply is what puts the dialog into four-corner mode. It has to be in place before open(),
  // since the mode is read during the load.
  explicit CornerRig(int host) : AdjustmentRig(host) { fake->setReply("QVX:GMMI0", "GMMI0=+00010"); }

  GeometryCorrectionDialog* open() {
    dialog = showGeometryCorrectionDialog(container, &window, node, settings());
    // The dialog has two load phases, the general one and that of the mode; the corner values can
    // be relied on only after both.
    if (!spinUntil([&] { return dialog && !dialog->isLoading() && !dialog->isModeLoading(); })) return nullptr;
    if (!QTest::qWaitForWindowActive(dialog)) return nullptr;
    settle();
    fake->resetRecord();
    // Null until open() has succeeded, and the helpers below use it unchecked, so a test must
    // assert on open() first.
    canvas = dialog->cornerCanvas();
    return dialog;
  }

  // Worked out from the current state at each call, so it follows a handle that has moved. Six
  // units of a corner value make one canvas unit: the upper left handle rests at (80, 50), and a
  // ulX of 60 puts it at (90, 50).
  QPoint handle(Corner corner) const { return canvas->toWidget(positionOf(dialog->corner(), corner)).toPoint(); }
  void tap(Corner corner, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(canvas, Qt::LeftButton, mods, handle(corner));
    clock->advanceMs(400);  // no double tap unless a test means it
  }
  void dragHandle(Corner corner, QPoint by, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Taken once before the press; asking again during the drag would give the place the handle
    // has already moved to.
    const QPoint from = handle(corner);
    QTest::mousePress(canvas, Qt::LeftButton, mods, from);
    QTest::mouseMove(canvas, from + by / 2);
    QTest::mouseMove(canvas, from + by);
    QTest::mouseRelease(canvas, Qt::LeftButton, mods, from + by);
  }
  bool send(QEvent::Type type, int key, bool autoRepeat = false) {
    // Built by hand because the test needs to set the auto-repeat flag. Qt offers a key that the
    // canvas ignores to its parent widgets, so a false result means that none of them took it.
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(canvas, &event);
    return event.isAccepted();
  }

  QPointer<GeometryCorrectionDialog> dialog;
  CornerCorrectionCanvas* canvas = nullptr;
};

TEST(CornerCorrectionTest, LoadsFifteenValuesAndDragsStopAtTheRectangle) {
  CornerRig rig(185);
  ASSERT_TRUE(rig.started && rig.active);
  rig.fake->setReply("QVX:GMFI6", "GMFI6=+00060");
  rig.fake->setReply("QVX:GMFI5", "GMFI5=-00012");
  GeometryCorrectionDialog* dialog = rig.open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->corner().ulX, 60);
  EXPECT_EQ(dialog->corner().linearityV, -12);
  EXPECT_EQ(dialog->valueRow("GMFI5")->stepper()->text(), "-12");

  rig.dragHandle(Corner::ul, QPoint(-600, -600));
  // The far drag is cut off at the edge of the allowed rectangle. From rest at (80, 50) to (16,
  // 10) is -64 and -40 canvas units, times six -384 and -240, the values in the commands below.
  // The lower right corner mirrors this from (400, 250) to (464, 290).
  EXPECT_EQ(positionOf(dialog->corner(), Corner::ul), QPointF(16, 10));
  ASSERT_TRUE(rig.waitForSets(2));  // separate gestures are not queued against each other
  rig.dragHandle(Corner::lr, QPoint(600, 600));
  EXPECT_EQ(positionOf(dialog->corner(), Corner::lr), QPointF(464, 290));
  ASSERT_TRUE(rig.waitForSets(4));
  settle();
  EXPECT_EQ(rig.sets(), (QStringList{"VXX:GMFI6=-00384", "VXX:GMFI1=-00240", "VXX:GMFI9=+00384", "VXX:GMFI4=+00240"}));
}

TEST(CornerCorrectionTest, NothingGoesOutWhileDraggingAndCommitsGoOneAfterAnother) {
  CornerRig rig(186);
  ASSERT_TRUE(rig.started && rig.active);
  ASSERT_NE(rig.open(), nullptr);
  const QPoint from = rig.handle(Corner::ur);
  QTest::mousePress(rig.canvas, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(rig.canvas, from + QPoint(-20, 10));
  QTest::mouseMove(rig.canvas, from + QPoint(-30, 12));
  settle();
  // The record was emptied by open(), so zero means that not even a connection was made during the
  // drag.
  EXPECT_EQ(rig.fake->connectionCount(), 0);
  // Set before the release, so that the first command stays unanswered and the second can be seen
  // waiting for it.
  rig.fake->setHoldReplies(true);
  QTest::mouseRelease(rig.canvas, Qt::LeftButton, Qt::NoModifier, from + QPoint(-30, 12));
  ASSERT_TRUE(spinUntil([&] { return rig.fake->heldCount() == 1; }));
  // Time in which a second command would turn up if it were not held back.
  settle(100);
  EXPECT_EQ(rig.fake->connectionCount(), 1);  // the vertical value waits for the horizontal one
  EXPECT_TRUE(rig.commands().first().startsWith("VXX:GMFI7=-"));
  // Lets go only what is held now; holding stays on, so the second command is caught in its turn.
  rig.fake->releaseHeld();
  ASSERT_TRUE(spinUntil([&] { return rig.fake->heldCount() == 1 && rig.fake->connectionCount() == 2; }));
  EXPECT_TRUE(rig.commands().last().startsWith("VXX:GMFI2=+"));
  rig.fake->setHoldReplies(false);
  rig.fake->releaseHeld();
  settle();
  EXPECT_EQ(rig.fake->connectionCount(), 2);
}

TEST(CornerCorrectionTest, ResetAllCornersSendsEightZerosInOrderOneAtATime) {
  CornerRig rig(187);
  ASSERT_TRUE(rig.started && rig.active);
  rig.fake->setReply("QVX:GMFI1", "GMFI1=+00030");
  rig.fake->setReply("QVX:GMFI9", "GMFI9=-00100");
  rig.fake->setReply("QVX:GMFIB", "GMFIB=+00010");
  GeometryCorrectionDialog* dialog = rig.open();
  ASSERT_NE(dialog, nullptr);
  QAbstractButton* reset = dialog->resetCornersButton();
  auto* tooltip = reset->findChild<CustomTooltip*>();
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(tooltip->message(), "重置所有角点");
  // Gives the canvas a selection to keep through the reset. A tap without movement sends nothing,
  // or the list at the end would be longer.
  rig.tap(Corner::ll);
  rig.fake->setHoldReplies(true);
  QTest::mouseClick(reset, Qt::LeftButton);
  // The state is zero while the projector has yet to answer the first command.
  EXPECT_EQ(dialog->corner().ulY, 0);
  EXPECT_EQ(dialog->corner().lrX, 0);
  EXPECT_EQ(dialog->corner().pinTop, 10);  // linearity and pincushion stay
  EXPECT_EQ(rig.canvas->selected(), std::vector<Corner>{Corner::ll});
  for (int i = 1; i <= 8; ++i) {
    // In each round exactly one command is unanswered and the number of connections equals the
    // round, so no command starts before the one ahead of it is answered. The eighth is let go
    // after the loop.
    ASSERT_TRUE(spinUntil([&] { return rig.fake->heldCount() == 1 && rig.fake->connectionCount() == i; })) << i;
    if (i < 8) rig.fake->releaseHeld();
  }
  rig.fake->setHoldReplies(false);
  rig.fake->releaseHeld();
  // All eight are sent, also the corners that were zero already; only GMFI1 and GMFI9 were loaded
  // with other values.
  EXPECT_EQ(rig.sets(), (QStringList{"VXX:GMFI1=+00000", "VXX:GMFI2=+00000", "VXX:GMFI3=+00000", "VXX:GMFI4=+00000",
                                     "VXX:GMFI6=+00000", "VXX:GMFI7=+00000", "VXX:GMFI8=+00000", "VXX:GMFI9=+00000"}));
}

TEST(CornerCorrectionTest, DoubleTapWithin300MsResetsThatCorner) {
  // The limit of 300 ms itself still counts, 350 is too late, and a quick second tap on another
  // handle is a plain selection.
  const struct {
    int gapMs;
    bool sameHandle;
    bool resets;
  } cases[] = {{250, true, true}, {300, true, true}, {350, true, false}, {100, false, false}};
  // Raised before each use, so the four cases run on 188 to 191.
  int host = 187;
  for (const auto& c : cases) {
    CornerRig rig(++host);
    ASSERT_TRUE(rig.started && rig.active);
    rig.fake->setReply("QVX:GMFI6", "GMFI6=+00060");
    rig.fake->setReply("QVX:GMFI1", "GMFI1=+00030");
    GeometryCorrectionDialog* dialog = rig.open();
    ASSERT_NE(dialog, nullptr);
    // A plain click and not tap(), which would move the clock on by 400 ms and so rule out a
    // double tap.
    QTest::mouseClick(rig.canvas, Qt::LeftButton, Qt::NoModifier, rig.handle(Corner::ul));
    rig.clock->advanceMs(c.gapMs);
    const Corner second = c.sameHandle ? Corner::ul : Corner::ur;
    QTest::mouseClick(rig.canvas, Qt::LeftButton, Qt::NoModifier, rig.handle(second));
    settle(100);
    if (c.resets) {
      EXPECT_EQ(dialog->corner().ulX, 0);
      EXPECT_EQ(dialog->corner().ulY, 0);
      EXPECT_EQ(rig.sets(), (QStringList{"VXX:GMFI6=+00000", "VXX:GMFI1=+00000"})) << c.gapMs;
      EXPECT_EQ(rig.canvas->selected(), std::vector<Corner>{Corner::ul});
    } else {
      EXPECT_EQ(dialog->corner().ulX, 60) << c.gapMs;
      EXPECT_TRUE(rig.sets().isEmpty()) << c.gapMs;
      EXPECT_EQ(rig.canvas->selected(), std::vector<Corner>{second});
    }
  }
}

TEST(CornerCorrectionTest, HeldArrowStepsAtOnceThenAfter440MsThenEvery40Ms) {
  CornerRig rig(192);
  ASSERT_TRUE(rig.started && rig.active);
  GeometryCorrectionDialog* dialog = rig.open();
  ASSERT_NE(dialog, nullptr);
  rig.tap(Corner::ur);
  EXPECT_TRUE(rig.canvas->hasFocus());
  ASSERT_TRUE(rig.send(QEvent::KeyPress, Qt::Key_Right));
  EXPECT_EQ(dialog->corner().urX, 1);
  rig.timers.advance(439);
  EXPECT_EQ(dialog->corner().urX, 1);
  rig.timers.advance(1);
  // The step at the press and the first repeat at 440 ms.
  EXPECT_EQ(dialog->corner().urX, 2);
  // The system's own repeats are taken and add nothing.
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(rig.send(QEvent::KeyRelease, Qt::Key_Right, true));
    EXPECT_TRUE(rig.send(QEvent::KeyPress, Qt::Key_Right, true));
  }
  rig.timers.advance(520);  // 960 ms after the press
  // The 520 ms hold 13 repeats of 40 ms, which with the two steps before make 15. If the system's
  // repeats counted, it would be more.
  EXPECT_EQ(dialog->corner().urX, 15);
  settle();
  EXPECT_TRUE(rig.sets().isEmpty());
  ASSERT_TRUE(rig.send(QEvent::KeyRelease, Qt::Key_Right));
  EXPECT_EQ(rig.timers.activeCount(), 0);
  ASSERT_TRUE(rig.waitForSets(2));
  // A repeat left running would move the corner on here.
  rig.timers.advance(1000);
  settle();
  // Both values of the corner are sent, the vertical one too, although it never changed.
  EXPECT_EQ(rig.sets(), (QStringList{"VXX:GMFI7=+00015", "VXX:GMFI2=+00000"}));
}

TEST(CornerCorrectionTest, ArrowsWithoutASelectionPassOn) {
  CornerRig rig(193);
  ASSERT_TRUE(rig.started && rig.active);
  GeometryCorrectionDialog* dialog = rig.open();
  ASSERT_NE(dialog, nullptr);
  // A key the canvas has no use for must stay unaccepted, so that others can act on it.
  EXPECT_FALSE(rig.send(QEvent::KeyPress, Qt::Key_Left));
  EXPECT_FALSE(rig.send(QEvent::KeyRelease, Qt::Key_Left));
  rig.tap(Corner::ll);
  EXPECT_FALSE(rig.send(QEvent::KeyPress, Qt::Key_A));
  // Equal to a fresh state: neither the keys nor the tap moved a corner.
  EXPECT_EQ(dialog->corner(), CornerState{});
  EXPECT_EQ(rig.timers.activeCount(), 0);
}

TEST(CornerCorrectionTest, ReleaseOfTheHeldKeyEndsItEvenWithTheSelectionGone) {
  CornerRig rig(194);
  ASSERT_TRUE(rig.started && rig.active);
  GeometryCorrectionDialog* dialog = rig.open();
  ASSERT_NE(dialog, nullptr);
  rig.tap(Corner::ul);
  ASSERT_TRUE(rig.send(QEvent::KeyPress, Qt::Key_Down));
  rig.timers.advance(500);  // at once, at 440 and 480 ms
  // Three steps by 500 ms, as the next repeat would come only at 520.
  EXPECT_EQ(dialog->corner().ulY, 3);
  // A tap beside the handles empties the selection while the key is held.
  QTest::mouseClick(rig.canvas, Qt::LeftButton, Qt::NoModifier, rig.canvas->toWidget(QPointF(240, 150)).toPoint());
  ASSERT_TRUE(rig.canvas->selected().empty());
  // Taken although nothing is selected, unlike a release without a press before it. Were it passed
  // on, the repeat timer would keep running.
  EXPECT_TRUE(rig.send(QEvent::KeyRelease, Qt::Key_Down));
  EXPECT_EQ(rig.timers.activeCount(), 0);
  EXPECT_FALSE(rig.canvas->activeKey().has_value());
  // The corner the key moved still reaches the projector.
  ASSERT_TRUE(rig.waitForSets(2));
  // What is sent belongs to the corner the key moved, not to the selection at the time of the
  // release, which is empty.
  EXPECT_EQ(rig.sets(), (QStringList{"VXX:GMFI6=+00000", "VXX:GMFI1=+00003"}));
  // A corner selected afterwards does not drift.
  rig.tap(Corner::lr);
  // Fifty repeat intervals, in which a key still taken as held would push the new selection down.
  rig.timers.advance(2000);
  EXPECT_EQ(dialog->corner().lrY, 0);
  EXPECT_EQ(dialog->corner().ulY, 3);
}

TEST(CornerCorrectionTest, ModifierKeysSelectSeveralAndDragThemTogether) {
  CornerRig rig(195);
  ASSERT_TRUE(rig.started && rig.active);
  GeometryCorrectionDialog* dialog = rig.open();
  ASSERT_NE(dialog, nullptr);
  rig.tap(Corner::ul);
  rig.tap(Corner::ur, Qt::ShiftModifier);
  EXPECT_EQ(rig.canvas->selected(), (std::vector<Corner>{Corner::ul, Corner::ur}));
  rig.tap(Corner::ul, Qt::ShiftModifier);  // a selected one leaves
  EXPECT_EQ(rig.canvas->selected(), std::vector<Corner>{Corner::ur});
  rig.tap(Corner::ll, Qt::ControlModifier);
  rig.tap(Corner::lr, Qt::MetaModifier);
  // The selection keeps the order of the taps, which later decides the order of the commands.
  EXPECT_EQ(rig.canvas->selected(), (std::vector<Corner>{Corner::ur, Corner::ll, Corner::lr}));
  rig.tap(Corner::ul);
  EXPECT_EQ(rig.canvas->selected(), std::vector<Corner>{Corner::ul});

  // Without a modifier a drag on another handle moves only that one.
  rig.dragHandle(Corner::lr, QPoint(-10, 0));
  EXPECT_EQ(rig.canvas->selected(), std::vector<Corner>{Corner::lr});
  EXPECT_EQ(dialog->corner().ulX, 0);
  EXPECT_LT(dialog->corner().lrX, 0);
  ASSERT_TRUE(rig.waitForSets(2));
  // With one, both move and both are sent, in the order of selection.
  const int lrX = dialog->corner().lrX;
  // Grabbing an unselected handle with the modifier adds it to the selection, so the drag carries
  // the lower right corner along.
  rig.dragHandle(Corner::ul, QPoint(0, 10), Qt::ControlModifier);
  EXPECT_EQ(rig.canvas->selected(), (std::vector<Corner>{Corner::lr, Corner::ul}));
  EXPECT_GT(dialog->corner().ulY, 0);
  EXPECT_GT(dialog->corner().lrY, 0);
  EXPECT_EQ(dialog->corner().lrX, lrX);
  ASSERT_TRUE(rig.waitForSets(6));
  // Skips the two commands of the drag before, leaving two for each corner: GMFI9 and GMFI4 for
  // the lower right, then GMFI6 and GMFI1 for the upper left.
  const QStringList sets = rig.sets().mid(2);
  ASSERT_EQ(sets.size(), 4);
  EXPECT_TRUE(sets[0].startsWith("VXX:GMFI9="));
  EXPECT_TRUE(sets[1].startsWith("VXX:GMFI4="));
  EXPECT_TRUE(sets[2].startsWith("VXX:GMFI6="));
  EXPECT_TRUE(sets[3].startsWith("VXX:GMFI1="));
}

TEST(CornerCorrectionTest, LinearityRowsWorkOnlyInManualMode) {
  for (const char* loaded : {"GMFIF=+00000", "GMFIF=+00002"}) {
    // Character 11 is the last digit of the reply and tells the two passes apart, here for a host
    // of their own.
    CornerRig rig(loaded[11] == '0' ? 196 : 197);
    ASSERT_TRUE(rig.started && rig.active);
    rig.fake->setReply("QVX:GMFIF", loaded);
    GeometryCorrectionDialog* dialog = rig.open();
    ASSERT_NE(dialog, nullptr);
    // A loaded 2 matches no segment, so none is selected, and the rows stay disabled just as with
    // 0.
    EXPECT_EQ(dialog->linearitySelector()->selected(), loaded[11] == '0' ? 0 : -1);
    SliderStepperRow* linV = dialog->valueRow("GMFI5");
    EXPECT_FALSE(linV->slider()->isEnabled());
    EXPECT_FALSE(linV->stepper()->isEnabled());
    QTest::keyClick(linV->slider(), Qt::Key_Right);
    settle();
    EXPECT_TRUE(rig.sets().isEmpty());

    QTest::mouseClick(dialog->linearitySelector()->segment(1), Qt::LeftButton);
    ASSERT_TRUE(rig.waitForSets(1));
    EXPECT_TRUE(linV->slider()->isEnabled());
    drag(linV->slider(), -100);
    ASSERT_TRUE(rig.waitForSets(2));
    // The field limits its value, so 150 is sent as 100.
    typeInto(dialog->valueRow("GMFIE")->stepper(), "150");
    ASSERT_TRUE(rig.waitForSets(3));
    settle();
    EXPECT_EQ(rig.sets(), (QStringList{"VXX:GMFIF=+00001", "VXX:GMFI5=-00100", "VXX:GMFIE=+00100"}));
    dialog->reject();
  }
}

TEST(CornerCorrectionTest, HalfScaleCanvasMovesTwiceTheDistance) {
  QWidget window;
  window.resize(300, 200);
  CornerState state;
  // Used on its own, without dialog or projector: the canvas writes straight into the state it is
  // given and reports finished gestures by signal. The window owns it as its parent.
  auto* canvas = new CornerCorrectionCanvas(&state, &window);
  canvas->setGeometry(0, 0, 240, 150);
  CommandPairs committed;
  QObject::connect(canvas, &CornerCorrectionCanvas::gestureFinished, &window,
                   [&](const CommandPairs& pairs) { committed = pairs; });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The full canvas measures 480 by 300 units, so 240 by 150 pixels is half scale.
  EXPECT_DOUBLE_EQ(canvas->scale(), 0.5);
  const QPoint ul = canvas->toWidget(QPointF(80, 50)).toPoint();
  EXPECT_EQ(ul, QPoint(40, 25));
  QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, ul);
  QTest::mouseMove(canvas, ul + QPoint(5, 0));
  QTest::mouseMove(canvas, ul + QPoint(10, 0));
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, ul + QPoint(10, 0));
  // Ten pixels at half scale are 20 canvas units, and at six to the unit that makes 120.
  EXPECT_EQ(state.ulX, 120);
  EXPECT_EQ(committed, (CommandPairs{{"GMFI6", 120}, {"GMFI1", 0}}));
  // Hidden, the canvas forgets its selection and sends nothing.
  committed.clear();
  window.hide();
  EXPECT_TRUE(canvas->selected().empty());
  EXPECT_TRUE(committed.empty());
}

}  // namespace
}  // namespace halvex
