/*
 * Drives the workspace holder directly, with no projector and no waiting, to pin down how cards
 * are selected, dragged, snapped and undone. Selection is tested as tables of steps, each followed
 * by a comparison of the whole selection. The move tests follow one order of calls:
 * saveBeforeMove, drag updates with the start positions, snapNodeToGrid, endMove. Results are read
 * back from the published state by index, so the order given to setNodes matters throughout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "features/workspace/presentation/providers/workspace_harness.h"

namespace halvex {
namespace {

using test::node;
using test::WorkspaceHarness;

// Ids come out in state order, not in the order they were selected, so expected strings list cards
// as SetUp does. No selection gives an empty string.
QString selected(const WorkspaceNotifier& ws) {
  QStringList out;
  for (const auto& n : ws.state())
    if (n.isSelected) out.append(n.id);
  return out.join(',');
}

// Cards a at (0,0), b at (200,0), c at (400,0), d at (0,200) in group g.
struct SelectionTest : ::testing::Test {
  void SetUp() override {
    h.ws->setNodes({node("a", 0, 0), node("b", 200, 0), node("c", 400, 0),
                    node("d", 0, 200).copyWith({.groupId = QStringLiteral("g")})});
  }
  WorkspaceHarness h;
};

TEST_F(SelectionTest, PointerAndTapSequences) {
  // The op decides which fields count: id is a card for down and tap but a group for group, and
  // rect is read only by inRect. Fields an op does not use hold fillers.
  struct Step {
    enum Op { down, tap, all, none, group, marqueeStart, inRect, marqueeEnd } op;
    const char* id;
    bool multi;
    QRectF rect;
    const char* expected;
  };
  // Steps within a case build on each other. In the additive marquee, a is the base selection; the
  // rectangle from x 50 to 250 hits a and b, so a flips off and b on, giving "b". Repeating it
  // with swapped corners must not flip them again, and a rectangle that hits nothing brings back
  // "a".
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"down on member of a selection of three keeps it; tap narrows",
       {{Step::all, "", false, {}, "a,b,c,d"},
        {Step::down, "b", false, {}, "a,b,c,d"},
        {Step::tap, "b", false, {}, "b"}}},
      {"down on unselected makes it the only one",
       {{Step::down, "a", true, {}, "a"}, {Step::down, "c", false, {}, "c"}}},
      {"modifier flips; the following tap changes nothing",
       {{Step::all, "", false, {}, "a,b,c,d"},
        {Step::down, "b", true, {}, "a,c,d"},
        {Step::tap, "b", true, {}, "a,c,d"},
        {Step::down, "b", true, {}, "a,b,c,d"}}},
      {"unknown id changes nothing",
       {{Step::down, "a", false, {}, "a"}, {Step::down, "zz", false, {}, "a"}, {Step::tap, "zz", false, {}, "a"}}},
      {"group selects exactly its members", {{Step::down, "a", false, {}, "a"}, {Step::group, "g", false, {}, "d"}}},
      {"deselect all", {{Step::all, "", false, {}, "a,b,c,d"}, {Step::none, "", false, {}, ""}}},
      {"plain marquee clears first and selects exactly the hits",
       {{Step::down, "c", false, {}, "c"},
        {Step::marqueeStart, "", false, {}, ""},
        {Step::inRect, "", false, QRectF(QPointF(10, 10), QPointF(210, 50)), "a,b"},
        {Step::inRect, "", false, QRectF(QPointF(10, 10), QPointF(100, 50)), "a"}}},
      {"additive marquee flips the base state of the hits",
       {{Step::down, "a", false, {}, "a"},
        {Step::marqueeStart, "", true, {}, "a"},
        {Step::inRect, "", true, QRectF(QPointF(50, 50), QPointF(250, 60)), "b"},
        {Step::inRect, "", true, QRectF(QPointF(250, 60), QPointF(50, 50)), "b"},
        {Step::inRect, "", true, QRectF(QPointF(500, 500), QPointF(600, 600)), "a"},
        {Step::marqueeEnd, "", false, {}, "a"}}},
      // Card a spans x 0..120, y 0..100; touching edges do not hit.
      {"strict overlap",
       {{Step::inRect, "", false, QRectF(QPointF(120, 0), QPointF(190, 50)), ""},
        {Step::inRect, "", false, QRectF(QPointF(-50, 100), QPointF(50, 150)), ""},
        {Step::inRect, "", false, QRectF(QPointF(-50, -50), QPointF(0, 50)), ""},
        {Step::inRect, "", false, QRectF(QPointF(119.5, 99.5), QPointF(190, 150)), "a"},
        {Step::inRect, "", false, QRectF(QPointF(-20, -20), QPointF(200.5, 0.5)), "a,b"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the fixture's one workspace, so a selection left by the previous case would
    // otherwise leak into this one.
    h.ws->deselectAll();
    int stepNo = 0;
    for (const auto& s : c.steps) {
      SCOPED_TRACE(stepNo++);
      const QString id = QString::fromUtf8(s.id);
      switch (s.op) {
        case Step::down:
          h.ws->selectNodeOnDown(id, s.multi);
          break;
        case Step::tap:
          h.ws->selectNodeOnTap(id, s.multi);
          break;
        case Step::all:
          h.ws->selectAll();
          break;
        case Step::none:
          h.ws->deselectAll();
          break;
        case Step::group:
          h.ws->selectNodesInGroup(id);
          break;
        case Step::marqueeStart:
          h.ws->startMarqueeSelection(s.multi);
          break;
        case Step::inRect:
          h.ws->selectNodesInRect(s.rect, s.multi);
          break;
        case Step::marqueeEnd:
          h.ws->endMarqueeSelection();
          break;
      }
      // Compared after each step and without aborting, so a failure is reported with its case name
      // and zero-based step number.
      EXPECT_EQ(selected(*h.ws), QString::fromUtf8(s.expected));
    }
  }
}

// Expected positions are clamped to x 0..2880 and y 0..2900, then snapped to multiples of 20. For
// the drop at (51, 69), 51/20 = 2.55 rounds to 3 and 69/20 = 3.45 to 3, giving (60, 60). Both
// upper limits are multiples of 20, so snapping there moves nothing.
TEST(GridMoveTest, DragClampsAndSnaps) {
  struct Case {
    const char* name;
    QPointF start;
    QPointF offset;  // dragged by
    QPointF afterDrag;
    QPointF afterSnap;
  } cases[] = {
      {"drag to the top left corner", {40, 40}, {-100, -100}, {0, 0}, {0, 0}},
      {"beyond the right edge", {2800, 40}, {500, 0}, {2880, 40}, {2880, 40}},
      {"beyond the bottom edge", {40, 2800}, {0, 500}, {40, 2900}, {40, 2900}},
      {"drop at (51, 69)", {0, 0}, {51, 69}, {51, 69}, {60, 60}},
      {"drop at (2875, 10)", {0, 0}, {2875, 10}, {2875, 10}, {2880, 20}},
      {"halves away from zero, 29.9 down", {0, 0}, {50, 29.9}, {50, 29.9}, {60, 20}},
      {"30 rounds up", {0, 0}, {30, 10}, {30, 10}, {40, 20}},
      {"just under a half", {0, 0}, {9.99, 10.01}, {9.99, 10.01}, {0, 20}},
      {"from far off the canvas", {1e308, -1e308}, {0, 0}, {2880, 0}, {2880, 0}},
      {"by no number", {40, 40}, {std::nan(""), std::nan("")}, {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkspaceHarness h;
    h.ws->setNodes({node("a", c.start.x(), c.start.y())});
    h.ws->saveBeforeMove();
    // Two updates with the same start show that the offset is the total since the start, not an
    // increment. Adding them up would put the (51, 69) case at (76.5, 103.5).
    h.ws->setNodePositionsFromDrag("a", c.offset / 2, {{"a", c.start}});
    h.ws->setNodePositionsFromDrag("a", c.offset, {{"a", c.start}});
    // QPointF compares approximately, so tiny rounding differences in the sums do not fail the
    // check.
    EXPECT_EQ(QPointF(h.ws->state()[0].x, h.ws->state()[0].y), c.afterDrag);
    h.ws->snapNodeToGrid("a");
    h.ws->endMove();
    EXPECT_EQ(QPointF(h.ws->state()[0].x, h.ws->state()[0].y), c.afterSnap);
  }
}

TEST(GridMoveTest, SelectionMovesTogetherOnlyWithStartPositions) {
  WorkspaceHarness h;
  h.ws->setNodes({node("a", 40, 40), node("b", 200, 40), node("c", 400, 40), node("d", 600, 40)});
  // With the modifier each press flips only its own card, so the three presses add up; without it
  // each would replace the selection.
  h.ws->selectNodeOnDown("a", true);
  h.ws->selectNodeOnDown("b", true);
  h.ws->selectNodeOnDown("c", true);
  // c is selected but has no start position: it stays; d is unselected: untouched.
  const QHash<QString, QPointF> start{{"a", {40, 40}}, {"b", {200, 40}}, {"d", {600, 40}}};
  h.ws->setNodePositionsFromDrag("a", {11, 22}, start);
  const auto& s = h.ws->state();
  EXPECT_EQ(QPointF(s[0].x, s[0].y), QPointF(51, 62));
  EXPECT_EQ(QPointF(s[1].x, s[1].y), QPointF(211, 62));
  EXPECT_EQ(QPointF(s[2].x, s[2].y), QPointF(400, 40));
  EXPECT_EQ(QPointF(s[3].x, s[3].y), QPointF(600, 40));
  // Dragging an unselected card moves it alone, and only with its own start position.
  h.ws->setNodePositionsFromDrag("d", {5, 5}, {{"a", {0, 0}}});
  // The map holds a start for a but none for d, so even the dragged card stays put.
  EXPECT_EQ(h.ws->state()[3].x, 600);
  h.ws->setNodePositionsFromDrag("d", {5, 5}, {{"d", {600, 40}}});
  EXPECT_EQ(QPointF(h.ws->state()[3].x, h.ws->state()[3].y), QPointF(605, 45));
  // Still where the first drag left it: a is selected, but dragging the unselected d does not
  // carry the selection along.
  EXPECT_EQ(h.ws->state()[0].x, 51);
  // Snapping a selected card snaps the whole selection; an unselected one alone.
  h.ws->snapNodeToGrid("b");
  // Only b was named, yet a moves too: (51, 62) becomes (60, 60) and b's (211, 62) becomes (220,
  // 60).
  EXPECT_EQ(QPointF(h.ws->state()[0].x, h.ws->state()[0].y), QPointF(60, 60));
  EXPECT_EQ(QPointF(h.ws->state()[1].x, h.ws->state()[1].y), QPointF(220, 60));
  EXPECT_EQ(h.ws->state()[3].x, 605);
  h.ws->snapNodeToGrid("d");
  EXPECT_EQ(QPointF(h.ws->state()[3].x, h.ws->state()[3].y), QPointF(600, 40));
}

TEST(GridMoveTest, OneSnapshotPerDrag) {
  WorkspaceHarness h;
  h.ws->setNodes({node("a", 40, 40)});
  for (int drag = 1; drag <= 2; ++drag) {
    // Read again for each drag, as the second one starts from the snapped 100, not from 40.
    const QPointF start(h.ws->state()[0].x, h.ws->state()[0].y);
    for (int step = 1; step <= 5; ++step) {
      // Called on every step, ten times over both drags, yet only one snapshot per drag may
      // result. endMove closes the move, so the next drag can take its own.
      h.ws->saveBeforeMove();
      EXPECT_TRUE(h.ws->isMoving());
      h.ws->setNodePositionsFromDrag("a", {step * 10.0, 0}, {{"a", start}});
    }
    h.ws->snapNodeToGrid("a");
    h.ws->endMove();
    EXPECT_FALSE(h.ws->isMoving());
  }
  EXPECT_EQ(h.ws->state()[0].x, 160);  // 90 snaps to 100, then 150 to 160
  int undos = 0;
  while (h.ws->canUndo()) {
    h.ws->undo();
    ++undos;
  }
  // Two undos for two drags also shows that neither the snap nor the initial setNodes adds an undo
  // step.
  EXPECT_EQ(undos, 2);
  EXPECT_EQ(h.ws->state()[0].x, 40);
}

}  // namespace
}  // namespace halvex
