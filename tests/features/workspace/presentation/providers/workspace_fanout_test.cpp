/*
 * Sends commands through the fan-out to fake projectors and follows what happens to the log, the
 * records and the poller. The fan-out picks its targets from the workspace at the call, exchanges
 * the command with one after another, logs Sent or Failed, and on success updates the record
 * without asking the projector. After a power command the poller also holds a timer that later
 * reads the real shutter state with QSH. That read runs after the awaited send has ended, so the
 * tests wait for it separately with spinUntil. Fakes are created before the harness and so outlive
 * it.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QTest>

#include "features/workspace/presentation/providers/workspace_harness.h"

namespace halvex {
namespace {

using test::FakeProjector;
using test::node;
using test::nodeFor;
using test::spinUntil;
using test::startedFake;
using test::WorkspaceHarness;

// Returns when the exchanges are over and the records updated. A shutter re-read caused by the
// command is still pending then.
void send(WorkspaceHarness& h, const char* command) {
  QCoro::waitFor(h.ws->fanOut().sendCommandToSelected(ProjectorCommand::fromText(QString::fromUtf8(command))));
}

TEST(FanOutTest, UnreachableTargetsAndEmptyGroupsSendAndLogNothing) {
  WorkspaceHarness h;
  // Both records are selected and in group g, so selection, group and all would each reach them if
  // the connection status did not rule them out.
  h.ws->setNodes(
      {node("off").copyWith({.isSelected = true, .groupId = QStringLiteral("g")}),
       node("auth").copyWith(
           {.isSelected = true, .connectionStatus = ConnectionStatus::unauthorized, .groupId = QStringLiteral("g")})});
  QCoro::waitFor(h.ws->fanOut().sendCommandToSelected(ProjectorCommand::fromText(QStringLiteral("PON"))));
  QCoro::waitFor(h.ws->fanOut().sendCommandToGroup(QStringLiteral("g"), ProjectorCommand::fromText(QStringLiteral("PON"))));
  QCoro::waitFor(h.ws->fanOut().sendCommandToGroup(QStringLiteral("empty"), ProjectorCommand::fromText(QStringLiteral("PON"))));
  QCoro::waitFor(h.ws->fanOut().sendCommandToAll(ProjectorCommand::fromText(QStringLiteral("OSH:1"))));
  // A target that is skipped is not a failure: there is no Failed line either.
  EXPECT_TRUE(h.log().state().isEmpty());
  // The optimistic update depends on a successful send, so the power stays at standby.
  EXPECT_EQ(h.ws->state()[0].powerStatus, PowerStatus::standby);
  EXPECT_EQ(h.ws->poller().pendingTimerCount(), 0);
}

TEST(FanOutTest, PowerOnGoesOnlyToTheReachableOneAndRereadsTheShutter) {
  auto on = startedFake(30);
  auto off = startedFake(31);
  WorkspaceHarness h;
  h.ws->setNodes({nodeFor(*on, "on").copyWith({.name = QStringLiteral("Left"), .isSelected = true}),
                  nodeFor(*off, "off", ConnectionStatus::offline).copyWith({.isSelected = true})});
  int notified = 0;
  QObject::connect(h.ws, &WorkspaceNotifier::statusChanged, h.ws, [&] { ++notified; });
  send(h, "PON");
  EXPECT_EQ(on->exchangeCount(QStringLiteral("PON")), 1);
  // The offline record is skipped before a connection is opened, not after a failed attempt.
  EXPECT_EQ(off->connectionCount(), 0);
  ASSERT_EQ(h.messages(), QStringList{"Sent: Power On"});
  const LogEvent& e = h.log().state().first();
  EXPECT_EQ(e.severity(), LogSeverity::info);
  EXPECT_EQ(e.type(), LogEventType::command);
  EXPECT_EQ(e.projectorIp(), on->ip());
  EXPECT_EQ(e.projectorName(), QStringLiteral("Left"));
  // At once: power on, the shutter still as it was; the re-read is pending.
  EXPECT_EQ(h.byId("on")->powerStatus, PowerStatus::on);
  // PON says nothing about the shutter, so the record keeps closed until the projector itself
  // answers open.
  EXPECT_EQ(h.byId("on")->shutterStatus, ShutterStatus::closed);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(h.ws->poller().pendingTimerCount(), 1);
  EXPECT_EQ(on->exchangeCount(QStringLiteral("QSH")), 0);
  ASSERT_TRUE(spinUntil([&] { return h.byId("on")->shutterStatus == ShutterStatus::open; }));
  EXPECT_EQ(on->exchangeCount(QStringLiteral("QSH")), 1);
  EXPECT_EQ(h.ws->poller().pendingTimerCount(), 0);
  EXPECT_EQ(notified, 1);  // the re-read does not run the callback
  EXPECT_EQ(h.byId("off")->powerStatus, PowerStatus::standby);
}

TEST(FanOutTest, OutcomesAndOptimisticUpdates) {
  // Rows start from a selected, reachable record in standby with the shutter closed. The expected
  // power and shutter are those right after the send, and rereads is the number of timers then
  // pending. Failed rows expect the starting values and no timer, whatever the kind of failure.
  struct Case {
    const char* name;
    const char* command;
    std::function<void(FakeProjector&)> script;
    const char* logged;
    PowerStatus power;
    ShutterStatus shutter;
    int rereads;
  } cases[] = {
      {"shutter open", "OSH:0", {}, "Sent: 快门打开", PowerStatus::standby, ShutterStatus::open, 0},
      {"shutter refused with ER", "OSH:0", [](FakeProjector& f) { f.setReply("OSH:0", "ER401"); }, "Failed: 快门打开",
       PowerStatus::standby, ShutterStatus::closed, 0},
      {"foreign greeting", "PON", [](FakeProjector& f) { f.setFault(FakeProjector::Fault::foreignGreeting); },
       "Failed: Power On", PowerStatus::standby, ShutterStatus::closed, 0},
      {"credentials refused", "PON", [](FakeProjector& f) { f.setCredentials("admin", "changed"); }, "Failed: Power On",
       PowerStatus::standby, ShutterStatus::closed, 0},
      {"silent projector", "OSH:0", [](FakeProjector& f) { f.setFault(FakeProjector::Fault::silentAfterCommand); },
       "Failed: 快门打开", PowerStatus::standby, ShutterStatus::closed, 0},
      {"standby", "POF", {}, "Sent: Power Standby", PowerStatus::standby, ShutterStatus::closed, 1},
      {"other command", "IIS:HD2", {}, "Sent: Input HDMI 2", PowerStatus::standby, ShutterStatus::closed, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto fake = startedFake(32);
    // Rows without a script hold an empty std::function, and calling that would throw.
    if (c.script) c.script(*fake);
    WorkspaceHarness h;
    h.ws->setNodes({nodeFor(*fake, "p").copyWith({.isSelected = true})});
    int notified = 0;
    QObject::connect(h.ws, &WorkspaceNotifier::statusChanged, h.ws, [&] { ++notified; });
    send(h, c.command);
    EXPECT_EQ(h.messages(), QStringList{QString::fromUtf8(c.logged)});
    EXPECT_EQ(h.log().state().first().severity(),
              h.messages().first().startsWith("Sent") ? LogSeverity::info : LogSeverity::error);
    EXPECT_EQ(h.byId("p")->powerStatus, c.power);
    EXPECT_EQ(h.byId("p")->shutterStatus, c.shutter);
    EXPECT_EQ(h.ws->poller().pendingTimerCount(), c.rereads);
    // One callback is due if the shutter left closed or the command was POF. POF counts although
    // the record was in standby already, so the callback follows the successful power command and
    // not a difference in value. Both PON rows fail, so PON needs no term here.
    const bool changed = c.shutter != ShutterStatus::closed || QString::fromUtf8(c.command) == "POF";
    EXPECT_EQ(notified, changed ? 1 : 0);
    // Cancels the re-read that the standby row leaves pending, before the next row starts.
    h.release();
  }
}

TEST(FanOutTest, RereadAfterStandbyReadsClosedAndAFailedRereadKeepsTheState) {
  auto fake = startedFake(33);
  // The fake now answers QSH with 1, which is read as closed, while the record starts out open.
  fake->setReply("QSH", "1");
  WorkspaceHarness h;
  h.ws->setNodes({nodeFor(*fake, "p").copyWith({.isSelected = true, .shutterStatus = ShutterStatus::open})});
  send(h, "POF");
  ASSERT_TRUE(spinUntil([&] { return h.byId("p")->shutterStatus == ShutterStatus::closed; }));

  // A re-read that times out leaves the state as the optimistic update set it.
  send(h, "OSH:0");
  ASSERT_EQ(h.byId("p")->shutterStatus, ShutterStatus::open);
  send(h, "PON");
  // Set only after PON has been answered, so the silence hits the re-read and not the command.
  fake->setFault(FakeProjector::Fault::silentAfterCommand);
  // Exchange counts add up over the test: the re-read after POF was the first, OSH:0 causes none,
  // and this is the second.
  ASSERT_TRUE(spinUntil([&] { return h.ws->poller().pendingTimerCount() == 0 && fake->exchangeCount("QSH") == 2; }));
  // No pending timer only means that the re-read has started. Its result is settled once the
  // time-out has closed the connection.
  ASSERT_TRUE(spinUntil([&] { return fake->openConnections() == 0; }));
  EXPECT_EQ(h.byId("p")->shutterStatus, ShutterStatus::open);
  EXPECT_EQ(h.byId("p")->powerStatus, PowerStatus::on);

  // An empty reply says nothing either: closed stays closed.
  fake->setFault(FakeProjector::Fault::none);
  // Just the terminator, so the exchange itself succeeds but carries no value.
  fake->setRawReply("QSH", "\r");
  // Closes the shutter first, so an empty reply taken for open would change the record and be
  // noticed.
  send(h, "OSH:1");
  send(h, "PON");
  ASSERT_TRUE(spinUntil([&] { return h.ws->poller().pendingTimerCount() == 0 && fake->exchangeCount("QSH") == 3; }));
  ASSERT_TRUE(spinUntil([&] { return fake->openConnections() == 0; }));
  // Leaves time for a late write, which would otherwise land after the check.
  test::spinFor(20);
  EXPECT_EQ(h.byId("p")->shutterStatus, ShutterStatus::closed);
}

TEST(FanOutTest, RereadUsesTheCurrentRecordAndWritesOnlyTheShutter) {
  auto first = startedFake(34);
  auto moved = startedFake(35);
  // The two fakes answer differently, so closed in the record can only come from the new address.
  moved->setReply("QSH", "1");
  WorkspaceHarness h;
  h.ws->setNodes({nodeFor(*first, "p").copyWith({.isSelected = true, .shutterStatus = ShutterStatus::open})});
  send(h, "PON");
  // Edited before the re-read: new address (and so offline) and moved on the canvas.
  h.ws->updateNode("p", moved->ip(), "admin", "panasonic");
  // updateNode is given no port, so the port is set through the list. The pending timer survives
  // setNodes because the id p stays.
  h.ws->setNodes({h.byId("p")->copyWith({.port = moved->port(), .x = 500})});
  ASSERT_TRUE(spinUntil([&] { return moved->exchangeCount("QSH") == 1; }));
  ASSERT_TRUE(spinUntil([&] { return h.byId("p")->shutterStatus == ShutterStatus::closed; }));
  // The address is looked up when the timer fires; one kept from the time of the command would
  // have led to the first fake.
  EXPECT_EQ(first->exchangeCount("QSH"), 0);
  // Writing back a record copied earlier would undo the move; the re-read touches the shutter
  // alone.
  EXPECT_EQ(h.byId("p")->x, 500);
  EXPECT_EQ(h.byId("p")->ipAddress, moved->ip());
}

TEST(FanOutTest, ProjectorDeletedAroundAPowerCommandGetsNoReread) {
  for (const bool deleteBeforeReply : {true, false}) {
    SCOPED_TRACE(deleteBeforeReply ? "deleted while the command goes out" : "deleted while the re-read waits");
    auto fake = startedFake(42);
    WorkspaceHarness h;
    h.ws->setNodes({nodeFor(*fake, "p").copyWith({.isSelected = true})});
    // Both rounds reach one call, but from different sources. Deleted early, the record is gone
    // when the reply comes and the delete itself accounts for the call. Deleted late, the update
    // after PON does, and the delete follows only after the check.
    int notified = 0;
    QObject::connect(h.ws, &WorkspaceNotifier::statusChanged, h.ws, [&] { ++notified; });
    // The call already starts the send and returns at its first wait, which lets the delete below
    // happen while the command is under way.
    auto task = h.ws->fanOut().sendCommandToSelected(ProjectorCommand::fromText(QStringLiteral("PON")));
    if (deleteBeforeReply) h.ws->deleteNode("p");
    QCoro::waitFor(std::move(task));
    EXPECT_EQ(h.messages(), QStringList{"Sent: Power On"});  // still logged
    // No change to a record that is gone: no callback for it and no timer.
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(h.ws->poller().pendingTimerCount(), deleteBeforeReply ? 0 : 1);
    if (!deleteBeforeReply) h.ws->deleteNode("p");
    ASSERT_TRUE(spinUntil([&] { return h.ws->poller().pendingTimerCount() == 0; }));
    // Gives a stray QSH the time to reach the fake before the count is checked.
    QTest::qWait(20);
    EXPECT_EQ(fake->exchangeCount(QStringLiteral("QSH")), 0);
    EXPECT_TRUE(h.ws->state().isEmpty());
  }
}

TEST(FanOutTest, TargetsAreFixedAtTheCall) {
  auto a = startedFake(36);
  auto b = startedFake(37);
  auto c = startedFake(38);
  WorkspaceHarness h;
  h.ws->setNodes({nodeFor(*a, "a").copyWith({.isSelected = true}), nodeFor(*b, "b").copyWith({.isSelected = true}),
                  nodeFor(*c, "c")});
  // Targets are a and b from here on. The lines that follow change the selection, the list and a
  // position while the first exchange is still open.
  auto task = h.ws->fanOut().sendCommandToSelected(ProjectorCommand::fromText("OSH:1"));
  h.ws->deselectAll();
  h.ws->selectNodeOnDown("c", false);
  h.ws->deleteNode("b");  // b still gets the command; its update finds nothing
  h.ws->saveBeforeMove();
  h.ws->setNodePositionsFromDrag("c", {10, 10}, {{"c", QPointF(40, 40)}});
  QCoro::waitFor(std::move(task));
  EXPECT_EQ(a->exchangeCount("OSH:1"), 1);
  EXPECT_EQ(b->exchangeCount("OSH:1"), 1);
  EXPECT_EQ(c->connectionCount(), 0);
  // Two lines for two sends: b is logged although its record has been deleted by then.
  EXPECT_EQ(h.messages(), (QStringList{"Sent: 快门关闭", "Sent: 快门关闭"}));
  ASSERT_EQ(h.ws->state().size(), 2);
  EXPECT_FALSE(h.byId("b").has_value());
  EXPECT_EQ(h.byId("a")->shutterStatus, ShutterStatus::closed);
  EXPECT_FALSE(h.byId("a")->isSelected);  // the selection change is kept
  // The drag adds its offset to the start position, 40 + 10 = 50. Had the updates after the
  // replies written back the list from the time of the call, this move and the new selection would
  // be lost.
  EXPECT_EQ(h.byId("c")->x, 50);
}

TEST(FanOutTest, GroupAndAllGoOneAfterAnotherInListOrder) {
  // Four records on one fake: one exchange at a time.
  auto fake = startedFake(39);
  WorkspaceHarness h;
  h.ws->setNodes({nodeFor(*fake, "a").copyWith({.name = QStringLiteral("A"), .groupId = QStringLiteral("g")}),
                  nodeFor(*fake, "b").copyWith({.name = QStringLiteral("B")}),
                  nodeFor(*fake, "c").copyWith({.name = QStringLiteral("C"), .groupId = QStringLiteral("g")}),
                  nodeFor(*fake, "d", ConnectionStatus::unprotected).copyWith({.name = QStringLiteral("D")})});
  QCoro::waitFor(h.ws->fanOut().sendCommandToGroup("g", ProjectorCommand::fromText("OTS:01")));
  QCoro::waitFor(h.ws->fanOut().sendCommandToAll(ProjectorCommand::fromText("OTS:00")));
  // Group g holds a and c, hence 2. The send to all makes 4, since d counts as reachable with the
  // status unprotected.
  EXPECT_EQ(fake->exchangeCount("OTS:01"), 2);
  EXPECT_EQ(fake->exchangeCount("OTS:00"), 4);
  // Two overlapping sends would have raised the peak to 2, as the records share one fake.
  EXPECT_EQ(fake->peakConnections(), 1);
  QStringList names;
  // The log keeps its newest entry first, so prepending restores the order of sending.
  for (const auto& e : h.log().state()) names.prepend(*e.projectorName() + ' ' + e.message());
  EXPECT_EQ(names, (QStringList{"A Sent: Test Pattern White", "C Sent: Test Pattern White", "A Sent: Test Pattern Off",
                                "B Sent: Test Pattern Off", "C Sent: Test Pattern Off", "D Sent: Test Pattern Off"}));
}

TEST(FanOutTest, ReleaseCancelsRereadsAndPendingSends) {
  auto fake = startedFake(40);
  FakeProjector::Options o;
  o.address = QHostAddress(QStringLiteral("127.0.0.41"));
  o.fault = FakeProjector::Fault::silentAfterCommand;
  // Lives outside the block below, so its connections can still be counted once the harness is
  // gone.
  FakeProjector slow(o);
  ASSERT_TRUE(slow.start());
  {
    WorkspaceHarness h;
    h.ws->setNodes({nodeFor(*fake, "p").copyWith({.isSelected = true})});
    send(h, "PON");
    ASSERT_EQ(h.ws->poller().pendingTimerCount(), 1);
    // Puts the silent projector first, so the send to all stalls there with POF for p still to
    // come. The re-read that PON left for p is pending at the same time.
    h.ws->setNodes({nodeFor(slow, "s"), nodeFor(*fake, "p")});
    h.ws->fanOut().sendCommandToAll(ProjectorCommand::fromText("POF"));  // not awaited: stuck on the slow one
    // Makes sure the release falls into a running exchange and not before the send has begun.
    ASSERT_TRUE(spinUntil([&] { return slow.connectionCount() == 1; }));
    h.release();
  }
  QTest::qWait(500);  // past the re-read delay and the slow exchange's time-out
  // The timer for p was dropped with the release; left alone, it would have fired within the wait.
  EXPECT_EQ(fake->exchangeCount("QSH"), 0);
  // The loop must not go on to p after the exchange with the silent one has ended.
  EXPECT_EQ(fake->exchangeCount("POF"), 0);
  EXPECT_EQ(slow.openConnections(), 0);
}

}  // namespace
}  // namespace halvex
