#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QTest>

#include "features/workspace/domain/osc_status_counts.h"
#include "features/workspace/presentation/providers/workspace_harness.h"

using namespace std::chrono_literals;

namespace halvex {
namespace {

using test::FakeProjector;
using test::nodeFor;
using test::startedFake;
using test::WorkspaceHarness;

void pass(WorkspaceHarness& h) { QCoro::waitFor(h.ws->poller().pollAllProjectors()); }

// Every link state the record went through, in order, from the workspace's publishes.
struct StatusTrail {
  // Create it after setNodes(): the first publish that contains the record is recorded, so a trail
  // made earlier would begin with the starting status. A status equal to the last one is dropped,
  // so a check and a merge that both say connected give one entry. Declare it after the harness,
  // so that it is destroyed first and its connection ends before h is torn down.
  StatusTrail(WorkspaceHarness& h, const QString& id) {
    QObject::connect(h.ws, &StateHolder::stateChanged, &context, [this, &h, id] {
      if (auto n = h.byId(id); n && (seen.isEmpty() || seen.last() != n->connectionStatus))
        seen.append(n->connectionStatus);
    });
  }
  QObject context;
  QList<ConnectionStatus> seen;
};

TEST(PollTest, OfflineProjectorComesOnlineOnceAndIsMerged) {
  auto fake = startedFake(1);
  WorkspaceHarness h;
  h.ws->setNodes({nodeFor(*fake, "p", ConnectionStatus::offline).copyWith({.name = QStringLiteral("Stage left")})});
  int notified = 0;
  QObject::connect(h.ws, &WorkspaceNotifier::statusChanged, h.ws, [&] { ++notified; });
  StatusTrail trail(h, "p");

  pass(h);
  const auto n = *h.byId("p");
  EXPECT_EQ(trail.seen, (QList{ConnectionStatus::connected}));
  EXPECT_EQ(n.name, QStringLiteral("PT-RZ120"));
  EXPECT_EQ(n.serialNumber, QStringLiteral("SH1234567"));
  EXPECT_EQ(n.powerStatus, PowerStatus::on);
  EXPECT_EQ(n.shutterStatus, ShutterStatus::open);
  EXPECT_EQ(n.input, QStringLiteral("HDMI 1"));
  EXPECT_EQ(n.errors, QStringLiteral("NO ERRORS"));
  EXPECT_EQ(n.ipAddress, fake->ip());
  EXPECT_EQ(notified, 2);  // the check's publish and the merge
  // The check, then probe and the 11 queries, one connection each.
  EXPECT_EQ(fake->connectionCount(), 13);
  EXPECT_EQ(fake->totalExchanges(), 12);

  ASSERT_EQ(h.messages(), QStringList{"Came online"});
  const LogEvent& e = h.log().state().first();
  EXPECT_EQ(e.severity(), LogSeverity::success);
  EXPECT_EQ(e.type(), LogEventType::connectivity);
  EXPECT_EQ(e.projectorIp(), fake->ip());
  EXPECT_EQ(e.projectorName(), QStringLiteral("Stage left"));  // as it was when the poll started

  pass(h);
  EXPECT_EQ(h.messages(), QStringList{"Came online"});
  EXPECT_EQ(fake->totalExchanges(), 24);  // probed, no check this time
}

TEST(PollTest, RefusedCredentialsLoggedOnceThenRightOnesComeOnline) {
  auto fake = startedFake(2);
  fake->setCredentials(QStringLiteral("admin"), QStringLiteral("other"));
  WorkspaceHarness h;
  h.ws->setNodes({nodeFor(*fake, "p", ConnectionStatus::offline)});
  pass(h);
  EXPECT_EQ(h.byId("p")->connectionStatus, ConnectionStatus::unauthorized);
  // The link state no longer changes in these passes, so they must not add a second entry.
  pass(h);
  pass(h);
  ASSERT_EQ(h.messages(), QStringList{"Authentication failed"});
  EXPECT_EQ(h.log().state().first().severity(), LogSeverity::error);
  EXPECT_EQ(h.byId("p")->name, QStringLiteral("p"));  // nothing merged

  // The operator enters the right password: checked at once, then polled with prior offline.
  h.ws->updateNode("p", fake->ip(), QStringLiteral("admin"), QStringLiteral("other"));
  EXPECT_EQ(h.byId("p")->connectionStatus, ConnectionStatus::offline);
  // There is no pass() here: updateNode() itself starts the check and the poll that follows it.
  ASSERT_TRUE(test::spinUntil([&] { return h.messages().size() == 2; }, 5000));
  EXPECT_EQ(h.messages().last(), QStringLiteral("Came online"));
  EXPECT_EQ(h.byId("p")->connectionStatus, ConnectionStatus::connected);
}

TEST(PollTest, UnauthorizedThatIsGivenTheRightCredentialsOnTheSameRecordComesOnline) {
  auto fake = startedFake(3);
  WorkspaceHarness h;
  h.ws->setNodes({nodeFor(*fake, "p", ConnectionStatus::unauthorized)});
  pass(h);  // probed (not offline): fine now, prior unauthorized
  EXPECT_EQ(h.messages(), QStringList{"Came online"});
}

TEST(PollTest, SwitchedOffLoggedOnceAndThenOnlyChecked) {
  auto fake = startedFake(4);
  WorkspaceHarness h;
  h.ws->setNodes({nodeFor(*fake, "p")});
  pass(h);
  ASSERT_EQ(h.byId("p")->powerStatus, PowerStatus::on);
  EXPECT_TRUE(h.messages().isEmpty());
  // Taken before stop(), since the fake started further down has to listen on the port the record
  // holds.
  const int port = fake->port();
  fake->stop();
  pass(h);
  const auto n = *h.byId("p");
  EXPECT_EQ(n.connectionStatus, ConnectionStatus::offline);
  EXPECT_EQ(n.powerStatus, PowerStatus::on);  // statuses other than the link stay
  EXPECT_EQ(n.name, QStringLiteral("PT-RZ120"));
  pass(h);
  pass(h);
  ASSERT_EQ(h.messages(), QStringList{"Went offline"});
  EXPECT_EQ(h.log().state().first().severity(), LogSeverity::warning);
  // Back on the same port: it is noticed by the check and polled at once.
  FakeProjector::Options o;
  o.address = QHostAddress(QStringLiteral("127.0.0.4"));
  o.port = static_cast<quint16>(port);
  FakeProjector again(o);
  ASSERT_TRUE(again.start());
  pass(h);
  EXPECT_EQ(h.messages(), (QStringList{"Went offline", "Came online"}));
  EXPECT_EQ(again.connectionCount(), 13);
}

TEST(PollTest, ForeignGreetingFlipsToConnectedAndBackSilently) {
  FakeProjector::Options o;
  o.address = QHostAddress(QStringLiteral("127.0.0.5"));
  o.fault = FakeProjector::Fault::foreignGreeting;
  FakeProjector fake(o);
  ASSERT_TRUE(fake.start());
  WorkspaceHarness h;
  h.ws->setNodes({nodeFor(fake, "p", ConnectionStatus::offline)});
  StatusTrail trail(h, "p");
  pass(h);
  pass(h);
  // In each pass the check is content with the bare connection and sets connected, then the probe
  // meets the foreign greeting and sets offline. The pass starts and ends offline, so there is no
  // change to log.
  EXPECT_EQ(trail.seen, (QList{ConnectionStatus::connected, ConnectionStatus::offline, ConnectionStatus::connected,
                               ConnectionStatus::offline}));
  EXPECT_TRUE(h.messages().isEmpty());
}

// A real error report is logged when it changes. A failed or unsupported error query is no
// report: "-" is shown, nothing is logged and nothing counts as a warning (status bar, card,
// OSC), and the next real report is logged as a change from "-".
TEST(PollTest, HardwareErrorLoggedOnlyForARealReportThatChanges) {
  auto fake = startedFake(6);
  WorkspaceHarness h;
  h.ws->setNodes({nodeFor(*fake, "p")});
  // shown is the record's errors text after the pass, and logged holds just the entries this step
  // adds. The same report can be logged twice: U22 LAMP comes back after NO ERRORS, and F01 after
  // four failed queries that show "-".
  struct Step {
    QByteArray raw;  // the bytes the projector sends for "QVX:ERRS2"
    const char* shown;
    QStringList logged;
  } steps[] = {
      {"00ERRS2=\r", "NO ERRORS", {}},
      {"00ERRS2=U22 LAMP\r", "U22 LAMP", {"Hardware error: U22 LAMP"}},
      {"00ERRS2=U22 LAMP\r", "U22 LAMP", {}},
      {"00ERRS2=\r", "NO ERRORS", {}},
      {"00ERRS2=U22 LAMP\r", "U22 LAMP", {"Hardware error: U22 LAMP"}},
      {"00ERRS2=F01\r", "F01", {"Hardware error: F01"}},
      {"00ERRS2=F01", "-", {}},  // no CR: the reply wait expires ("Timeout")
      {"00ER401\r", "-", {}},    // not supported
      {"00ERRA\r", "-", {}},
      {"\r", "-", {}},
      {"00ERRS2=F01\r", "F01", {"Hardware error: F01"}},
  };
  // Number of entries before the step, so that mid(before) yields the new ones. The first U22 LAMP
  // has before = 0 and finds one entry; its repeat has before = 1 and finds none.
  qsizetype before = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.raw.toStdString());
    fake->setRawReply(QStringLiteral("QVX:ERRS2"), s.raw);
    pass(h);
    const QString shown = QString::fromLatin1(s.shown);
    EXPECT_EQ(h.byId("p")->connectionStatus, ConnectionStatus::connected);
    EXPECT_EQ(h.byId("p")->errors, shown);
    EXPECT_EQ(h.messages().mid(before), s.logged);
    EXPECT_EQ(countOscStatus(h.ws->state()).warning, shown == "-" || shown == "NO ERRORS" ? 0 : 1);
    before = h.messages().size();
  }
  const LogEvent& e = h.log().state().first();
  EXPECT_EQ(e.type(), LogEventType::hardware);
  EXPECT_EQ(e.severity(), LogSeverity::error);
  EXPECT_EQ(e.projectorName(), QStringLiteral("PT-RZ120"));
}

// The probe is answered and then every monitoring query after the model fails, each in one of
// the ways there are: offline for the pass, logged once, nothing merged.
TEST(PollTest, ProbeAnsweredButEveryQueryFailedIsOfflineForThePass) {
  auto fake = startedFake(23);
  WorkspaceHarness h;
  h.ws->setNodes({nodeFor(*fake, "p").copyWith({.powerStatus = PowerStatus::on})});
  // Gives the record real values first, so that the comparison below can tell kept values from
  // overwritten ones.
  pass(h);
  const ProjectorNode good = *h.byId("p");
  ASSERT_EQ(good.serialNumber, QStringLiteral("SH1234567"));
  // The ten queries after the model. QID keeps answering, so the probe and the model query both
  // succeed, and that alone must not count as connected.
  const std::pair<const char*, QByteArray> failing[] = {
      {"QSN", "00ER401\r"},
      {"QPW", "\r"},
      {"QSH", "00ER402\r"},
      {"QIN", "00HD1"},  // no CR
      {"QVX:NSGS1", "00ER401\r"},
      {"QVX:RTMS1", "00ERRA\r"},
      {"QTM:0", "\r"},
      {"QTM:1", "00ER401\r"},
      {"QVX:VMOI2", "00Error\r"},
      {"QVX:ERRS2", "00ER401\r"},
  };
  for (const auto& [command, raw] : failing) fake->setRawReply(QString::fromLatin1(command), raw);
  // The second pass starts offline: its check succeeds and the queries fail again, which is no
  // change from the prior status, so it logs nothing.
  for (int i = 0; i < 2; ++i) {
    pass(h);
    EXPECT_EQ(h.byId("p")->connectionStatus, ConnectionStatus::offline);
  }
  EXPECT_EQ(h.messages(), QStringList{"Went offline"});
  EXPECT_EQ(*h.byId("p"), good.copyWith({.connectionStatus = ConnectionStatus::offline}));

  // One real value is enough to count as connected; the failed ones show "-".
  fake->setReply(QStringLiteral("QPW"), QStringLiteral("000"));
  pass(h);
  const ProjectorNode back = *h.byId("p");
  EXPECT_EQ(back.connectionStatus, ConnectionStatus::connected);
  EXPECT_EQ(back.powerStatus, PowerStatus::standby);
  // A failed text query replaces the known serial number with "-" as soon as the pass counts as
  // connected. Power and shutter differ: a failed query leaves their last known value.
  EXPECT_EQ(back.serialNumber, QStringLiteral("-"));
  EXPECT_EQ(back.errors, QStringLiteral("-"));
  EXPECT_EQ(h.messages(), (QStringList{"Went offline", "Came online"}));
}

// A failed power or shutter query, an empty reply included, says nothing: on and closed stay.
TEST(PollTest, FailedQueriesKeepKnownPowerAndShutter) {
  auto fake = startedFake(7);
  fake->setReply(QStringLiteral("QSH"), QStringLiteral("1"));
  WorkspaceHarness h;
  h.ws->setNodes({nodeFor(*fake, "p")});
  pass(h);
  ASSERT_EQ(h.byId("p")->powerStatus, PowerStatus::on);
  ASSERT_EQ(h.byId("p")->shutterStatus, ShutterStatus::closed);
  // An error code, an empty line, an error word and an unterminated reply. The record carries over
  // from one round to the next, so each of them has to leave on and closed intact.
  for (const QByteArray raw : {"00ER401\r", "\r", "00ERRA\r", "001"}) {  // the last without CR: a time-out
    SCOPED_TRACE(raw.toStdString());
    fake->setRawReply(QStringLiteral("QPW"), raw);
    fake->setRawReply(QStringLiteral("QSH"), raw);
    pass(h);
    EXPECT_EQ(h.byId("p")->powerStatus, PowerStatus::on);
    EXPECT_EQ(h.byId("p")->shutterStatus, ShutterStatus::closed);
    EXPECT_EQ(h.byId("p")->connectionStatus, ConnectionStatus::connected);
  }
}

TEST(PollTest, UnprotectedProjectorStaysUnprotected) {
  FakeProjector::Options o;
  o.address = QHostAddress(QStringLiteral("127.0.0.8"));
  o.protectedMode = false;
  FakeProjector fake(o);
  ASSERT_TRUE(fake.start());
  WorkspaceHarness h;
  h.ws->setNodes({nodeFor(fake, "p", ConnectionStatus::offline)});
  pass(h);
  EXPECT_EQ(h.byId("p")->connectionStatus, ConnectionStatus::unprotected);
  EXPECT_EQ(h.messages(), QStringList{"Came online"});
}

TEST(PollTest, AddedProjectorsAreCheckedOrPolledByTheirStatus) {
  auto checked = startedFake(17);
  auto polled = startedFake(18);
  auto refused = startedFake(19);
  WorkspaceHarness h;
  const auto entry = [](const FakeProjector& f, ProbeResult status) {
    return ProjectorEntry{f.ip(), f.port(), "admin", "panasonic", status};
  };
  h.ws->addProjectors({entry(*checked, ProbeResult::offline), entry(*polled, ProbeResult::online),
                       entry(*refused, ProbeResult::unauthorized)});
  ASSERT_TRUE(
      test::spinUntil([&] { return h.ws->state()[0].name == "PT-RZ120" && h.ws->state()[1].name == "PT-RZ120"; }));
  EXPECT_EQ(checked->connectionCount(), 13);  // check, probe, 11 queries
  EXPECT_EQ(polled->connectionCount(), 12);
  EXPECT_EQ(refused->connectionCount(), 0);
  EXPECT_EQ(h.messages(), QStringList{"Came online"});  // only the one that was offline
  EXPECT_EQ(h.ws->state()[2].connectionStatus, ConnectionStatus::unauthorized);
}

// One pass over one projector: what its prior link state and the projector's answers give.
// "XERRA" as the model name passes the probe (not exactly "ERRA") but fails the queries
// (it contains "ERRA"), which is the only way a probe and its queries part.
TEST(PollTest, OutcomesByPriorStatusAndAnswer) {
  // An empty script leaves the fake as it is. merged tells whether the answers were written to the
  // record; if not, everything but the link state has to be as before. The status before the pass
  // picks the log entry: ending offline logs "Went offline" after connected or unauthorized and
  // nothing after offline, even though the check had set connected in between.
  struct Case {
    const char* name;
    ConnectionStatus prior;
    std::function<void(FakeProjector&)> script;
    ConnectionStatus after;
    QStringList logged;
    bool merged;
  } cases[] = {
      {"reachable stays", ConnectionStatus::connected, {}, ConnectionStatus::connected, {}, true},
      {"unprotected stays",
       ConnectionStatus::unprotected,
       [](FakeProjector& f) { f.setProtectedMode(false); },
       ConnectionStatus::unprotected,
       {},
       true},
      {"probe passes, queries fail",
       ConnectionStatus::connected,
       [](FakeProjector& f) { f.setReply("QID", "XERRA"); },
       ConnectionStatus::offline,
       {"Went offline"},
       false},
      {"refused after failing queries",
       ConnectionStatus::unauthorized,
       [](FakeProjector& f) { f.setReply("QID", "XERRA"); },
       ConnectionStatus::offline,
       {"Went offline"},
       false},
      {"back from offline, queries fail",
       ConnectionStatus::offline,
       [](FakeProjector& f) { f.setReply("QID", "XERRA"); },
       ConnectionStatus::offline,
       {},
       false},
      {"probe gets ER401",
       ConnectionStatus::connected,
       [](FakeProjector& f) { f.setReply("QID", "ER401"); },
       ConnectionStatus::offline,
       {"Went offline"},
       false},
      {"credentials refused",
       ConnectionStatus::unprotected,
       [](FakeProjector& f) { f.setCredentials("admin", "changed"); },
       ConnectionStatus::unauthorized,
       {"Authentication failed"},
       false},
      {"still refused",
       ConnectionStatus::unauthorized,
       [](FakeProjector& f) { f.setCredentials("admin", "changed"); },
       ConnectionStatus::unauthorized,
       {},
       false},
      {"gone silent",
       ConnectionStatus::connected,
       [](FakeProjector& f) { f.setFault(FakeProjector::Fault::silentAfterAccept); },
       ConnectionStatus::offline,
       {"Went offline"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto fake = startedFake(60);
    if (c.script) c.script(*fake);
    WorkspaceHarness h;
    // On differs from the standby a new record has, so a failed pass that reset the power status
    // would fail the comparison.
    const ProjectorNode before = nodeFor(*fake, "p", c.prior).copyWith({.powerStatus = PowerStatus::on});
    h.ws->setNodes({before});
    pass(h);
    const auto n = *h.byId("p");
    EXPECT_EQ(n.connectionStatus, c.after);
    EXPECT_EQ(h.messages(), c.logged);
    if (c.merged) {
      EXPECT_EQ(n.name, QStringLiteral("PT-RZ120"));
      EXPECT_EQ(n.runtime, QStringLiteral("01234H"));
    } else {
      // Only the link state moved: texts and other statuses are as they were.
      EXPECT_EQ(n, before.copyWith({.connectionStatus = c.after}));
    }
    h.release();
  }
}

// --- writes after awaits -------------------------------------------------------------

TEST(PollWriteTest, DragAndSelectDuringAPollAreKept) {
  auto fake = startedFake(10);
  WorkspaceHarness h;
  h.ws->setNodes({nodeFor(*fake, "p", ConnectionStatus::connected, 40, 40), nodeFor(*fake, "q")});
  // The replies wait until the edits are made: on loopback a whole poll can end within a turn.
  fake->setHoldReplies(true);
  auto task = h.ws->poller().pollAllProjectors();
  ASSERT_TRUE(test::spinUntil([&] { return fake->heldCount() >= 1; }, 5000));
  ASSERT_EQ(h.byId("p")->name, QStringLiteral("p"));  // still in flight
  h.ws->selectNodeOnDown("p", false);
  h.ws->saveBeforeMove();
  h.ws->setNodePositionsFromDrag("p", {100, 60}, {{"p", {40, 40}}});
  h.ws->endMove();
  h.ws->assignNodesToGroup({"p"}, QStringLiteral("g"));
  fake->setHoldReplies(false);
  fake->releaseHeld();
  QCoro::waitFor(std::move(task));
  const auto n = *h.byId("p");
  EXPECT_EQ(n.name, QStringLiteral("PT-RZ120"));
  EXPECT_EQ(n.powerStatus, PowerStatus::on);
  EXPECT_TRUE(n.isSelected);
  EXPECT_EQ(QPointF(n.x, n.y), QPointF(140, 100));
  EXPECT_EQ(n.groupId, QStringLiteral("g"));
}

TEST(PollWriteTest, ProjectorDeletedDuringItsPollIsNotBroughtBack) {
  auto fake = startedFake(11);
  auto other = startedFake(12);
  WorkspaceHarness h;
  h.ws->setNodes(
      {nodeFor(*fake, "gone", ConnectionStatus::offline), nodeFor(*other, "later", ConnectionStatus::offline)});
  fake->setHoldReplies(true);
  auto task = h.ws->poller().pollAllProjectors();
  ASSERT_TRUE(test::spinUntil([&] { return fake->heldCount() >= 1; }, 5000));
  h.ws->deleteNode("gone");
  fake->setHoldReplies(false);
  fake->releaseHeld();
  QCoro::waitFor(std::move(task));
  ASSERT_EQ(h.ws->state().size(), 1);
  EXPECT_EQ(h.byId("later")->connectionStatus, ConnectionStatus::connected);
  // Its log entry is still written.
  EXPECT_EQ(h.messages(), (QStringList{"Came online", "Came online"}));
}

TEST(PollWriteTest, ProjectorDeletedBeforeItsTurnIsSkipped) {
  auto first = startedFake(13);
  auto second = startedFake(14);
  WorkspaceHarness h;
  h.ws->setNodes({nodeFor(*first, "a"), nodeFor(*second, "b")});
  first->setHoldReplies(true);
  auto task = h.ws->poller().pollAllProjectors();
  ASSERT_TRUE(test::spinUntil([&] { return first->heldCount() >= 1; }, 5000));
  h.ws->deleteNode("b");
  first->setHoldReplies(false);
  first->releaseHeld();
  QCoro::waitFor(std::move(task));
  EXPECT_EQ(second->connectionCount(), 0);
}

TEST(PollWriteTest, ReleaseDuringAPassTouchesNothingAfterwards) {
  FakeProjector::Options o;
  o.address = QHostAddress(QStringLiteral("127.0.0.15"));
  o.fault = FakeProjector::Fault::silentAfterCommand;
  FakeProjector slow(o);
  ASSERT_TRUE(slow.start());
  auto fake = startedFake(16);
  int notified = 0;
  {
    WorkspaceHarness h;
    h.ws->setNodes({nodeFor(slow, "slow"), nodeFor(*fake, "p", ConnectionStatus::offline)});
    QObject::connect(h.ws, &WorkspaceNotifier::statusChanged, h.ws, [&] { ++notified; });
    h.ws->poller().pollAllProjectors();  // not awaited
    h.ws->addProjectors({ProjectorEntry{fake->ip(), fake->port(), "admin", "panasonic", ProbeResult::online}});
    ASSERT_TRUE(test::spinUntil([&] { return slow.connectionCount() >= 1; }, 5000));
    notified = 0;
    h.release();
    EXPECT_EQ(h.container.peek(workspaceProvider), nullptr);
  }
  // Let every exchange that was in flight end (the slow one times out).
  QTest::qWait(800);
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(slow.openConnections(), 0);
  EXPECT_EQ(fake->openConnections(), 0);
  EXPECT_EQ(fake->connectionCount(), fake->totalExchanges());  // no check of "p" started after release
}

// --- chains against projectors -------------------------------------------------------

TEST(PollChainNetTest, PassesOfOneChainNeverOverlap) {
  // Five records on one fake: its peak concurrency shows whether exchanges ever overlap.
  auto fake = startedFake(20);
  auto s = WorkspaceHarness::quietSettings();
  // With 1 ms between passes, a timer that did not wait for the pass to end would start the next
  // one on top of it.
  s.pollInterval = 1ms;
  WorkspaceHarness h(s);
  QList<ProjectorNode> nodes;
  for (int i = 0; i < 5; ++i) nodes.append(nodeFor(*fake, QString::number(i)));
  h.ws->setNodes(nodes);
  // Five records at 12 exchanges each are 60 a pass, so this waits for the work of three passes.
  ASSERT_TRUE(test::spinUntil([&] { return fake->totalExchanges() >= 3 * 60; }, 10000));
  h.release();
  EXPECT_TRUE(test::spinUntil([&] { return fake->openConnections() == 0; }, 2000));
  EXPECT_EQ(fake->peakConnections(), 1);
}

TEST(PollChainNetTest, RestartDuringAPassEndsTheOldChainAfterIt) {
  auto fake = startedFake(21);
  auto s = WorkspaceHarness::quietSettings();
  s.pollInterval = 5ms;
  WorkspaceHarness h(s);
  h.ws->setNodes({nodeFor(*fake, "a"), nodeFor(*fake, "b")});
  ASSERT_TRUE(test::spinUntil([&] { return fake->totalExchanges() >= 1; }, 5000));
  const int atRestart = fake->totalExchanges();
  h.ws->poller().startPolling(1h);
  // The pass in flight finishes (24 exchanges a pass); the old chain is not re-armed.
  QTest::qWait(300);
  const int afterPass = fake->totalExchanges();
  EXPECT_LE(afterPass, atRestart + 24);
  QTest::qWait(200);
  EXPECT_EQ(fake->totalExchanges(), afterPass);
}

TEST(PollChainNetTest, ClosingSkipsDuePassesWithoutStoppingTheTimer) {
  auto fake = startedFake(22);
  auto s = WorkspaceHarness::quietSettings();
  // About seven passes fall due in the 150 ms below (150 / 20), so a count of 0 means that they
  // were skipped, not that none was due.
  s.pollInterval = 20ms;
  WorkspaceHarness h(s);
  h.ws->setNodes({nodeFor(*fake, "a")});
  h.container.setAppClosing(true);
  QTest::qWait(150);
  EXPECT_EQ(fake->connectionCount(), 0);
  h.container.setAppClosing(false);
  // Twelve exchanges are one full pass over the one connected record, reached without a call to
  // _startPolling().
  EXPECT_TRUE(test::spinUntil([&] { return fake->totalExchanges() >= 12; }, 5000));
}

}  // namespace
}  // namespace halvex
