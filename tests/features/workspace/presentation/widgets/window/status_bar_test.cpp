/*
 * Checks the projector totals and the bar that shows them at two levels. Hand-made nodes go
 * through the counting function and fixed counts through the item builder, so numbers, captions
 * and colours are compared without a window. A whole main screen then shows that a change in the
 * workspace reaches the bar and that the view decides whether it is visible.
 */
#include "features/workspace/presentation/widgets/window/status_bar.h"

#include "features/workspace/presentation/widgets/window/main_toolbar.h"
#include "features/workspace/presentation/widgets/window/projector_counts.h"
#include "features/workspace/presentation/widgets/window/status_item.h"
#include "support/gui_main_screen_harness.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace halvex {
namespace {

using test::MainScreenHarness;

ProjectorNode node(ConnectionStatus status, const QString& errors) {
  ProjectorNode n;
  n.connectionStatus = status;
  n.errors = errors;
  return n;
}

TEST(StatusBarTest, Counts) {
  using C = ConnectionStatus;
  // The expected counts stand as total, online, offline, warnings. In the five-node case
  // unprotected counts as online (2 + 1 = 3), while unauthorized is in neither group, so 3 + 1
  // stays below 5; its "Fan" still joins "Lamp" for 2 warnings.
  struct Case {
    const char* name;
    QList<ProjectorNode> nodes;
    ProjectorCounts want;
  } cases[] = {
      {"empty", {}, {0, 0, 0, 0}},
      {"five: 2 connected, 1 unprotected, 1 unauthorized, 1 offline",
       {node(C::connected, "NO ERRORS"), node(C::connected, "Lamp"), node(C::unprotected, "NO ERRORS"),
        node(C::unauthorized, "Fan"), node(C::offline, "-")},
       {5, 3, 1, 2}},
      {"never polled is no warning", {node(C::offline, "-"), node(C::offline, "-")}, {2, 0, 2, 0}},
      {"unauthorized counts only as a projector", {node(C::unauthorized, "-")}, {1, 0, 0, 0}},
      {"an empty errors text is a warning", {node(C::connected, "")}, {1, 1, 0, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(countProjectors(c.nodes), c.want) << c.name;

  const auto items = statusItems({5, 3, 1, 2}, StatusColors::forBrightness(Brightness::dark));
  QStringList texts;
  for (const auto& i : items) texts << statusItemText(i);
  EXPECT_EQ(texts, (QStringList{"投影机: 5", "在线: 3", "离线: 1", "警告: 2"}));
  EXPECT_EQ(items[1].color, StatusColors::forBrightness(Brightness::dark).online);
  EXPECT_EQ(items[3].color, StatusColors::forBrightness(Brightness::dark).warning);
}

TEST(StatusBarTest, RecountsOnEveryChangeAndStandsOnlyInTheControlsView) {
  MainScreenHarness h;
  StatusBar* bar = h.screen->statusBar();
  EXPECT_EQ(bar->height(), StatusBar::barHeight);
  EXPECT_EQ(bar->counts().total, 0);
  // The change adds one node that has not been polled, hence one projector, offline and without a
  // warning.
  h.makeDirty();
  EXPECT_EQ(bar->counts(), (ProjectorCounts{1, 0, 1, 0}));
  EXPECT_TRUE(bar->isVisible());
  QTest::mouseClick(h.screen->toolbar()->viewSegment(WorkspaceView::monitoring), Qt::LeftButton);
  EXPECT_FALSE(bar->isVisible());
}

}  // namespace
}  // namespace halvex
