// The canvas driven with real mouse, wheel and key events.
#include "features/workspace/presentation/widgets/canvas/projector_workspace.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "features/workspace/presentation/providers/desktop_services_provider.h"
#include "features/workspace/presentation/providers/workspace_harness.h"
#include "features/workspace/presentation/widgets/canvas/multi_select_key_state.h"
#include "features/workspace/presentation/widgets/canvas/projector_card_menu.h"
#include "features/workspace/presentation/widgets/canvas/projector_web_page.h"
#include "features/workspace/presentation/widgets/canvas/zoom_control.h"
#include "ui/dialogs/dialog_frame.h"
#include "ui/dialogs/notices.h"
#include "features/workspace/presentation/widgets/monitoring/monitoring_table.h"
#include "support/fake_process_runner.h"
#include "support/fake_desktop_opener.h"
#include "support/gui_accessible_names.h"
#include "support/gui_scripted_questions.h"

namespace QTestPrivate {
// Qt Test's own process-wide record of the buttons its synthetic mouse events hold down. It is
// declared here so that the fixture can reset it when a test leaves out a release.
extern Q_TESTLIB_EXPORT Qt::MouseButtons qtestMouseButtons;
}

namespace halvex {
namespace {

using test::spinUntil;

// Records the region of every paint of the viewport.
class PaintSpy : public QObject {
 public:
  // The filter does not own the widget. Qt drops a destroyed filter object by itself, so a spy on
  // the stack may go before the viewport does.
  explicit PaintSpy(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    // Regions add up over several paint events. A test that wants to look at one change alone has
    // to empty painted first.
    if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
    // Returning false lets the paint event go on to the viewport, which still draws as usual.
    return false;
  }
  QRegion painted;
};

// Keys that the canvas leaves go here.
class KeySink : public QWidget {
 public:
  // Key events that the canvas ignores travel up to its parent, this window. Keeping them shows
  // that the canvas passed a key on instead of swallowing it.
  void keyPressEvent(QKeyEvent* e) override { keys.append(e->key()); }
  QList<int> keys;
};

// Sets up a canvas in a shown window over a real workspace state, with questions and desktop
// services replaced by fakes. The helpers send input to the viewport and read results back from
// the workspace state.
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record outlives a single test, so a button left down by an earlier one would otherwise
    // leak into this one.
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
    questions = test::ScriptedQuestions::install(h.container);
    // The lambda copies the shared pointer, so the holder and the fixture's urls refer to the same
    // opener. Both replacements are in place before the canvas is built from the container.
    h.container.overrideWith(desktopServicesProvider, [u = urls](ProviderContainer& c) {
      return new DesktopServicesHolder(c, std::make_shared<test::FakeProcessRunner>(), u);
    });
    window = std::make_unique<KeySink>();
    window->resize(800, 600);
    // The window is the parent and deletes the canvas; the raw pointer must not be deleted by a
    // test.
    canvas = new ProjectorWorkspace(h.container, window.get());
    canvas->setGeometry(0, 0, 800, 600);
    window->show();
    // If the window never appears, this ASSERT ends the set-up and the test body is skipped.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    canvas->setFocus();
  }
  void TearDown() override {
    // Lets go of both modifiers even if a test stopped early between holdCtrl(true) and
    // holdCtrl(false).
    for (int k : {Qt::Key_Control, Qt::Key_Meta}) QTest::keyRelease(canvas, Qt::Key(k));
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
  }

  // Three cards a row apart: a (40, 40), b (200, 40), c (360, 40).
  void threeCards(const QSet<QString>& selected = {}, double y = 40) {
    QList<ProjectorNode> nodes;
    for (auto [id, x] : {std::pair{"a", 40.0}, {"b", 200.0}, {"c", 360.0}})
      nodes.append(test::node(QString::fromLatin1(id), x, y)
                       .copyWith({.isSelected = selected.contains(QString::fromLatin1(id))}));
    // Replaces the whole list, so a test can call this again to return to known positions and a
    // known selection.
    h.ws->setNodes(nodes);
  }
  QSet<QString> selected() const {
    QSet<QString> s;
    for (const auto& n : h.ws->state())
      if (n.isSelected) s.insert(n.id);
    return s;
  }
  QPointF posOf(const QString& id) const {
    const auto n = h.byId(id);
    // An unknown id gives (-1, -1), a place no test puts a card, so a comparison fails instead of
    // reading an empty optional.
    return n ? QPointF(n->x, n->y) : QPointF(-1, -1);
  }
  // Depends on the present scroll offset, zoom and card position. Take it again after any of these
  // has changed.
  QPoint centre(const QString& id) const { return canvas->cardViewportRect(id).center().toPoint(); }
  QWidget* vp() const { return canvas->viewport(); }

  // The mouse events carry no modifier even while Ctrl is held; the canvas learns of Ctrl from the
  // key events that holdCtrl sends.
  void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(vp(), b, Qt::NoModifier, p); }
  void moveTo(QPoint p) { QTest::mouseMove(vp(), p); }
  void release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(vp(), b, Qt::NoModifier, p); }
  void drag(QPoint from, QPoint to, int steps = 4) {
    press(from);
    // Walks there in even steps and ends exactly on the target: (40, 0) in 4 steps visits x
    // offsets 10, 20, 30 and 40.
    for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * i / steps);
    release(to);
  }
  void holdCtrl(bool held) {
    if (held)
      QTest::keyPress(canvas, Qt::Key_Control);
    else
      QTest::keyRelease(canvas, Qt::Key_Control);
  }
  void wheel(QPoint at, int deltaY, Qt::KeyboardModifiers mods = Qt::NoModifier, QWidget* target = nullptr) {
    target = target ? target : vp();
    // Only the angle delta is filled in, the pixel delta stays null. A positive deltaY means the
    // wheel turns away from the user.
    QWheelEvent e(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), QPoint(0, deltaY), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
  }
  // The zoom label, as the operator reads it.
  QString zoomText() const { return canvas->zoomControl()->labelText(); }

  // Declared first and so destroyed last: the window with its canvas goes while the container in
  // the harness still exists.
  test::WorkspaceHarness h;
  std::shared_ptr<test::ScriptedQuestions> questions;
  std::shared_ptr<test::FakeDesktopOpener> urls = std::make_shared<test::FakeDesktopOpener>();
  std::unique_ptr<KeySink> window;
  ProjectorWorkspace* canvas = nullptr;
};

// --- selection and drag -------------------------------------------------------------

enum class Gesture { tap, drag, tapEmpty };

// One gesture on card a, or on empty canvas, with the selection before and after it and the cards
// that have to move.
struct SelectionCase {
  const char* name;
  Gesture gesture;
  bool ctrl;
  QSet<QString> before;
  QSet<QString> after;
  QSet<QString> moved;  // by (40, 0)
};

// A press on an unselected card without Ctrl makes it the only selected one, while a press on a
// selected card keeps the others for a drag. Ctrl toggles the pressed card at once, yet that card
// moves even if the toggle took it out of the selection.
TEST_F(CanvasTest, GesturesWithAndWithoutCtrlOnEveryPriorSelection) {
  const QSet<QString> none, a{"a"}, b{"b"}, ab{"a", "b"}, abc{"a", "b", "c"};
  const std::vector<SelectionCase> cases{
      {"tap alone", Gesture::tap, false, none, a, none},
      {"tap one of three", Gesture::tap, false, abc, a, none},
      {"tap beside a selection", Gesture::tap, false, b, a, none},
      {"ctrl tap adds", Gesture::tap, true, b, ab, none},
      {"ctrl tap removes", Gesture::tap, true, ab, b, none},
      {"ctrl tap on nothing", Gesture::tap, true, none, a, none},
      {"drag unselected moves it alone", Gesture::drag, false, b, a, a},
      {"drag one of three moves three", Gesture::drag, false, abc, abc, abc},
      {"drag alone", Gesture::drag, false, none, a, a},
      {"ctrl drag adds and moves the selection", Gesture::drag, true, b, ab, ab},
      {"ctrl drag of a selected card deselects it and moves it alone", Gesture::drag, true, ab, b, a},
      {"tap on empty canvas clears", Gesture::tapEmpty, false, abc, none, none},
      {"ctrl tap on empty canvas clears too", Gesture::tapEmpty, true, ab, none, none},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts again from the same three positions, so a move made in one row cannot add to
    // the next.
    threeCards(c.before);
    const QHash<QString, QPointF> start{{"a", posOf("a")}, {"b", posOf("b")}, {"c", posOf("c")}};
    holdCtrl(c.ctrl);
    // Checks first that Ctrl has arrived; otherwise a wrong selection further down would point at
    // the gesture.
    ASSERT_EQ(canvas->isMultiSelect(), c.ctrl);
    const QPoint at = centre("a");
    switch (c.gesture) {
      case Gesture::tap:
        QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, at);
        break;
      case Gesture::drag:
        // 40 units are two steps of the grid of 20 on which the cards already lie, so the snap at
        // the end adds nothing to the expected distance.
        drag(at, at + QPoint(40, 0));
        break;
      case Gesture::tapEmpty:
        // Lies to the right of and below all three cards, so the click hits empty canvas.
        QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 400));
        break;
    }
    // Ctrl goes up after the gesture has ended and the selection is still checked afterwards, so
    // the release itself must not alter it.
    holdCtrl(false);
    EXPECT_EQ(selected(), c.after);
    for (const QString& id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
      EXPECT_EQ(posOf(id), start[id] + (c.moved.contains(id) ? QPointF(40, 0) : QPointF())) << id.toStdString();
    EXPECT_FALSE(canvas->isDragging());
  }
}

// Pointer distances are divided by the zoom: 100 pixels / 0.5 = 200 units, from x 40 to 240. As
// 240 lies on the grid, the release leaves it there.
TEST_F(CanvasTest, AtHalfZoomAHundredPixelsMoveTwoHundredUnits) {
  threeCards();
  canvas->setZoomTenths(5);
  const QPoint at = centre("a");
  press(at);
  for (int i = 1; i <= 10; ++i) moveTo(at + QPoint(10 * i, 0));
  EXPECT_EQ(posOf("a"), QPointF(240, 40));
  release(at + QPoint(100, 0));
  EXPECT_EQ(posOf("a"), QPointF(240, 40));
}

TEST_F(CanvasTest, EverySelectedCardSnapsAtTheEnd) {
  // Both selected cards start off the grid, so moving them by a multiple of 20 still leaves
  // something to snap.
  QList<ProjectorNode> nodes{test::node("a", 11, 29).copyWith({.isSelected = true}),
                             test::node("b", 211, 29).copyWith({.isSelected = true}), test::node("c", 400, 400)};
  h.ws->setNodes(nodes);
  const QPoint at = centre("a");
  press(at);
  moveTo(at + QPoint(20, 20));
  moveTo(at + QPoint(40, 40));
  EXPECT_EQ(posOf("a"), QPointF(51, 69));  // not snapped while dragging
  release(at + QPoint(40, 40));
  // The final position is rounded to the nearest 20, not the distance: (51, 69) becomes (60, 60),
  // and b goes from (251, 69) to (260, 60).
  EXPECT_EQ(posOf("a"), QPointF(60, 60));
  EXPECT_EQ(posOf("b"), QPointF(260, 60));
  EXPECT_EQ(posOf("c"), QPointF(400, 400));
}

// The 25 moves of the first drag and the 10 of the second leave one undo step each, so two undos
// bring back the start and then nothing is left to undo.
TEST_F(CanvasTest, OneUndoStepPerDrag) {
  threeCards();
  ASSERT_FALSE(h.ws->canUndo());
  const QPoint at = centre("a");
  drag(at, at + QPoint(100, 60), 25);
  EXPECT_EQ(posOf("a"), QPointF(140, 100));
  drag(centre("b"), centre("b") + QPoint(0, 200), 10);
  h.ws->undo();
  EXPECT_EQ(posOf("b"), QPointF(200, 40));
  EXPECT_EQ(posOf("a"), QPointF(140, 100));
  h.ws->undo();
  EXPECT_EQ(posOf("a"), QPointF(40, 40));
  EXPECT_FALSE(h.ws->canUndo());
}

// Hiding the canvas has to finish a running gesture as a release would. Otherwise the workspace
// would stay in its moving state and the next drag would merge into the same undo step.
TEST_F(CanvasTest, AGestureCutShortByAViewChangeStillEndsProperly) {
  threeCards();
  const QPoint at = centre("a");
  press(at);
  moveTo(at + QPoint(25, 13));
  canvas->hide();  // Ctrl+2 in the middle of the drag: the release goes elsewhere
  // No release is sent, so Qt Test would go on believing that the left button is down.
  QTestPrivate::qtestMouseButtons = Qt::NoButton;
  // 40 + 25 = 65 and 40 + 13 = 53 both round to 60.
  EXPECT_EQ(posOf("a"), QPointF(60, 60));  // snapped
  EXPECT_FALSE(h.ws->isMoving());
  canvas->show();
  drag(centre("b"), centre("b") + QPoint(40, 0));
  // Takes back only b's drag; the interrupted drag of a needs an undo of its own.
  h.ws->undo();
  EXPECT_EQ(posOf("b"), QPointF(200, 40));
  EXPECT_EQ(posOf("a"), QPointF(60, 60));  // its own undo step
  h.ws->undo();
  EXPECT_EQ(posOf("a"), QPointF(40, 40));

  // The same interruption during a marquee, which begins on empty canvas: hiding drops the
  // rectangle.
  press(QPoint(20, 300));
  moveTo(QPoint(300, 400));
  ASSERT_TRUE(canvas->marqueeRect());
  canvas->hide();
  EXPECT_FALSE(canvas->marqueeRect());
  canvas->show();
  QTestPrivate::qtestMouseButtons = Qt::NoButton;
  // A press whose release never came does not stop the next one.
  press(centre("c"));
  // The second press has to begin a new gesture even though the first one was never ended; its
  // release then selects c as a normal click does.
  press(centre("c"));
  release(centre("c"));
  EXPECT_EQ(selected(), (QSet<QString>{"c"}));
}

TEST_F(CanvasTest, MarqueesSelectTheSameInEitherDirectionAndAddWithCtrl) {
  threeCards();
  // Around a and b, from upper left to lower right, then the other way round.
  drag(QPoint(20, 20), QPoint(330, 150));
  EXPECT_EQ(selected(), (QSet<QString>{"a", "b"}));
  h.ws->deselectAll();
  press(QPoint(330, 150));
  moveTo(QPoint(200, 90));
  moveTo(QPoint(20, 20));
  ASSERT_TRUE(canvas->marqueeRect());
  // The rectangle is normalised although it was drawn from lower right to upper left: from x 330
  // to 20 it is 310 wide, from y 150 to 20 it is 130 high.
  EXPECT_EQ(*canvas->marqueeRect(), QRectF(20, 20, 310, 130));
  release(QPoint(20, 20));
  EXPECT_FALSE(canvas->marqueeRect());
  EXPECT_EQ(selected(), (QSet<QString>{"a", "b"}));

  // Additive: a hit flips what was selected when the marquee began.
  threeCards({"a"});
  holdCtrl(true);
  // The marquee covers a and b. a was selected and drops out, b was not and comes in, which leaves
  // b alone.
  drag(QPoint(20, 20), QPoint(250, 120));
  holdCtrl(false);
  EXPECT_EQ(selected(), (QSet<QString>{"b"}));
  // Without Ctrl the marquee starts from nothing.
  threeCards({"c"});
  // c lies outside the marquee and still loses its selection, because without Ctrl the old
  // selection is dropped.
  drag(QPoint(20, 20), QPoint(250, 120));
  EXPECT_EQ(selected(), (QSet<QString>{"a", "b"}));
}

TEST_F(CanvasTest, AMarqueeThatOnlyTouchesACardMissesIt) {
  threeCards();
  // From the gap between a and b to exactly b's left edge (x 200).
  drag(QPoint(170, 20), QPoint(200, 160));
  EXPECT_TRUE(selected().isEmpty());
  // One pixel further the marquee overlaps b by one unit, and that is enough; a card need not be
  // fully enclosed.
  drag(QPoint(170, 20), QPoint(201, 160));
  EXPECT_EQ(selected(), (QSet<QString>{"b"}));
}

// Middle-button drags must not reach the card under the pointer: afterwards selection, positions
// and undo history are as before.
TEST_F(CanvasTest, AMiddleDragOverACardOnlyPans) {
  threeCards({"b"});
  canvas->horizontalScrollBar()->setValue(100);
  canvas->verticalScrollBar()->setValue(100);
  // Puts the cards 100 units lower to make up for the scrolling, since at y 40 they would lie
  // above the visible part.
  threeCards({"b"}, 140);
  const QPoint at = centre("a");
  press(at, Qt::MiddleButton);
  EXPECT_TRUE(canvas->isPanning());
  EXPECT_EQ(vp()->cursor().shape(), Qt::SizeAllCursor);
  moveTo(at + QPoint(-30, -20));
  moveTo(at + QPoint(-60, -40));
  // Content moves with the pointer, so the offset changes the other way: the pointer goes by (-60,
  // -40) and the offset from (100, 100) to (160, 140).
  EXPECT_EQ(canvas->scrollOffset(), QPointF(160, 140));  // the content follows the pointer
  EXPECT_FALSE(canvas->marqueeRect());
  release(at + QPoint(-60, -40), Qt::MiddleButton);
  EXPECT_FALSE(canvas->isPanning());
  EXPECT_NE(vp()->cursor().shape(), Qt::SizeAllCursor);
  EXPECT_EQ(selected(), (QSet<QString>{"b"}));
  EXPECT_EQ(posOf("a"), QPointF(40, 140));
  EXPECT_FALSE(h.ws->canUndo());
}

// A right click on the unselected card a opens its menu without making a the selection, so b stays
// selected.
TEST_F(CanvasTest, ARightClickOpensTheMenuAndLeavesTheSelection) {
  threeCards({"b"});
  const QPoint at = centre("a");
  QTest::mouseClick(vp(), Qt::RightButton, Qt::NoModifier, at);
  EXPECT_EQ(selected(), (QSet<QString>{"b"}));
  ASSERT_TRUE(canvas->openMenu());
  canvas->openMenu()->close();
  // On empty canvas nothing opens.
  spinUntil([] { return false; }, 5);
  QTest::mouseClick(vp(), Qt::RightButton, Qt::NoModifier, QPoint(700, 500));
  // Passes both when there is no menu object and when a closed one is still around.
  EXPECT_FALSE(canvas->openMenu() && canvas->openMenu()->isVisible());
}

// --- zoom ----------------------------------------------------------------------------

TEST_F(CanvasTest, CtrlWheelZoomsAboutThePointerAndPlainWheelScrolls) {
  threeCards();
  canvas->horizontalScrollBar()->setValue(500);
  canvas->verticalScrollBar()->setValue(400);
  const QPoint pointer(300, 200);
  // Dividing content pixels by the zoom gives canvas units, which can be compared before and after
  // the step.
  const QPointF under = canvas->toContent(pointer) / canvas->zoom();  // canvas units
  holdCtrl(true);
  // The event itself carries no Ctrl flag; zooming follows the modifier that the canvas tracks
  // from key events.
  wheel(pointer, 120);  // away from the user
  EXPECT_EQ(canvas->zoomTenths(), 11);
  EXPECT_EQ(zoomText(), "110%");
  const QPointF nowUnder = canvas->toContent(pointer) / canvas->zoom();
  // One unit of tolerance, as scroll bars hold whole pixels and the exact offset has to be
  // rounded.
  EXPECT_NEAR(nowUnder.x(), under.x(), 1.0);
  EXPECT_NEAR(nowUnder.y(), under.y(), 1.0);
  wheel(pointer, -120);
  wheel(pointer, -120);
  EXPECT_EQ(canvas->zoomTenths(), 9);
  wheel(pointer, 0);
  EXPECT_EQ(canvas->zoomTenths(), 9);
  // From 9 it takes 11 steps to reach 20; the other four must change nothing. The loop after it
  // likewise sends 20 steps where 15 lead down to 5.
  for (int i = 0; i < 15; ++i) wheel(pointer, 120);
  EXPECT_EQ(canvas->zoomTenths(), 20);
  for (int i = 0; i < 20; ++i) wheel(pointer, -120);
  EXPECT_EQ(canvas->zoomTenths(), 5);
  holdCtrl(false);

  const int scrolled = canvas->verticalScrollBar()->value();
  // With Ctrl up, the same wheel event scrolls down and leaves the zoom alone.
  wheel(pointer, -120);
  EXPECT_EQ(canvas->zoomTenths(), 5);
  EXPECT_GT(canvas->verticalScrollBar()->value(), scrolled);
}

TEST_F(CanvasTest, AModifierReleasedElsewhereIsForgottenWhenTheApplicationComesBack) {
  holdCtrl(true);
  EXPECT_TRUE(canvas->isMultiSelect());
  // The window lost the focus, Ctrl went up in another application, and we are active again.
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_FALSE(canvas->isMultiSelect());
  // Shows the effect of the forgotten modifier: the wheel scrolls and the zoom stays at 100 %.
  wheel(QPoint(300, 200), -120);
  EXPECT_EQ(canvas->zoomTenths(), 10);
  EXPECT_GT(canvas->verticalScrollBar()->value(), 0);
}

TEST_F(CanvasTest, TheZoomBoxButtonsGoByTheirCaptionsAndAskForOneStepWithinTheLimits) {
  ZoomControl* box = canvas->zoomControl();
  // The captions mean zoom out and zoom in. Finding the buttons by accessible name and comparing
  // them with the getters shows that the names are not swapped.
  auto* out = test::findByAccessibleName<QToolButton>(box, QStringLiteral("缩小"));
  auto* in = test::findByAccessibleName<QToolButton>(box, QStringLiteral("放大"));
  ASSERT_EQ(out, box->zoomOutButton());
  ASSERT_EQ(in, box->zoomInButton());
  EXPECT_EQ(out->toolTip(), QStringLiteral("缩小"));
  EXPECT_EQ(in->toolTip(), QStringLiteral("放大"));

  QSignalSpy asked(box, &ZoomControl::zoomRequested);
  struct Case {
    int shown;
    // At a limit a click still asks, but for the value already shown: 20 stays 20 and 5 stays 5.
    QToolButton* button;
    int want;
  } cases[] = {{10, in, 11}, {10, out, 9}, {20, in, 20}, {5, out, 5}};
  for (const auto& c : cases) {
    box->setZoomTenths(c.shown);
    // Emptied after the shown value has been set, so that only the click is counted.
    asked.clear();
    QTest::mouseClick(c.button, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1) << c.shown;
    EXPECT_EQ(asked[0][0].toInt(), c.want) << c.shown;
  }
}

TEST_F(CanvasTest, TheZoomBoxStepsAboutTheCentreAndTakesItsOwnEvents) {
  ZoomControl* box = canvas->zoomControl();
  EXPECT_EQ(zoomText(), "100%");
  canvas->horizontalScrollBar()->setValue(600);
  canvas->verticalScrollBar()->setValue(600);
  // The box has no pointer position on the canvas to go by, so the middle of the viewport has to
  // keep its canvas point.
  const QPoint middle(vp()->width() / 2, vp()->height() / 2);
  const QPointF under = canvas->toContent(middle) / canvas->zoom();
  QTest::mouseClick(box->zoomInButton(), Qt::LeftButton);
  EXPECT_EQ(zoomText(), "110%");
  const QPointF nowUnder = canvas->toContent(middle) / canvas->zoom();
  EXPECT_NEAR(nowUnder.x(), under.x(), 1.0);
  EXPECT_NEAR(nowUnder.y(), under.y(), 1.0);
  QStringList seen;
  // Seven clicks from 110%: six reach 50% and the seventh shows the limit holding. The button
  // stays enabled there.
  for (int i = 0; i < 7; ++i) {
    QTest::mouseClick(box->zoomOutButton(), Qt::LeftButton);
    seen << zoomText();
  }
  EXPECT_EQ(seen, (QStringList{"100%", "90%", "80%", "70%", "60%", "50%", "50%"}));
  EXPECT_TRUE(box->zoomOutButton()->isEnabled());

  // Over the box the wheel does not zoom and a press is no canvas gesture.
  threeCards({"a"});
  holdCtrl(true);
  // Sent straight to the box with Ctrl both tracked and in the event. At 50 % a step up would be
  // possible, so the unchanged 5 shows that the canvas did not take it.
  wheel(QPoint(2, 2), 120, Qt::ControlModifier, box);
  holdCtrl(false);
  EXPECT_EQ(canvas->zoomTenths(), 5);
  // On empty canvas this click would have cleared the selection of a.
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_EQ(selected(), (QSet<QString>{"a"}));
}

TEST_F(CanvasTest, AWideViewportAtHalfZoomCannotScrollSideways) {
  canvas->setZoomTenths(5);
  window->resize(1700, 900);
  canvas->setGeometry(0, 0, 1700, 900);
  // At half zoom the content is 1500 wide. A wider viewport stretches it to its own width, which
  // leaves no horizontal range, while 900 of height still needs scrolling.
  EXPECT_GT(vp()->width(), 1500);
  EXPECT_EQ(canvas->horizontalScrollBar()->maximum(), 0);
  EXPECT_GT(canvas->verticalScrollBar()->maximum(), 0);
}

// --- keys ----------------------------------------------------------------------------

TEST_F(CanvasTest, ArrowsAndShutterKeysSendTheirCommandsToTheSelection) {
  auto fake = test::startedFake(1);
  ASSERT_NE(fake->port(), 0);
  // p is selected and points at the fake projector, so the commands can be counted there; q is not
  // selected.
  h.ws->setNodes({test::nodeFor(*fake, "p").copyWith({.isSelected = true}), test::node("q", 300, 40)});
  const std::vector<std::tuple<Qt::Key, Qt::KeyboardModifiers, const char*>> keys{
      {Qt::Key_Up, Qt::NoModifier, "VXX:LNSI3=+00100"},
      {Qt::Key_Up, Qt::ShiftModifier, "VXX:LNSI3=+00200"},
      {Qt::Key_Up, Qt::ControlModifier, "VXX:LNSI3=+00000"},
      {Qt::Key_Left, Qt::NoModifier, "VXX:LNSI2=+00101"},
      {Qt::Key_I, Qt::NoModifier, "OSH:1"},
      {Qt::Key_O, Qt::NoModifier, "OSH:0"},
  };
  for (const auto& [key, mods, command] : keys) {
    SCOPED_TRACE(command);
    QTest::keyClick(canvas, key, mods);
    // Each command occurs once in the table, so a count of exactly 1 means one key press sent one
    // command. The init capture is needed because a structured binding cannot be captured by name
    // before C++20.
    EXPECT_TRUE(spinUntil([&, c = command] { return fake->exchangeCount(QString::fromLatin1(c)) == 1; }));
  }
  // No row has both modifiers.
  const int before = fake->totalExchanges();
  QTest::keyClick(canvas, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
  // The condition is never true, so this merely runs the event loop for the whole time limit and
  // gives an unwanted command the chance to arrive.
  spinUntil([] { return false; }, 150);
  EXPECT_EQ(fake->totalExchanges(), before);
  EXPECT_TRUE(window->keys.contains(Qt::Key_Up));  // left to the main screen
}

TEST_F(CanvasTest, ArrowsSendNothingOnceAnotherViewIsShown) {
  auto fake = test::startedFake(2);
  ASSERT_NE(fake->port(), 0);
  h.ws->setNodes({test::nodeFor(*fake, "p").copyWith({.isSelected = true})});
  auto* stack = new QStackedWidget(window.get());
  stack->setGeometry(0, 0, 800, 600);
  // The canvas becomes a page of the stack, which now owns it and is itself a child of the window.
  canvas->setParent(stack);
  stack->addWidget(canvas);
  auto* table = new MonitoringTable(h.container, stack);
  stack->addWidget(table);
  stack->show();
  // The canvas has the focus before the switch, so the test shows that it really loses it.
  canvas->setFocus();
  stack->setCurrentWidget(table);  // as Ctrl+2 does
  table->setFocus();
  QWidget* focused = QApplication::focusWidget();
  ASSERT_TRUE(focused);
  EXPECT_FALSE(canvas->isAncestorOf(focused) || focused == canvas);
  // Keys go to whichever widget has the focus, as typed keys do. p is still selected, so a canvas
  // that received them would send.
  for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_I, Qt::Key_O})
    QTest::keyClick(focused, k);
  spinUntil([] { return false; }, 150);
  EXPECT_EQ(fake->totalExchanges(), 0);
}

TEST_F(CanvasTest, SelectionAndUndoKeys) {
  threeCards();
  QTest::keyClick(canvas, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(selected(), (QSet<QString>{"a", "b", "c"}));
  // Meta works in place of Ctrl here too; both count as the command modifier for the canvas.
  QTest::keyClick(canvas, Qt::Key_D, Qt::MetaModifier);
  EXPECT_TRUE(selected().isEmpty());
  drag(centre("c"), centre("c") + QPoint(0, 100));
  EXPECT_EQ(posOf("c"), QPointF(360, 140));
  QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(posOf("c"), QPointF(360, 40));
  QTest::keyClick(canvas, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(posOf("c"), QPointF(360, 140));
  // Ctrl+S is the main screen's.
  QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(window->keys.contains(Qt::Key_S));
}

// Delete removes nothing by itself. It asks first, and only the answer "confirm" deletes; a
// dismissed question and "cancel" leave the three cards in place.
TEST_F(CanvasTest, DeleteAsksAboutTheSelectionFirst) {
  threeCards();
  QTest::keyClick(canvas, Qt::Key_Delete);
  spinUntil([] { return false; }, 20);
  EXPECT_TRUE(questions->asked.isEmpty());  // nothing selected: no question

  threeCards({"a", "c"});
  questions->dismiss();
  QTest::keyClick(canvas, Qt::Key_Delete);
  ASSERT_TRUE(spinUntil([&] { return questions->asked.size() == 1; }));
  EXPECT_EQ(questions->asked[0].title, "删除投影机");
  // The text names the number of selected projectors, here 2, so the operator sees how much would
  // go.
  EXPECT_EQ(questions->asked[0].text, "确定要删除 2 台选中的投影机吗？");
  ASSERT_EQ(questions->asked[0].buttons.size(), 2);
  EXPECT_EQ(questions->asked[0].buttons[0].caption, "取消");
  EXPECT_EQ(questions->asked[0].buttons[1].caption, "删除");
  EXPECT_EQ(questions->asked[0].buttons[1].style, ButtonStyle::filled);
  // Gives a deletion that wrongly followed the dismissed question time to show before the cards
  // are counted.
  spinUntil([] { return false; }, 20);
  EXPECT_EQ(h.ws->state().size(), 3);

  questions->answer("cancel");
  QTest::keyClick(canvas, Qt::Key_Delete);
  ASSERT_TRUE(spinUntil([&] { return questions->asked.size() == 2; }));
  spinUntil([] { return false; }, 20);
  EXPECT_EQ(h.ws->state().size(), 3);

  questions->answer("confirm");
  QTest::keyClick(canvas, Qt::Key_Delete);
  ASSERT_TRUE(spinUntil([&] { return h.ws->state().size() == 1; }));
  // a and c were selected, so only b is left.
  EXPECT_EQ(h.ws->state()[0].id, "b");
}

// --- repainting ----------------------------------------------------------------------

TEST_F(CanvasTest, OneChangedProjectorRepaintsItsCardOnly) {
  QList<ProjectorNode> nodes;
  for (int i = 0; i < 30; ++i)
    nodes.append(test::node(QStringLiteral("n%1").arg(i), 20 + 140 * (i % 5), 20 + 130 * (i / 5)));
  h.ws->setNodes(nodes);
  // Lets the paints caused by the new list finish before the spy starts to listen; otherwise it
  // would record the whole viewport.
  QApplication::processEvents();
  PaintSpy spy(vp());
  // Card 7 is in column 7 % 5 = 2 and row 7 / 5 = 1, so at (300, 150) with neighbours all around
  // that must not be repainted.
  QRect card = canvas->cardViewportRect("n7").toAlignedRect();

  QList<ProjectorNode> next = h.ws->state();
  // Only this record differs from the list already shown, so the canvas has to compare the lists
  // card by card to find out what to repaint.
  next[7] = next[7].copyWith({.errors = QStringLiteral("Lamp failure")});  // a poll's new report
  h.ws->setNodes(next);
  ASSERT_TRUE(spinUntil([&] { return !spy.painted.isEmpty(); }));
  // Allows a margin of 6 pixels around the box and 24 below it, where the group's name is drawn.
  EXPECT_TRUE(card.adjusted(-6, -6, 6, 24).contains(spy.painted.boundingRect()))
      << spy.painted.boundingRect().x() << "," << spy.painted.boundingRect().y();

  // A selection change of one card (one record written) likewise.
  spy.painted = {};
  card = canvas->cardViewportRect("n12").toAlignedRect();
  h.ws->selectNodeOnDown("n12", true);
  ASSERT_TRUE(spinUntil([&] { return !spy.painted.isEmpty(); }));
  EXPECT_TRUE(card.adjusted(-6, -6, 6, 24).contains(spy.painted.boundingRect()));

  // A list with nothing new paints nothing.
  spy.painted = {};
  h.ws->setNodes(h.ws->state());
  // Waits to let a late paint event show up; without it an empty region would prove nothing.
  spinUntil([] { return false; }, 30);
  EXPECT_TRUE(spy.painted.isEmpty());
}

// --- the card's menu -----------------------------------------------------------------

QAction* entry(QMenu* menu, const QString& text) {
  // Searches depth first through the submenus for exactly this text and returns null if nothing
  // matches. The raw action text counts, so an escaped ampersand has to be written as "&&".
  for (QAction* a : menu->actions()) {
    if (a->text() == text) return a;
    if (a->menu())
      if (QAction* inner = entry(a->menu(), text)) return inner;
  }
  return nullptr;
}

class CardMenuTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    // Two groups known to every menu test. The ampersand in the second name checks that the menu
    // does not turn it into a mnemonic.
    h.ws->setGroups({ProjectorGroup{"g1", "Stage", 0xFF2196F3, "/group/stage"},
                     ProjectorGroup{"g2", "Wings & Sides", 0xFF43A047, "/group/wings-sides"}});
  }
  QMenu* openOn(const QString& id) {
    QTest::mouseClick(vp(), Qt::RightButton, Qt::NoModifier, centre(id));
    return canvas->openMenu();
  }
  // Chooses an entry and lets its action run after the menu has closed.
  void choose(QMenu* menu, const QString& text) {
    QAction* a = entry(menu, text);
    // A failed ASSERT only leaves this helper; the calling test goes on to its next line.
    ASSERT_TRUE(a) << text.toStdString();
    ASSERT_TRUE(a->isEnabled()) << text.toStdString();
    a->trigger();
    spinUntil([] { return false; }, 20);
  }
  QStringList captions(QMenu* menu) {
    QStringList out;
    // Separators have no text of their own, so "-" marks their place and the order can be compared
    // as one list.
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
  }
};

TEST_F(CardMenuTest, EachEntrySaysWhatWasChosenOnceTheMenuHasClosed) {
  const QList<GroupMenuEntry> groups{
      {.kind = GroupMenuEntry::Kind::group, .caption = "Stage", .groupId = "g1"},
      {.kind = GroupMenuEntry::Kind::divider},
      {.kind = GroupMenuEntry::Kind::newGroup, .caption = "新建分组..."},
      {.kind = GroupMenuEntry::Kind::removeFromGroup, .caption = "从分组移除"},
  };
  using M = ProjectorCardMenu;
  const std::vector<std::pair<QString, void (M::*)()>> entries{
      {"编辑", &M::editRequested},
      {"亮度控制", &M::brightnessRequested},
      {"色彩校正", &M::colorCorrectionRequested},
      {"几何校正", &M::geometryRequested},
      {"在浏览器中打开", &M::webPageRequested},
      {"选择分组中所有", &M::selectGroupRequested},
      {"新建分组...", &M::newGroupRequested},
      {"从分组移除", &M::removeFromGroupRequested},
      {"删除", &M::deleteRequested},
  };
  for (const auto& [caption, signal] : entries) {
    SCOPED_TRACE(caption.toStdString());
    // The menu deletes itself, so it is held through a QPointer, which turns null when that
    // happens.
    QPointer<M> menu = new M(true, groups, canvas);
    menu->popup(canvas->mapToGlobal(QPoint(40, 40)));
    bool closedFirst = false;
    // Notes at the moment of the signal whether the menu was already hidden. A dialog opened from
    // the signal would otherwise appear while the popup is still up.
    QObject::connect(menu.data(), signal, canvas, [&] { closedFirst = !menu->isVisible(); });
    QSignalSpy chosen(menu.data(), signal);
    QSignalSpy group(menu.data(), &M::groupChosen);
    entry(menu, caption)->trigger();
    EXPECT_EQ(chosen.size(), 1);
    // The other entries must not also report a group.
    EXPECT_EQ(group.size(), 0);
    EXPECT_TRUE(closedFirst);
    // deleteLater only posts an event, and no event loop runs here, so the deletion has to be
    // carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());  // it deletes itself once closed
    // Does nothing when the menu is gone, as expected; if the check above failed, it keeps the
    // menu from staying open for the next row.
    delete menu.data();
  }
  // A group entry names its group; without a group to select, that entry is off.
  QPointer<M> menu = new M(false, groups, canvas);
  EXPECT_FALSE(entry(menu, "选择分组中所有")->isEnabled());
  QSignalSpy group(menu.data(), &M::groupChosen);
  entry(menu, "Stage")->trigger();
  ASSERT_EQ(group.size(), 1);
  EXPECT_EQ(group[0][0].toString(), "g1");
}

TEST_F(CardMenuTest, EntriesInOrder) {
  threeCards();
  QMenu* menu = openOn("a");
  ASSERT_TRUE(menu);
  EXPECT_EQ(captions(menu), (QStringList{"编辑", "亮度控制", "色彩校正", "几何校正", "在浏览器中打开", "-",
                                         "选择分组中所有", "分配到分组", "-", "删除"}));
  // Without a group: no group selection, no removal from a group.
  EXPECT_FALSE(entry(menu, "选择分组中所有")->isEnabled());
  QMenu* groups = entry(menu, "分配到分组")->menu();
  ASSERT_TRUE(groups);
  // "&&" is Qt's way of writing a literal ampersand in an action text; the group itself is named
  // "Wings & Sides".
  EXPECT_EQ(captions(groups), (QStringList{"Stage", "Wings && Sides", "-", "新建分组..."}));
  menu->close();
}

TEST_F(CardMenuTest, DialogEntriesOpenTheirDialogsForThisProjector) {
  // b is selected while the menu is opened on a, so the dialogs must follow the clicked card and
  // leave the selection alone.
  threeCards({"b"});
  const std::vector<std::pair<QString, QString>> entries{
      {"编辑", "编辑投影机"},
      {"亮度控制", "亮度控制 - 127.0.0.1"},
      {"色彩校正", "色彩校正 - 127.0.0.1"},
      {"几何校正", "几何校正 - 127.0.0.1"},
  };
  for (const auto& [caption, title] : entries) {
    SCOPED_TRACE(caption.toStdString());
    choose(openOn("a"), caption);
    ASSERT_EQ(DialogFrame::openFrames().size(), 1);
    EXPECT_EQ(DialogFrame::openFrames()[0]->titleText(), title);
    // Each dialog has to be gone before the next row, which again expects exactly one open frame.
    DialogFrame::openFrames()[0]->reject();
    ASSERT_TRUE(spinUntil([] { return DialogFrame::openFrames().isEmpty(); }));
    spinUntil([] { return false; }, 30);  // the dialog's first reads end against the closed port
  }
  EXPECT_EQ(selected(), (QSet<QString>{"b"}));
}

// Targets follow the clicked card: if it is selected, the whole selection is meant, otherwise that
// card alone. Assigning several cards is still a single undo step.
TEST_F(CardMenuTest, GroupEntriesAssignThisCardOrTheWholeSelection) {
  // An unselected card while others are selected: only this card.
  threeCards({"b", "c"});
  choose(openOn("a"), "Stage");
  EXPECT_EQ(h.byId("a")->groupId, "g1");
  EXPECT_FALSE(h.byId("b")->groupId);
  EXPECT_EQ(selected(), (QSet<QString>{"b", "c"}));

  // One of three selected cards: all three, one undo step.
  threeCards({"a", "b", "c"});
  choose(openOn("b"), "Wings && Sides");
  for (const char* id : {"a", "b", "c"}) EXPECT_EQ(h.byId(id)->groupId, "g2") << id;
  EXPECT_TRUE(h.ws->canUndo());
  // One undo is enough to take the group away again; threeCards had set the cards up without any.
  h.ws->undo();
  EXPECT_FALSE(h.byId("a")->groupId);

  // With a group: the check mark, selecting the group, removal.
  h.ws->setNodes({test::node("a", 40, 40).copyWith({.groupId = QString("g2")}), test::node("b", 200, 40),
                  test::node("c", 360, 40).copyWith({.isSelected = true, .groupId = QString("g2")})});
  const QList<GroupMenuEntry> items = canvas->buildGroupMenuItems(*h.byId("a"));
  // Five items: the two groups, a divider, the entry for a new group and the one for removal,
  // which is there because a has a group.
  ASSERT_EQ(items.size(), 5);
  EXPECT_FALSE(items[0].current);
  EXPECT_TRUE(items[1].current);
  EXPECT_EQ(items[4].caption, "从分组移除");
  QMenu* menu = openOn("a");
  ASSERT_TRUE(entry(menu, "选择分组中所有")->isEnabled());
  choose(menu, "选择分组中所有");
  // c was selected already, a joins it as a member of g2, and b, which has no group, stays out.
  EXPECT_EQ(selected(), (QSet<QString>{"a", "c"}));
  // Clears the selection that now holds both a and c, so that the removal is meant for a alone and
  // c keeps its group.
  h.ws->deselectAll();
  choose(openOn("a"), "从分组移除");
  EXPECT_FALSE(h.byId("a")->groupId);
  EXPECT_EQ(h.byId("c")->groupId, "g2");
}

TEST_F(CardMenuTest, ANewGroupIsGivenToTheTargetsOrNothingWhenCancelled) {
  threeCards({"a", "c"});
  const auto before = h.ws->state();
  choose(openOn("b"), "新建分组...");
  ASSERT_EQ(DialogFrame::openFrames().size(), 1);
  DialogFrame::openFrames()[0]->reject();
  spinUntil([] { return false; }, 30);
  // Compares the complete records, so a cancelled editor must leave neither a group nor a changed
  // selection behind.
  EXPECT_EQ(h.ws->state(), before);
  EXPECT_FALSE(h.ws->canUndo());

  // From one of the selected cards: the new group goes to the whole selection.
  choose(openOn("a"), "新建分组...");
  ASSERT_EQ(DialogFrame::openFrames().size(), 1);
  DialogFrame* editor = DialogFrame::openFrames()[0];
  // GroupName is the name of the surrounding field; the line edit to type into is a child of it.
  QWidget* field = editor->findChild<QWidget*>(QStringLiteral("GroupName"));
  auto* name = field ? field->findChild<QLineEdit*>() : nullptr;
  auto* save = editor->findChild<QPushButton*>(QStringLiteral("SaveGroupButton"));
  ASSERT_TRUE(name && save);
  name->setText(QStringLiteral("Balcony"));
  save->click();
  ASSERT_TRUE(spinUntil([&] { return h.byId("a")->groupId.has_value(); }));
  // The id is made when the group is saved, so it is read from a and then compared with c and with
  // the new group's own record.
  const QString id = *h.byId("a")->groupId;
  EXPECT_EQ(h.byId("c")->groupId, id);
  EXPECT_FALSE(h.byId("b")->groupId);
  // The two groups from the set-up plus the new one, which is added at the end.
  ASSERT_EQ(h.ws->groups().size(), 3);
  EXPECT_EQ(h.ws->groups().last().name, "Balcony");
  EXPECT_EQ(h.ws->groups().last().id, id);
}

// Uses the same targets as the group entries: a single card is asked about by name, several by
// their number.
TEST_F(CardMenuTest, DeleteAsksByNameOrByCount) {
  // Selected alone: by name, deleted by id.
  threeCards({"a"});
  questions->answer("confirm");
  choose(openOn("a"), "删除");
  ASSERT_TRUE(spinUntil([&] { return h.ws->state().size() == 2; }));
  EXPECT_EQ(questions->asked.last().text, "确定要删除 a 吗？");
  EXPECT_FALSE(h.byId("a"));

  // Unselected card among a selection: by name, only this one.
  threeCards({"b", "c"});
  questions->answer("confirm");
  choose(openOn("a"), "删除");
  // threeCards put all three back, so a size of 2 again means that exactly one card was deleted.
  ASSERT_TRUE(spinUntil([&] { return h.ws->state().size() == 2; }));
  EXPECT_EQ(questions->asked.last().text, "确定要删除 a 吗？");
  EXPECT_TRUE(h.byId("b") && h.byId("c"));

  // One of three selected: by count, all three.
  threeCards({"a", "b", "c"});
  questions->dismiss();
  choose(openOn("b"), "删除");
  // The list of questions is never emptied here: the two earlier ones plus this one make 3.
  ASSERT_TRUE(spinUntil([&] { return questions->asked.size() == 3; }));
  EXPECT_EQ(questions->asked.last().title, "删除投影机");
  EXPECT_EQ(questions->asked.last().text, "确定要删除 3 台选中的投影机吗？");
  // After a dismissed question the cards must still be there; the wait gives a wrong deletion time
  // to happen.
  spinUntil([] { return false; }, 20);
  EXPECT_EQ(h.ws->state().size(), 3);
  questions->answer("confirm");
  choose(openOn("b"), "删除");
  ASSERT_TRUE(spinUntil([&] { return h.ws->state().isEmpty(); }));
}

// An address that fails the strict check never reaches the desktop opener; the operator gets a
// notice instead.
TEST_F(CardMenuTest, TheWebPageOpensOnlyForAStrictAddress) {
  const std::vector<std::pair<QString, std::optional<QString>>> cases{
      {"192.168.0.40", "http://192.168.0.40"},
      {"010.0.0.1", std::nullopt},
      {"1.2.3.4\n", std::nullopt},
      {"projector.local", std::nullopt},
  };
  for (const auto& [ip, url] : cases) {
    SCOPED_TRACE(ip.toStdString());
    urls->opened.clear();
    // Notices from earlier rows may still be listed, so the count is compared with the one before
    // the click.
    const int noticesBefore = static_cast<int>(NoticeHost::of(canvas)->texts().size());
    h.ws->setNodes({test::node("a", 40, 40).copyWith({.ipAddress = ip})});
    choose(openOn("a"), "在浏览器中打开");
    if (url) {
      ASSERT_EQ(urls->opened.size(), 1);
      EXPECT_EQ(urls->opened[0].toString(), *url);
    } else {
      EXPECT_TRUE(urls->opened.isEmpty());
      EXPECT_EQ(NoticeHost::of(canvas)->texts().size(), noticesBefore + 1);
    }
  }
  // A desktop that refuses says so.
  urls->error = QStringLiteral("no browser");
  // The address is valid this time, so the additional notice has to come from the opener's error
  // and not from the address check.
  h.ws->setNodes({test::node("a", 40, 40).copyWith({.ipAddress = QString("10.1.1.1")})});
  const auto before = NoticeHost::of(canvas)->texts().size();
  choose(openOn("a"), "在浏览器中打开");
  EXPECT_EQ(NoticeHost::of(canvas)->texts().size(), before + 1);
}

}  // namespace
}  // namespace halvex
