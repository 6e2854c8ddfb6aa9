/*
 * Checks how the workspace tells listeners what a write did. WorkspaceChange::between compares two
 * projector lists by id, and the notifier sends such a change with its changed signal before
 * stateChanged, so views can update just the records named. The other tests cover duplicate ids,
 * the replacement of groups and projectors in one step, and statusChanged, which follows record
 * writes but not selection. Tests share nothing: those that need a workspace build their own
 * harness, and the table test builds one per case.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>

#include "features/workspace/presentation/providers/workspace_harness.h"

namespace halvex {
namespace {

using test::node;
using test::WorkspaceHarness;

QSet<QString> set(std::initializer_list<const char*> ids) {
  QSet<QString> out;
  for (const char* id : ids) out.insert(QString::fromLatin1(id));
  return out;
}

ProjectorNode at(const char* id, double x, double y) { return node(QString::fromLatin1(id), x, y); }

TEST(WorkspaceChangeTest, BetweenTwoListsById) {
  const QList<ProjectorNode> before{node("a"), node("b"), node("c")};
  // Reordered is about the relative order of the ids that stay, not their index. From a, b, c to
  // a, c, d the record c moves from index 2 to 1, yet nothing counts as reordered because a still
  // comes before c.
  struct Case {
    const char* what;
    QList<ProjectorNode> after;
    QSet<QString> changed, added, removed;
    bool reordered;
  } cases[] = {
      {"same", before, {}, {}, {}, false},
      {"one edited", {node("a"), node("b").copyWith({.name = QStringLiteral("B")}), node("c")}, set({"b"}), {}, {}, false},
      {"one gone, one new", {node("a"), node("c"), node("d")}, {}, set({"d"}), set({"b"}), false},
      {"order turned", {node("c"), node("b"), node("a")}, {}, {}, {}, true},
      {"emptied", {}, {}, {}, set({"a", "b", "c"}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const WorkspaceChange w = WorkspaceChange::between(before, c.after);
    EXPECT_EQ(w.changed, c.changed);
    EXPECT_EQ(w.added, c.added);
    EXPECT_EQ(w.removed, c.removed);
    EXPECT_EQ(w.reordered, c.reordered);
    // The comparison is given projectors only, so it has no way to report a group change.
    EXPECT_FALSE(w.groupsChanged);
  }
}

// Each write announces the ids it touched, once, before stateChanged, and the index the views
// look records up by follows the list.
TEST(WorkspaceChangeTest, EveryWriteAnnouncesWhatItTouched) {
  // Every case starts from a, b and c, unselected and without groups. Only records that end up
  // different are named: replace passes an identical a, which is therefore in none of the sets.
  // Assigning to a group changes the projectors and not the group list, so groupsChanged stays
  // false there.
  struct Case {
    const char* what;
    std::function<void(WorkspaceNotifier&)> write;
    QSet<QString> changed, added, removed;
    bool groupsChanged;
  } cases[] = {
      {"tap selects one", [](WorkspaceNotifier& ws) { ws.selectNodeOnTap("b", false); }, set({"b"}), {}, {}, false},
      {"ctrl toggles one", [](WorkspaceNotifier& ws) { ws.selectNodeOnDown("c", true); }, set({"c"}), {}, {}, false},
      {"select all", [](WorkspaceNotifier& ws) { ws.selectAll(); }, set({"a", "b", "c"}), {}, {}, false},
      {"delete", [](WorkspaceNotifier& ws) { ws.deleteNode("a"); }, {}, {}, set({"a"}), false},
      {"group added", [](WorkspaceNotifier& ws) { ws.addGroup({"g", "G", 1u, ""}); }, {}, {}, {}, true},
      {"assigned", [](WorkspaceNotifier& ws) { ws.assignNodesToGroup({"a", "c"}, QStringLiteral("g")); },
       set({"a", "c"}), {}, {}, false},
      {"drag of one", [](WorkspaceNotifier& ws) { ws.setNodePositionsFromDrag("b", {5, 5}, {{"b", {100, 0}}}); },
       set({"b"}), {}, {}, false},
      {"telemetry", [](WorkspaceNotifier& ws) { ws.updateRecord("c", {.runtime = QStringLiteral("00042H")}); },
       set({"c"}), {}, {}, false},
      {"replace", [](WorkspaceNotifier& ws) { ws.replace({{"g", "G", 1u, ""}}, {at("a", 0, 0), node("d")}); }, {},
       set({"d"}), set({"b", "c"}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WorkspaceHarness h;
    h.ws->setNodes({at("a", 0, 0), at("b", 100, 0), at("c", 200, 0)});
    // Both signals append to one list, which gives their order as well as their number. They are
    // connected after setNodes, so the setup's own announcement is not recorded.
    QStringList order;
    QObject::connect(h.ws, &WorkspaceNotifier::changed, h.ws, [&] { order.append("changed"); });
    QObject::connect(h.ws, &StateHolder::stateChanged, h.ws, [&] { order.append("state"); });
    QSignalSpy spy(h.ws, &WorkspaceNotifier::changed);
    c.write(*h.ws);
    // Has to stop the test on failure, since spy.first() below needs an entry.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(order, (QStringList{"changed", "state"}));
    const auto w = spy.first().first().value<WorkspaceChange>();
    EXPECT_EQ(w.changed, c.changed);
    EXPECT_EQ(w.added, c.added);
    EXPECT_EQ(w.removed, c.removed);
    EXPECT_EQ(w.groupsChanged, c.groupsChanged);
    const auto& nodes = h.ws->state();
    for (qsizetype i = 0; i < nodes.size(); ++i) {
      EXPECT_EQ(h.ws->indexOf(nodes[i].id), i);
      // Compares addresses: nodeById points at the element in the notifier's own list, not at a
      // copy.
      EXPECT_EQ(h.ws->nodeById(nodes[i].id), &nodes[i]);
    }
    EXPECT_EQ(h.ws->nodeById("gone"), nullptr);
    // Checked against a pass over the list, as the cases leave it true for the selecting writes
    // and false for the others.
    EXPECT_EQ(h.ws->anySelected(), std::any_of(nodes.begin(), nodes.end(), [](auto& n) { return n.isSelected; }));
  }
}

TEST(WorkspaceChangeTest, AnIdTwiceWritesTheFirstAndTellsViewsToPlaceByPosition) {
  WorkspaceHarness h;
  // With the id at positions 1 and 2, a lookup by id finds only the first. The set of changed ids
  // cannot say which of the two was written, so the change has to be structural.
  h.ws->setNodes({node("a"), node("twice"), node("twice")});
  QSignalSpy spy(h.ws, &WorkspaceNotifier::changed);
  ASSERT_TRUE(h.ws->updateRecord("twice", {.runtime = QStringLiteral("00001H")}));
  EXPECT_EQ(h.ws->state()[1].runtime, QStringLiteral("00001H"));
  EXPECT_EQ(h.ws->state()[2].runtime, QStringLiteral("-"));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_TRUE(spy.first().first().value<WorkspaceChange>().isStructural());
}

TEST(WorkspaceChangeTest, ReplaceSetsGroupsAndProjectorsInOneAnnouncedChange) {
  WorkspaceHarness h;
  h.ws->setNodes({node("old")});
  // Fills the undo history, so that the canUndo check at the end shows replace clearing it.
  h.ws->deleteNode("old");
  ASSERT_TRUE(h.ws->canUndo());
  // Setting groups and projectors separately would show up here as two entries, such as {1, 0} and
  // then {1, 1}.
  QList<QPair<qsizetype, qsizetype>> seen;  // groups and projectors at each announcement
  QObject::connect(h.ws, &StateHolder::stateChanged, h.ws,
          [&] { seen.append({h.ws->groups().size(), h.ws->state().size()}); });
  // The projector refers to a group that arrives in the same call; with a single announcement no
  // listener sees one without the other.
  h.ws->replace({{"g", "G", 1u, ""}}, {node("a").copyWith({.groupId = QStringLiteral("g")})});
  EXPECT_EQ(seen, (QList<QPair<qsizetype, qsizetype>>{{1, 1}}));
  EXPECT_FALSE(h.ws->canUndo());
  EXPECT_FALSE(h.ws->canRedo());
}

TEST(WorkspaceChangeTest, RecordWritesRunTheStatusHookAndSelectionDoesNot) {
  WorkspaceHarness h;
  h.ws->setNodes({node("a"), node("b")});
  int hooked = 0;
  QObject::connect(h.ws, &WorkspaceNotifier::statusChanged, h.ws, [&] { ++hooked; });
  h.ws->selectNodeOnDown("a", true);
  h.ws->selectAll();
  EXPECT_EQ(hooked, 0);
  EXPECT_TRUE(h.ws->updateRecord("a", {.powerStatus = PowerStatus::on}));
  EXPECT_EQ(hooked, 1);
  // An unknown id is reported by the return value and must not run the hook, so the count stays at
  // 1.
  EXPECT_FALSE(h.ws->updateRecord("gone", {.powerStatus = PowerStatus::on}));
  EXPECT_EQ(hooked, 1);
}

}  // namespace
}  // namespace halvex
