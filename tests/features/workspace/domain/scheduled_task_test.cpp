/*
 * Pins the rules that decide whether a scheduled task fires at a given moment, and the parsing of
 * its time text. The builder functions fill in the fields their schedule type needs, and the due
 * table pairs the tasks with fixed clock values, so results do not depend on when the tests run.
 * The last test covers setting and clearing optional fields through copyWith.
 */
#include "features/workspace/domain/scheduled_task.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

// 2026-01-05 is a Monday.
QDateTime at(int day, int h, int m, int s = 0) { return QDateTime(QDate(2026, 1, day), QTime(h, m, s)); }

ScheduledTask daily(const char* time) {
  ScheduledTask t;
  t.id = QStringLiteral("t");
  t.scheduleType = ScheduleType::daily;
  t.timeOfDay = QString::fromLatin1(time);
  return t;
}

// Days count from 1 for Monday to 7 for Sunday, so 9 January 2026 matches 5 and the 11th matches
// 7. A missing list and an empty one are separate inputs, yet neither makes a task due.
ScheduledTask weekly(const char* time, std::optional<QList<int>> days) {
  ScheduledTask t = daily(time);
  t.scheduleType = ScheduleType::weekly;
  t.weekdays = std::move(days);
  return t;
}

ScheduledTask once(std::optional<QDateTime> moment, std::optional<QDateTime> lastRun = std::nullopt) {
  ScheduledTask t;
  t.id = QStringLiteral("t");
  t.scheduleType = ScheduleType::once;
  t.oneTimeAt = std::move(moment);
  t.lastRunAt = std::move(lastRun);
  return t;
}

TEST(ScheduleRulesTest, ParseTimeOfDay) {
  // Leading zeros are optional and seconds are dropped: 18:30:59 gives 18 and 30. Without a colon,
  // or with an hour or minute that is not a number, there is no result.
  struct Case {
    const char* text;
    std::optional<std::pair<int, int>> expected;
  } cases[] = {
      {"07:05", std::pair{7, 5}},   {"7:5", std::pair{7, 5}},      {"18:30:59", std::pair{18, 30}},
      {"0705", std::nullopt},       {"ab:05", std::nullopt},       {"07:", std::nullopt},
      {"", std::nullopt},           {"07:x5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseTimeOfDay(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(ScheduleRulesTest, DueTable) {
  // A one-time task is due strictly after its moment, provided it has no last run. The repeating
  // types match the whole minute, so 09:00 still fires at 09:00:30. A last run in that same minute
  // blocks a second firing, even at 09:00:05 after a run stamped 09:00:10; a run at 09:00 the day
  // before does not.
  struct Case {
    const char* what;
    ScheduledTask task;
    QDateTime now;
    bool due;
  } cases[] = {
      {"once in the past, never run", once(at(4, 12, 0)), at(5, 9, 0), true},
      {"once exactly now is not yet later", once(at(5, 9, 0)), at(5, 9, 0), false},
      {"once in the future", once(at(5, 9, 1)), at(5, 9, 0), false},
      {"once already run", once(at(4, 12, 0), at(4, 12, 1)), at(5, 9, 0), false},
      {"once without a moment", once(std::nullopt), at(5, 9, 0), false},
      {"daily at its minute", daily("09:00"), at(5, 9, 0, 30), true},
      {"daily at another minute", daily("09:01"), at(5, 9, 0), false},
      {"daily without a time", daily("09:00").copyWith({.timeOfDay = std::optional<QString>{}}), at(5, 9, 0),
       false},
      {"daily already run this minute", daily("09:00").copyWith({.lastRunAt = at(5, 9, 0, 10)}), at(5, 9, 0, 5),
       false},
      {"daily run yesterday", daily("09:00").copyWith({.lastRunAt = at(4, 9, 0)}), at(5, 9, 0), true},
      {"daily with a malformed time", daily("9h00"), at(5, 9, 0), false},
      {"weekly on a listed Monday", weekly("18:00", QList<int>{1, 5}), at(5, 18, 0), true},
      {"weekly on a listed Friday", weekly("18:00", QList<int>{1, 5}), at(9, 18, 0), true},
      {"weekly on an unlisted Tuesday", weekly("18:00", QList<int>{1, 5}), at(6, 18, 0), false},
      {"weekly on Sunday as 7", weekly("18:00", QList<int>{7}), at(11, 18, 0), true},
      {"weekly with no days", weekly("18:00", QList<int>{}), at(5, 18, 0), false},
      {"weekly without a day list", weekly("18:00", std::nullopt), at(5, 18, 0), false},
      {"weekly at another minute", weekly("18:00", QList<int>{1}), at(5, 18, 1), false},
  };
  for (const auto& c : cases) EXPECT_EQ(isTaskDue(c.task, c.now), c.due) << c.what;
}

TEST(ScheduledTaskTest, CopyWithSetsAndClears) {
  const ScheduledTask t = daily("07:05").copyWith({.targetGroupId = QStringLiteral("g"), .weekdays = QList<int>{1}});
  EXPECT_EQ(t.targetGroupId, QStringLiteral("g"));
  // Clearing the group must leave the weekday list alone, since the change does not name that
  // field.
  const ScheduledTask cleared = t.copyWith({.targetGroupId = std::optional<QString>{}});
  EXPECT_FALSE(cleared.targetGroupId.has_value());
  EXPECT_EQ(cleared.weekdays, (QList<int>{1}));
  EXPECT_NE(t, cleared);
  EXPECT_EQ(cleared, cleared.copyWith({}));
}

}  // namespace
}  // namespace halvex
