/*
 * Decides at a given moment whether a scheduled task is due, and finds where a local date and time
 * falls on the clock. Daily and weekly tasks share one comparison with the local time, which uses
 * lastRunAt to stop a second run in the same minute. Nothing here records a run, so the caller has
 * to store lastRunAt.
 */
#include "features/workspace/domain/scheduled_task.h"

namespace halvex {

std::optional<std::pair<int, int>> parseTimeOfDay(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() < 2) return std::nullopt;
  bool okHours = false;
  bool okMinutes = false;
  const int hours = parts[0].toInt(&okHours, 10);
  const int minutes = parts[1].toInt(&okMinutes, 10);
  // Ranges are not checked: "25:00" gives 25 and 0, which no clock time equals.
  if (!okHours || !okMinutes) return std::nullopt;
  return std::pair{hours, minutes};
}

QDateTime localMoment(const QDate& date, const QTime& time) {
  const QDateTime at(date, time);
  if (at.isValid() || !date.isValid() || !time.isValid()) return at;
  // Steps through the wall clock (kept in UTC, which has no gaps) a minute at a time; gaps are
  // an hour or less, the longest ever a day (a time zone moving across the date line).
  QDateTime wall(date, QTime(time.hour(), time.minute()), Qt::UTC);
  // The seconds were dropped above so that the steps land on whole minutes: 02:30:45 reaches 03:00
  // in 30 steps, not 03:00:45.
  for (int minute = 0; minute < 2 * 24 * 60; ++minute) {
    wall = wall.addSecs(60);
    const QDateTime local(wall.date(), wall.time());
    if (local.isValid()) return local;
  }
  return at;
}

bool ranThisMinute(const std::optional<QDateTime>& last, const QDateTime& now) {
  if (!last) return false;
  const QDateTime l = last->toLocalTime();
  const QDateTime n = now.toLocalTime();
  return l.date() == n.date() && l.time().hour() == n.time().hour() && l.time().minute() == n.time().minute();
}

namespace {
bool dueAtTimeOfDay(const ScheduledTask& task, const QDateTime& now) {
  if (!task.timeOfDay) return false;
  const auto hm = parseTimeOfDay(*task.timeOfDay);
  if (!hm) return false;
  const QTime t = now.toLocalTime().time();
  // This is an equality, so a minute that passes without a check is not caught up later that day.
  return t.hour() == hm->first && t.minute() == hm->second && !ranThisMinute(task.lastRunAt, now);
}
}  // namespace

bool isTaskDue(const ScheduledTask& task, const QDateTime& now) {
  switch (task.scheduleType) {
    case ScheduleType::once:
      // Stays due until lastRunAt is set, so a late check still runs it.
      return task.oneTimeAt && !task.lastRunAt && now > *task.oneTimeAt;
    case ScheduleType::daily:
      return dueAtTimeOfDay(task, now);
    case ScheduleType::weekly:
      if (!task.timeOfDay || !task.weekdays || task.weekdays->isEmpty()) return false;
      if (!task.weekdays->contains(now.toLocalTime().date().dayOfWeek())) return false;
      return dueAtTimeOfDay(task, now);
  }
  return false;
}

}  // namespace halvex
