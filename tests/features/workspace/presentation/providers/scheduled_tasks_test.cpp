/*
 * Drives the scheduled task notifier with a fake clock and a recording sender, so that due times,
 * tick timing and overlapping checks can be tested without real commands. Tasks enter through the
 * notifier's list operations, and a check, started either by the timer or directly by the test,
 * passes the due ones to the sender. Results are then read from three places: the recorded sends,
 * the task list and the event log. The clock has to be set before the notifier is first read,
 * because the first tick interval is computed from it at that point.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroSignal>
#include <QTest>

#include "features/workspace/presentation/providers/event_log_provider.h"
#include "features/workspace/presentation/providers/scheduled_tasks_provider.h"
#include "support/fake_clock.h"

namespace halvex {
namespace {

// Holds a send open until the test releases it.
class Gate : public QObject {
  Q_OBJECT
 Q_SIGNALS:
  void opened();
};

struct Send {
  QString groupId;  // "" = all
  QString command;
};

// Records each command in place of sending it. Both entry points go through record(), so the order
// of sends is the order in which the scheduler issued them, whatever their target.
class FakeSender : public ScheduledCommandSender {
 public:
  QCoro::Task<> sendCommandToAll(QString command) override { return record({QString(), command}); }
  QCoro::Task<> sendCommandToGroup(QString groupId, QString command) override { return record({groupId, command}); }

  std::vector<Send> sends;
  std::function<void(const Send&)> onSend;  // runs while the send is open
  Gate* gate = nullptr;                     // when set, every send waits for it

 private:
  // The send is stored before the callback and the wait, so a test can see it while it is still
  // open. Without a gate the coroutine finishes at once. The gate pointer is read only here, so
  // clearing it later affects new sends, while those already waiting still need the signal.
  QCoro::Task<> record(Send s) {
    sends.push_back(s);
    if (onSend) onSend(s);
    if (gate) co_await qCoro(gate, &Gate::opened);
  }
};

// Builds a task that is due at the fixture's start time of 09:00: a one-time task is set for
// 08:00, already an hour past, and the other types for 09:00. Tests change single fields with
// copyWith.
ScheduledTask task(const char* id, ScheduleType type) {
  ScheduledTask t;
  t.id = QString::fromLatin1(id);
  t.name = QStringLiteral("Task ") + t.id;
  t.command = QStringLiteral("PON");
  t.commandLabel = QStringLiteral("Power On");
  t.scheduleType = type;
  if (type == ScheduleType::once) t.oneTimeAt = QDateTime(QDate(2026, 1, 5), QTime(8, 0));
  if (type != ScheduleType::once) t.timeOfDay = QStringLiteral("09:00");
  return t;
}

class SchedulerTest : public ::testing::Test {
 protected:
  SchedulerTest() {
    container.overrideWith(scheduledTasksProvider, [this](ProviderContainer& c) {
      return new ScheduledTasksNotifier(c, {.clock = clock, .sender = sender});
    });
  }
  ScheduledTasksNotifier& tasks() { return container.read(scheduledTasksProvider); }
  // Prepending reverses the log's own order, so the returned list has the oldest message first and
  // can be compared with the order in which tasks ran.
  QStringList logMessages() {
    QStringList out;
    for (const auto& e : container.read(eventLogProvider).state()) out.prepend(e.message());
    return out;
  }
  const ScheduledTask& byId(const char* id) {
    for (const auto& t : tasks().state())
      if (t.id == QLatin1String(id)) return t;
    // Throwing makes a wrong id fail the test instead of letting it compare against a default
    // task.
    throw std::runtime_error("no such task");
  }

  std::shared_ptr<test::FakeClock> clock =
      std::make_shared<test::FakeClock>(QDateTime(QDate(2026, 1, 5), QTime(9, 0, 0, 250)));
  std::shared_ptr<FakeSender> sender = std::make_shared<FakeSender>();
  // Declared last so that it is destroyed first, while the clock and sender used by its notifier
  // still exist.
  ProviderContainer container;
};

TEST(SchedulerTimingTest, NextWholeMinute) {
  struct Case {
    QTime now;
    int ms;
  } cases[] = {{QTime(9, 0, 0, 0), 60'000},
               {QTime(9, 0, 20, 250), 39'750},
               {QTime(9, 0, 59, 999), 1},
               {QTime(23, 59, 30), 30'000}};
  // The result is what remains of the current minute: at 20.250 s it is 60,000 - 20,250 = 39,750
  // ms. Exactly on the minute it is a full 60,000 and not 0, so a tick does not fire again
  // immediately. The last case crosses midnight.
  for (const auto& c : cases)
    EXPECT_EQ(ScheduledTasksNotifier::msUntilNextMinute(QDateTime(QDate(2026, 1, 5), c.now)), c.ms)
        << c.now.toString().toStdString();
}

TEST_F(SchedulerTest, TickAtTheWholeMinuteRunsDueTasksAndRearms) {
  clock->set(QDateTime(QDate(2026, 1, 5), QTime(9, 0, 59, 950)));
  container.setAppClosing(true);  // the scheduler runs on while the close question is open
  auto& t = tasks();
  ASSERT_TRUE(t.tickArmed());
  EXPECT_EQ(t.tickIntervalMs(), 50);
  t.add(task("a", ScheduleType::daily).copyWith({.timeOfDay = QStringLiteral("09:01")}));
  // The fake clock moves before the event loop runs again, so the timer, armed for 50 real
  // milliseconds, fires when the clock already reads 09:01.
  clock->set(QDateTime(QDate(2026, 1, 5), QTime(9, 1, 0, 5)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sender->sends.empty(); }, 2000));
  EXPECT_EQ(sender->sends[0].command, QStringLiteral("PON"));
  EXPECT_TRUE(t.tickArmed());
  // Rearming counts from the clock's present reading, 5 ms into the minute: 60,000 - 5 = 59,995.
  // Lateness of one tick therefore does not carry over to the next.
  EXPECT_EQ(t.tickIntervalMs(), 59'995);
  // Waited for separately, so the test does not depend on whether the message is logged before or
  // after the send.
  ASSERT_TRUE(QTest::qWaitFor([&] { return logMessages().size() == 1; }, 1000));
  EXPECT_EQ(logMessages()[0], QStringLiteral("[Scheduler] \"Task a\""));
}

TEST_F(SchedulerTest, TickBeforeTheWallClockReachesTheMinuteWaitsForIt) {
  // The wall clock stands at 09:00:59.950 while the timer fires: that is still minute 09:00,
  // whose check has been; a task for 09:00 added since must wait for tomorrow.
  clock->set(QDateTime(QDate(2026, 1, 5), QTime(9, 0, 59, 950)));
  auto& t = tasks();
  t.add(task("nine", ScheduleType::daily));
  // 200 ms of real time exceeds the 50 ms interval, so the timer has had time to fire while the
  // fake clock stands still.
  QTest::qWait(200);
  EXPECT_TRUE(sender->sends.empty());
  EXPECT_TRUE(t.tickArmed());

  t.add(task("next", ScheduleType::daily)
            .copyWith({.command = QStringLiteral("POF"), .timeOfDay = QStringLiteral("09:01")}));
  clock->set(QDateTime(QDate(2026, 1, 5), QTime(9, 1, 0, 0)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sender->sends.empty(); }, 2000));
  // A single send proves that "nine" stays quiet at 09:01 too: a daily task is due only in its own
  // minute and is not caught up later.
  ASSERT_EQ(sender->sends.size(), 1u);
  EXPECT_EQ(sender->sends[0].command, QStringLiteral("POF"));
}

TEST_F(SchedulerTest, TickAfterTheClockWasSetBackChecksTheTimeItReads) {
  clock->set(QDateTime(QDate(2026, 1, 5), QTime(9, 0, 59, 950)));
  auto& t = tasks();
  t.add(task("eight", ScheduleType::daily).copyWith({.timeOfDay = QStringLiteral("08:00")}));
  // The clock jumps back an hour before the tick fires. The tick must check 08:00, the minute it
  // now reads, although that is earlier than the one last seen.
  clock->set(QDateTime(QDate(2026, 1, 5), QTime(8, 0, 0, 0)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sender->sends.empty(); }, 2000));
  EXPECT_EQ(byId("eight").lastRunAt, clock->now());
}

TEST_F(SchedulerTest, CheckRunsEveryDueTaskInOrderPastAMalformedOne) {
  auto& t = tasks();
  t.add(task("bad", ScheduleType::daily).copyWith({.timeOfDay = QStringLiteral("nine")}));
  t.add(task("all", ScheduleType::daily).copyWith({.command = QStringLiteral("POF")}));
  t.add(task("group", ScheduleType::daily)
            .copyWith({.command = QStringLiteral("OSH:1"),
                       .target = ScheduleTarget::group,
                       .targetGroupId = QStringLiteral("g1")}));
  // A group target without a group id has nowhere to send. It still counts as run: it is logged
  // and gets its lastRunAt, but adds nothing to the sends.
  t.add(task("nogroup", ScheduleType::daily).copyWith({.target = ScheduleTarget::group}));
  t.add(task("off", ScheduleType::daily).copyWith({.enabled = false}));
  t.add(task("later", ScheduleType::daily).copyWith({.timeOfDay = QStringLiteral("09:01")}));
  QCoro::waitFor(t.checkAndExecuteTasks());

  // Three tasks run but only two send. The malformed time of "bad", first in the list, must not
  // stop the tasks after it.
  ASSERT_EQ(sender->sends.size(), 2u);
  EXPECT_EQ(sender->sends[0].groupId, QString());
  EXPECT_EQ(sender->sends[0].command, QStringLiteral("POF"));
  EXPECT_EQ(sender->sends[1].groupId, QStringLiteral("g1"));
  EXPECT_EQ(sender->sends[1].command, QStringLiteral("OSH:1"));
  EXPECT_EQ(logMessages(),
            (QStringList{QStringLiteral("[Scheduler] \"Task all\""), QStringLiteral("[Scheduler] \"Task group\""),
                         QStringLiteral("[Scheduler] \"Task nogroup\"")}));
  const QDateTime now = clock->now();
  for (const char* id : {"all", "group", "nogroup"}) {
    EXPECT_EQ(byId(id).lastRunAt, now) << id;
    EXPECT_TRUE(byId(id).enabled) << id;
  }
  for (const char* id : {"bad", "off", "later"}) EXPECT_FALSE(byId(id).lastRunAt.has_value()) << id;

  // A second check within the same minute (the clock set back a little) runs nothing again.
  clock->set(now.addSecs(-1));
  QCoro::waitFor(t.checkAndExecuteTasks());
  EXPECT_EQ(sender->sends.size(), 2u);
}

TEST_F(SchedulerTest, OnceTaskIsMarkedRunAndDisabledBeforeItsCommandGoesOut) {
  auto& t = tasks();
  t.add(task("once", ScheduleType::once));
  std::optional<ScheduledTask> seenDuringSend;
  // Takes a copy of the task in the middle of the send, the only moment that shows whether it was
  // marked before the command went out.
  sender->onSend = [&](const Send&) { seenDuringSend = byId("once"); };
  QCoro::waitFor(t.checkAndExecuteTasks());
  ASSERT_TRUE(seenDuringSend);
  EXPECT_FALSE(seenDuringSend->enabled);
  EXPECT_EQ(seenDuringSend->lastRunAt, clock->now());

  // Enabling it again does not make it due: it has run.
  t.toggleEnabled(QStringLiteral("once"));
  EXPECT_TRUE(byId("once").enabled);
  // A minute later the task's 08:00 is still in the past and it is enabled, so only its recorded
  // run keeps it from being sent again.
  clock->advanceMs(60'000);
  QCoro::waitFor(t.checkAndExecuteTasks());
  EXPECT_EQ(sender->sends.size(), 1u);
}

TEST_F(SchedulerTest, OverlappingChecksRunAOnceTaskOnce) {
  auto& t = tasks();
  t.add(task("slow", ScheduleType::daily));
  t.add(task("once", ScheduleType::once));
  Gate gate;
  sender->gate = &gate;
  auto first = t.checkAndExecuteTasks();  // held open in the send of "slow"
  ASSERT_EQ(sender->sends.size(), 1u);
  // At 09:01 "slow" is no longer due, while "once", set for 08:00 and not yet run, still is. The
  // second check therefore sends just that one.
  clock->advanceMs(60'000);
  auto second = t.checkAndExecuteTasks();  // runs "once" while the first check still waits
  ASSERT_EQ(sender->sends.size(), 2u);
  // Cleared before the signal so that any further send would complete at once instead of waiting
  // for a signal that never comes. The one emit releases both open sends.
  sender->gate = nullptr;
  Q_EMIT gate.opened();
  QCoro::waitFor(first);
  QCoro::waitFor(second);
  int onceSends = 0;
  for (const auto& s : sender->sends) onceSends += s.command == QStringLiteral("PON") ? 1 : 0;
  // After its wait the first check goes on to "once", which the second has run meanwhile. It has
  // to look at the current task and not at what was due when it began, or a third send would
  // appear.
  EXPECT_EQ(sender->sends.size(), 2u);
  EXPECT_EQ(onceSends, 2);  // "slow" once, "once" once
  EXPECT_FALSE(byId("once").enabled);
}

TEST_F(SchedulerTest, DisabledWhileSendingStaysDisabled) {
  auto& t = tasks();
  t.add(task("d", ScheduleType::daily));
  // Toggles the task while its send is open. Finishing the run must not write back an older copy,
  // which would enable it again.
  sender->onSend = [&](const Send&) { t.toggleEnabled(QStringLiteral("d")); };
  QCoro::waitFor(t.checkAndExecuteTasks());
  EXPECT_FALSE(byId("d").enabled);
  EXPECT_EQ(byId("d").lastRunAt, clock->now());
}

TEST_F(SchedulerTest, ListOperations) {
  auto& t = tasks();
  t.add(task("a", ScheduleType::daily));
  t.add(task("b", ScheduleType::weekly));
  const ScheduledTask before = byId("a").copyWith({.lastRunAt = clock->now()});
  t.update(before);
  t.toggleEnabled(QStringLiteral("a"));
  EXPECT_FALSE(byId("a").enabled);
  t.toggleEnabled(QStringLiteral("a"));
  // Two toggles must give back an equal task, including the lastRunAt set through update, so
  // toggling touches nothing but the enabled flag.
  EXPECT_EQ(byId("a"), before);
  t.remove(QStringLiteral("a"));
  ASSERT_EQ(t.state().size(), 1);
  EXPECT_EQ(t.state()[0].id, QStringLiteral("b"));
}

}  // namespace
}  // namespace halvex

#include "scheduled_tasks_test.moc"
