/*
 * Adds, edits, groups, deletes and restores projectors through the workspace notifier and checks
 * the nodes, groups, undo and redo stacks and signals that result. Each test builds its own
 * harness, acts on it and reads state() or groups() back. Undo is the common thread: deletes,
 * edits and group operations store a snapshot, while selection and moves do not. A restore mixes
 * the fields of the snapshot with the live status of nodes that still exist.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>

#include "features/workspace/presentation/providers/workspace_harness.h"

namespace halvex {
namespace {

using test::node;
using test::WorkspaceHarness;

ProjectorEntry entry(const QString& ip, ProbeResult status = ProbeResult::unauthorized) {
  return {.ip = ip, .status = status};
}

QList<ProjectorEntry> entries(int count) {
  QList<ProjectorEntry> out;
  for (int i = 0; i < count; ++i) out.append(entry(QStringLiteral("127.0.0.%1").arg(i + 1)));
  return out;
}

QStringList ids(const QList<ProjectorNode>& nodes) {
  QStringList out;
  for (const auto& n : nodes) out.append(n.id);
  return out;
}

ProjectorGroup group(const QString& id) { return ProjectorGroup{id, id, 0xff112233u, "/group/" + id}; }

// Names count on over the whole workspace, positions start afresh with each batch. A row holds ten
// projectors 140 apart: index 14 is the tenth of the second batch, so x = 40 + 9 * 140 = 1300, and
// index 15, the eleventh, wraps to x = 40 at y = 180.
TEST(WorkspaceAddTest, NamesPlacesAndReadsEntries) {
  WorkspaceHarness h;
  ASSERT_TRUE(h.ws->addProjectors(entries(5)));
  ASSERT_TRUE(h.ws->addProjectors(entries(11)));
  const auto& s = h.ws->state();
  ASSERT_EQ(s.size(), 16);
  struct Case {
    int index;
    const char* name;
    double x, y;
  } cases[] = {
      {0, "Projector 1", 40, 40},    {4, "Projector 5", 600, 40}, {5, "Projector 6", 40, 40},
      {6, "Projector 7", 180, 40},   {7, "Projector 8", 320, 40}, {14, "Projector 15", 1300, 40},
      {15, "Projector 16", 40, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(s[c.index].name, QString::fromUtf8(c.name));
    EXPECT_EQ(s[c.index].x, c.x);
    EXPECT_EQ(s[c.index].y, c.y);
  }
  // Time in microseconds, a random number below 100000, the position in the batch.
  const QRegularExpression idForm(QStringLiteral("^(\\d+)_(\\d{1,5})_(\\d+)$"));
  const auto m = idForm.match(s[15].id);
  ASSERT_TRUE(m.hasMatch()) << s[15].id.toStdString();
  // A newly made FakeClock gives the same time as the one behind the ids. The first entries of
  // both batches thus share time and position, and only the random part keeps their ids distinct.
  EXPECT_EQ(m.captured(1), QString::number(test::FakeClock().currentMicrosSinceEpoch()));
  EXPECT_EQ(m.captured(3), QStringLiteral("11"));
  const QStringList all = ids(s);
  EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 16);
}

// A project file holds 500 projectors: what goes beyond is left out (the dialog says how many),
// so Ctrl+S never writes a file that cannot be opened again.
TEST(WorkspaceAddTest, AddsUpToTheProjectorLimit) {
  WorkspaceHarness h;
  ASSERT_TRUE(h.ws->addProjectors(entries(254)));
  // 254 + 254 would be 508, so only 246 entries of this batch fit; the call still returns true.
  ASSERT_TRUE(h.ws->addProjectors(entries(254)));
  EXPECT_EQ(h.ws->state().size(), 500);
  EXPECT_EQ(h.ws->state().last().name, QStringLiteral("Projector 500"));
  const auto full = h.ws->state();
  ASSERT_TRUE(h.ws->addProjectors(entries(1)));
  EXPECT_EQ(h.ws->state(), full);
  // Had the entry that did not fit stored a snapshot, this undo would land on 500 instead of 254.
  h.ws->undo();
  EXPECT_EQ(h.ws->state().size(), 254) << "a batch of which nothing fits leaves no snapshot";
}

// Puts a filled entry next to a bare one. Login and password are compared with their outer spaces,
// so trimming them would fail here, and the batch of two raises statusChanged once, not per
// projector.
TEST(WorkspaceAddTest, EntryFieldsAndStatuses) {
  WorkspaceHarness h;
  int notified = 0;
  QObject::connect(h.ws, &WorkspaceNotifier::statusChanged, h.ws, [&] { ++notified; });
  const ProjectorEntry full{.ip = QStringLiteral("127.0.0.9"),
                            .port = 10000,
                            .login = QStringLiteral(" admin"),
                            .password = QStringLiteral("pw "),
                            .status = ProbeResult::unauthorized,
                            .name = QStringLiteral("PT-RZ120")};
  h.ws->addProjectors({full, entry(QStringLiteral("127.0.0.10"))});
  EXPECT_EQ(notified, 1);
  const auto& s = h.ws->state();
  EXPECT_EQ(s[0].name, QStringLiteral("PT-RZ120"));
  EXPECT_EQ(s[0].port, 10000);
  EXPECT_EQ(s[0].login, QStringLiteral(" admin"));
  EXPECT_EQ(s[0].password, QStringLiteral("pw "));
  EXPECT_EQ(s[0].connectionStatus, ConnectionStatus::unauthorized);
  EXPECT_EQ(s[1].port, 1024);
  EXPECT_EQ(s[1].login, QString());
  EXPECT_EQ(s[1].password, QString());
  // The number is the place in the workspace, not a count of unnamed projectors: the first node
  // brought its own name and still counts.
  EXPECT_EQ(s[1].name, QStringLiteral("Projector 2"));
  EXPECT_FALSE(s[1].groupId.has_value());
  EXPECT_EQ(s[1].serialNumber, QStringLiteral("-"));
  EXPECT_TRUE(h.ws->canUndo());
}

// Each of the 51 additions stores the state before it, with 0 to 50 groups. The cap of 50 drops
// the empty state, so undo ends at one group and redo climbs from 1 to 51 in 50 steps.
TEST(WorkspaceUndoTest, FiftySnapshotsAtMost) {
  WorkspaceHarness h;
  for (int i = 0; i < 51; ++i) h.ws->addGroup(group(QString::number(i)));
  int undos = 0;
  while (h.ws->canUndo()) {
    h.ws->undo();
    ++undos;
  }
  EXPECT_EQ(undos, 50);
  // The oldest snapshot fell out: one group is left.
  ASSERT_EQ(h.ws->groups().size(), 1);
  EXPECT_EQ(h.ws->groups()[0].id, QStringLiteral("0"));
  h.ws->undo();
  EXPECT_EQ(h.ws->groups().size(), 1);
  int redos = 0;
  while (h.ws->canRedo()) {
    h.ws->redo();
    ++redos;
  }
  EXPECT_EQ(redos, 50);
  EXPECT_EQ(h.ws->groups().size(), 51);
}

// A restore matches nodes by id: one that still exists keeps its live values, one that had been
// deleted gets them reset. b copies a apart from id and x, so any other difference between them
// afterwards comes from the deletion.
TEST(WorkspaceUndoTest, RestoreKeepsLiveStatusAndResetsTheDeletedOne) {
  WorkspaceHarness h;
  ProjectorNode a = node("a", 40, 40)
                        .copyWith({.name = QStringLiteral("PT-A"),
                                   .isSelected = true,
                                   .powerStatus = PowerStatus::on,
                                   .shutterStatus = ShutterStatus::open,
                                   .connectionStatus = ConnectionStatus::connected,
                                   .serialNumber = QStringLiteral("SN1"),
                                   .errors = QStringLiteral("NO ERRORS")});
  ProjectorNode b = a.copyWith({.id = QStringLiteral("b"), .x = 180});
  h.ws->setNodes({a, b});
  int notified = 0;
  QObject::connect(h.ws, &WorkspaceNotifier::statusChanged, h.ws, [&] { ++notified; });
  h.ws->deleteNode("b");
  ASSERT_EQ(ids(h.ws->state()), QStringList{"a"});
  h.ws->undo();
  EXPECT_EQ(notified, 2);
  const auto& s = h.ws->state();
  ASSERT_EQ(ids(s), (QStringList{"a", "b"}));
  // a still exists: live texts and statuses kept, not selected.
  EXPECT_EQ(s[0], a.copyWith({.isSelected = false}));
  // b was deleted: back at its place with the reset status.
  EXPECT_EQ(s[1], b.withTransientReset());
  EXPECT_EQ(s[1].x, 180);
}

TEST(WorkspaceUndoTest, RestoreTakesEditedFieldsFromSnapshot) {
  WorkspaceHarness h;
  ProjectorNode a =
      node("a", 40, 40).copyWith({.connectionStatus = ConnectionStatus::unauthorized, .groupId = QStringLiteral("g")});
  h.ws->setNodes({a});
  h.ws->updateNode("a", QStringLiteral("127.0.0.2"), QStringLiteral("admin"), QStringLiteral("pw"));
  // The edit itself drops unauthorized to offline; this is the live value that the undo has to
  // leave alone.
  EXPECT_EQ(h.ws->state()[0].connectionStatus, ConnectionStatus::offline);
  h.ws->assignNodesToGroup({"a"}, std::nullopt);
  EXPECT_FALSE(h.ws->state()[0].groupId.has_value());
  // Two edits were stored: the first undo gives the group back, the second the address and login.
  h.ws->undo();
  h.ws->undo();
  const auto& n = h.ws->state()[0];
  EXPECT_EQ(n.ipAddress, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(n.login, QString());
  EXPECT_EQ(n.groupId, QStringLiteral("g"));
  // Live link state stays as it is now, not as it was at the snapshot.
  EXPECT_EQ(n.connectionStatus, ConnectionStatus::offline);
}

// A stored password that could not be read stays with the projector through edits that leave
// the password alone; a new password drops it, and undo brings it back.
TEST(WorkspaceUndoTest, UnreadableStoredPasswordFollowsEditsAndUndo) {
  WorkspaceHarness h;
  h.ws->setNodes({node("a").copyWith({.keptProtectedPassword = QStringLiteral("AQID")})});
  // The empty password equals the one the node already has, so this edit leaves it alone.
  h.ws->updateNode("a", QStringLiteral("127.0.0.2"), QStringLiteral("admin"), QString());
  EXPECT_EQ(h.ws->state()[0].keptProtectedPassword, QStringLiteral("AQID"));
  h.ws->updateNode("a", QStringLiteral("127.0.0.2"), QStringLiteral("admin"), QStringLiteral("new"));
  EXPECT_FALSE(h.ws->state()[0].keptProtectedPassword);
  EXPECT_EQ(h.ws->state()[0].password, QStringLiteral("new"));
  h.ws->undo();
  EXPECT_EQ(h.ws->state()[0].keptProtectedPassword, QStringLiteral("AQID"));
  EXPECT_EQ(h.ws->state()[0].password, QString());
}

TEST(WorkspaceUndoTest, NewOperationEmptiesRedo) {
  WorkspaceHarness h;
  h.ws->addGroup(group("g1"));
  h.ws->undo();
  EXPECT_TRUE(h.ws->canRedo());
  h.ws->addGroup(group("g2"));
  EXPECT_FALSE(h.ws->canRedo());
  // Does nothing now. Had the undone g1 stayed on the redo stack, it would come back here.
  h.ws->redo();
  ASSERT_EQ(h.ws->groups().size(), 1);
  EXPECT_EQ(h.ws->groups()[0].id, QStringLiteral("g2"));
}

TEST(WorkspaceUndoTest, OpeningAProjectEmptiesBothStacks) {
  WorkspaceHarness h;
  // Two deletes and one undo leave an entry on each stack, so both are seen being emptied.
  h.ws->setNodes({node("old1"), node("old2")});
  h.ws->deleteNode("old1");
  h.ws->deleteNode("old2");
  h.ws->undo();
  ASSERT_TRUE(h.ws->canUndo());
  ASSERT_TRUE(h.ws->canRedo());
  QSignalSpy spy(h.ws, &StateHolder::stateChanged);
  QSignalSpy changes(h.ws, &WorkspaceNotifier::changed);
  // Groups are part of the state: setting them is announced like any other write.
  h.ws->setGroups({group("new")});
  EXPECT_EQ(spy.count(), 1);
  ASSERT_EQ(changes.count(), 1);
  EXPECT_TRUE(changes.last().first().value<WorkspaceChange>().groupsChanged);
  h.ws->setNodes({node("new1")});
  EXPECT_EQ(spy.count(), 2);
  EXPECT_FALSE(h.ws->canUndo());
  EXPECT_FALSE(h.ws->canRedo());
  h.ws->undo();
  h.ws->redo();
  EXPECT_EQ(ids(h.ws->state()), QStringList{"new1"});
}

// The undo stack is empty after setNodes, so a snapshot from any of the four calls that follow
// would turn canUndo true.
TEST(WorkspaceUndoTest, SelectionMovesAndSnapsTakeNoSnapshot) {
  WorkspaceHarness h;
  h.ws->setNodes({node("a", 51, 69)});
  h.ws->selectAll();
  h.ws->deselectAll();
  h.ws->snapNodeToGrid("a");
  h.ws->setNodePositionsFromDrag("a", {10, 10}, {{"a", QPointF(0, 0)}});
  EXPECT_FALSE(h.ws->canUndo());
}

// Removing a group and clearing it from its nodes is one write with one stateChanged; the node in
// g2 stays untouched.
TEST(WorkspaceGroupTest, DeleteGroupUngroupsAndUndoBringsItBack) {
  WorkspaceHarness h;
  h.ws->setNodes({node("a"), node("b"), node("c")});
  h.ws->addGroup(group("g1"));
  h.ws->addGroup(group("g2"));
  h.ws->assignNodesToGroup({"a", "b"}, QStringLiteral("g1"));
  h.ws->assignNodesToGroup({"c"}, QStringLiteral("g2"));
  QSignalSpy spy(h.ws, &StateHolder::stateChanged);
  int notified = 0;
  QObject::connect(h.ws, &WorkspaceNotifier::statusChanged, h.ws, [&] { ++notified; });
  h.ws->deleteGroup("g1");
  EXPECT_EQ(spy.count(), 1);
  ASSERT_EQ(h.ws->groups().size(), 1);
  EXPECT_FALSE(h.ws->state()[0].groupId.has_value());
  EXPECT_FALSE(h.ws->state()[1].groupId.has_value());
  EXPECT_EQ(h.ws->state()[2].groupId, QStringLiteral("g2"));
  h.ws->updateGroup(group("g2").copyWith({.name = QStringLiteral("renamed")}));
  EXPECT_EQ(h.ws->groups()[0].name, QStringLiteral("renamed"));
  EXPECT_EQ(notified, 0);  // group operations do not run the callback
  // First the rename is undone, then the deletion. Unlike the group operations themselves, each
  // undo raises statusChanged, hence the two at the end.
  h.ws->undo();
  h.ws->undo();
  ASSERT_EQ(h.ws->groups().size(), 2);
  EXPECT_EQ(h.ws->groups()[1].name, QStringLiteral("g2"));
  EXPECT_EQ(h.ws->state()[0].groupId, QStringLiteral("g1"));
  EXPECT_EQ(h.ws->state()[1].groupId, QStringLiteral("g1"));
  EXPECT_EQ(notified, 2);
}

TEST(WorkspaceDeleteTest, DeleteSelectedKeepsOrderOfTheRest) {
  WorkspaceHarness h;
  h.ws->setNodes({node("a"), node("b"), node("c"), node("d")});
  h.ws->selectNodeOnDown("b", true);
  h.ws->selectNodeOnDown("d", true);
  h.ws->deleteSelected();
  EXPECT_EQ(ids(h.ws->state()), (QStringList{"a", "c"}));
  // One undo returns both nodes to their old places, so the whole deletion is a single snapshot. b
  // and d were selected before it but come back unselected.
  h.ws->undo();
  EXPECT_EQ(ids(h.ws->state()), (QStringList{"a", "b", "c", "d"}));
  for (const auto& n : h.ws->state()) EXPECT_FALSE(n.isSelected);
}

TEST(WorkspaceCallbackTest, SetAndClear) {
  WorkspaceHarness h;
  int notified = 0;
  QObject::connect(h.ws, &WorkspaceNotifier::statusChanged, h.ws, [&] { ++notified; });
  EXPECT_TRUE(h.ws->hasStatusWatchers());
  h.ws->setNodes({node("a")});
  EXPECT_EQ(notified, 0);  // opening a project is not a status change
  h.ws->deleteNode("a");
  EXPECT_EQ(notified, 1);
  // The null receiver and slot act as wildcards and drop every connection to the signal. An undo
  // follows because it would otherwise raise the count.
  QObject::disconnect(h.ws, &WorkspaceNotifier::statusChanged, nullptr, nullptr);
  h.ws->undo();
  EXPECT_EQ(notified, 1);
}

}  // namespace
}  // namespace halvex
