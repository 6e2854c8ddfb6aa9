#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace halvex {

enum class ScheduleTarget { all, group };
enum class ScheduleType { once, daily, weekly };

// Fields to replace in a copy. An outer optional holding std::nullopt clears an optional field.
// A new oneTimeAt or lastRunAt comes without microseconds beyond its millisecond (and a new
// oneTimeAt without oneTimeAtAsWritten).
struct ScheduledTaskChanges {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<QString> command;
  std::optional<QString> commandLabel;
  std::optional<ScheduleTarget> target;
  std::optional<std::optional<QString>> targetGroupId;
  std::optional<ScheduleType> scheduleType;
  std::optional<std::optional<QDateTime>> oneTimeAt;
  std::optional<std::optional<QString>> timeOfDay;
  std::optional<std::optional<QList<int>>> weekdays;
  std::optional<bool> enabled;
  std::optional<std::optional<QDateTime>> lastRunAt;
};

// One command sent on a schedule to all projectors or to one group. Saved only in project files.
struct ScheduledTask {
  QString id;
  QString name;
  QString command;       // sent as it stands
  QString commandLabel;  // caption at editing time, for display
  ScheduleTarget target = ScheduleTarget::all;
  std::optional<QString> targetGroupId;
  ScheduleType scheduleType = ScheduleType::daily;
  std::optional<QDateTime> oneTimeAt;  // local time
  // Microseconds beyond the millisecond of oneTimeAt (0 to 999; QDateTime stops at the
  // millisecond), kept so that a project file's moment is written back as it was read.
  int oneTimeAtMicroseconds = 0;
  // A project file's local time that this machine's clock skips (a daylight-saving gap):
  // oneTimeAt is then the first minute after the gap, and this text, as the file had it, is
  // what a save writes back.
  std::optional<QString> oneTimeAtAsWritten;
  std::optional<QString> timeOfDay;    // "HH:mm"
  std::optional<QList<int>> weekdays;  // 1 = Monday .. 7 = Sunday
  bool enabled = true;
  std::optional<QDateTime> lastRunAt;  // the minute check that last ran it
  int lastRunAtMicroseconds = 0;       // as oneTimeAtMicroseconds

  bool operator==(const ScheduledTask&) const = default;

  ScheduledTask copyWith(const ScheduledTaskChanges& c) const {
    ScheduledTask t = *this;
    if (c.id) t.id = *c.id;
    if (c.name) t.name = *c.name;
    if (c.command) t.command = *c.command;
    if (c.commandLabel) t.commandLabel = *c.commandLabel;
    if (c.target) t.target = *c.target;
    if (c.targetGroupId) t.targetGroupId = *c.targetGroupId;
    if (c.scheduleType) t.scheduleType = *c.scheduleType;
    if (c.oneTimeAt) {
      t.oneTimeAt = *c.oneTimeAt;
      t.oneTimeAtMicroseconds = 0;
      t.oneTimeAtAsWritten.reset();
    }
    if (c.timeOfDay) t.timeOfDay = *c.timeOfDay;
    if (c.weekdays) t.weekdays = *c.weekdays;
    if (c.enabled) t.enabled = *c.enabled;
    if (c.lastRunAt) {
      t.lastRunAt = *c.lastRunAt;
      t.lastRunAtMicroseconds = 0;
    }
    return t;
  }
};

// The moment at which a local date and time stands. One that the clock skips (a daylight-saving
// gap: 02:30 on the day clocks go from 02:00 to 03:00) gives the first whole minute after the
// gap (03:00), the first time that exists after it. Invalid only for an invalid date or time.
QDateTime localMoment(const QDate& date, const QTime& time);

// Hours and minutes of a "HH:mm" text: the first two ":"-separated parts as decimal integers,
// further parts ignored. None when either part is missing or not an integer.
std::optional<std::pair<int, int>> parseTimeOfDay(const QString& text);

// Whether `last` lies in the same local minute as `now` (false when there is no `last`).
bool ranThisMinute(const std::optional<QDateTime>& last, const QDateTime& now);

// Whether the task is due at the minute check `now` (its `enabled` flag is not looked at). A
// daily or weekly task whose time of day does not parse is never due.
bool isTaskDue(const ScheduledTask& task, const QDateTime& now);

}  // namespace halvex
