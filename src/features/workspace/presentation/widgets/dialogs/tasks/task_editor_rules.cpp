/*
 * Holds the task editor's decisions apart from its widgets, all of them around one EditorState. A
 * stored task is turned into editable choices, menu picks change them, validate() checks them and
 * buildTask() turns them back into a task. A command comes either from the menu or from the inline
 * fields, and useInlineCommand says which one counts. Menu commands are recognised by their
 * command string, not by their label.
 */
#include "features/workspace/presentation/widgets/dialogs/tasks/task_editor_rules.h"

#include "core/commands/projector_command.h"

#include <QTime>

#include <algorithm>

namespace halvex::task_editor {

QList<CommandGroup> allCommandGroups(const QList<CustomCommand>& customCommands) {
  using namespace commands;
  using I = InputSource;
  const auto entry = [](const char* caption, const ProjectorCommand& command) {
    return CommandEntry{QString::fromUtf8(caption), command.wireText()};
  };
  QList<CommandGroup> groups = {
      {QStringLiteral("电源"), {entry("开机", powerOn()), entry("待机", powerStandby())}},
      {QStringLiteral("快门"), {entry("快门打开", shutterOpen()), entry("快门关闭", shutterClose())}},
      {QStringLiteral("输入"),
       {entry("HDMI 1", selectInput(I::hdmi1)), entry("HDMI 2", selectInput(I::hdmi2)),
        entry("SDI 1", selectInput(I::sdi1)), entry("SDI 2", selectInput(I::sdi2)),
        entry("Digital Link", selectInput(I::digitalLink)), entry("DVI-D", selectInput(I::dviD)),
        entry("DisplayPort", selectInput(I::displayPort))}},
  };
  // Appended last, so a preset comes first in chooseMenuValue() when a custom command has the same
  // string.
  if (!customCommands.isEmpty()) {
    CommandGroup custom{QStringLiteral("Custom"), {}};
    for (const CustomCommand& c : customCommands) custom.entries.append({c.name, c.command});
    groups.append(custom);
  }
  return groups;
}

// Header values are the prefix plus the group name, which lets chooseMenuValue() tell them from
// commands. The last two lines are there even without custom commands, so an inline command can
// still be chosen.
QList<MenuItem> commandMenu(const QList<CommandGroup>& groups) {
  QList<MenuItem> items;
  for (const CommandGroup& g : groups) {
    items.append({QLatin1String(groupHeaderPrefix) + g.name, g.name.toUpper(), true});
    for (const CommandEntry& e : g.entries) items.append({e.command, e.label, false});
  }
  items.append({QLatin1String(customHeaderValue), QStringLiteral("CUSTOM"), true});
  items.append({QLatin1String(inlineValue), QStringLiteral("Custom Command..."), false});
  return items;
}

// Without a task the defaults of EditorState stand: daily at 08:00, with days 1 to 5 ready for a
// weekly schedule.
EditorState initialState(const std::optional<ScheduledTask>& task, const QList<CustomCommand>& customCommands) {
  EditorState s;
  if (!task) return s;
  s.target = task->target;
  s.targetGroupId = task->targetGroupId;
  s.scheduleType = task->scheduleType;
  if (task->oneTimeAt) s.oneTimeDate = task->oneTimeAt->date();
  if (task->timeOfDay) {
    // Each part falls back on its own: "07:30" gives 7 and 30, "xx:30" gives 8 and 30, and "7"
    // gives 7 and 0.
    const QStringList parts = task->timeOfDay->split(QLatin1Char(':'));
    bool ok = false;
    const int h = parts.value(0).toInt(&ok);
    s.hour = ok ? h : 8;
    // With no minute part the comma expression clears ok, which still holds the result for the
    // hour, so that the next line picks 0.
    const int m = parts.size() > 1 ? parts[1].toInt(&ok) : (ok = false, 0);
    s.minute = ok ? m : 0;
  } else if (task->oneTimeAt) {
    // A one-time task has its time inside the moment itself; buildTask() writes no timeOfDay for
    // it.
    s.hour = task->oneTimeAt->time().hour();
    s.minute = task->oneTimeAt->time().minute();
  }
  if (task->weekdays) s.weekdays = QSet<int>(task->weekdays->begin(), task->weekdays->end());
  bool known = false;
  for (const CommandGroup& g : allCommandGroups(customCommands))
    for (const CommandEntry& e : g.entries) known = known || e.command == task->command;
  if (known) {
    // Takes the label stored in the task, not the entry's, so a custom command renamed since keeps
    // its old label until it is chosen again.
    s.selectedCommand = CommandEntry{task->commandLabel, task->command};
  } else {
    // A command no longer on offer, such as a deleted custom one, stays editable as inline text
    // instead of being lost.
    s.useInlineCommand = true;
    s.inlineLabel = task->commandLabel;
    s.inlineCommand = task->command;
  }
  return s;
}

bool chooseMenuValue(EditorState& s, const QString& value, const QList<CommandGroup>& groups) {
  // Also catches customHeaderValue, which begins with the same prefix.
  if (value.startsWith(QLatin1String(groupHeaderPrefix))) return false;
  if (value == QLatin1String(inlineValue)) {
    s.useInlineCommand = true;
    // Only one source may be active, so each branch drops the other's choice.
    s.selectedCommand.reset();
    return true;
  }
  for (const CommandGroup& g : groups)
    for (const CommandEntry& e : g.entries)
      if (e.command == value) {
        s.selectedCommand = e;
        s.useInlineCommand = false;
        s.inlineLabel.clear();
        s.inlineCommand.clear();
        return true;
      }
  return false;
}

// Checks just the fields the current choices use: a missing date does not matter to a daily task,
// nor a missing group when all projectors are the target.
Errors validate(const EditorState& s) {
  Errors e;
  if (s.useInlineCommand) {
    e.inlineLabel = s.inlineLabel.trimmed().isEmpty();
    e.inlineCommand = s.inlineCommand.trimmed().isEmpty();
    // Looks at the untrimmed text, so a command ending in a line break is reported even though
    // buildTask() would trim it.
    e.inlineCommandControl = std::any_of(s.inlineCommand.begin(), s.inlineCommand.end(),
                                         [](QChar ch) { return ch.category() == QChar::Other_Control; });
  } else {
    e.command = !s.selectedCommand.has_value();
  }
  e.group = s.target == ScheduleTarget::group && !s.targetGroupId;
  e.date = s.scheduleType == ScheduleType::once && !s.oneTimeDate;
  e.weekday = s.scheduleType == ScheduleType::weekly && s.weekdays.isEmpty();
  return e;
}

// Pads both numbers, so 7 and 5 give "07:05", the form initialState() splits again.
QString fmtHM(int hour, int minute) {
  return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

// Month names are English whatever the locale. The date must be valid: an invalid one has month 0,
// which is outside the table.
QString fmtDate(const QDate& d) {
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return QStringLiteral("%1 %2, %3").arg(QLatin1String(months[d.month() - 1])).arg(d.day()).arg(d.year());
}

QString weekdayName(int n) {
  static const char* names[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
  return n >= 1 && n <= 7 ? QString::fromUtf8(names[n - 1]) : QString();
}

namespace {
// A QSet has no fixed order; without sorting, the same days could give differing names and stored
// lists.
QList<int> sortedDays(const QSet<int>& days) {
  QList<int> out(days.begin(), days.end());
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

// Joins command, target and schedule, for example "快门打开 - All Projectors - Daily 08:00". Works on
// unfinished choices too: a group not found reads "Group", and a one-time task without a date
// reads just "Once".
QString autoName(const EditorState& s, const QList<ProjectorGroup>& groups) {
  QString label = s.useInlineCommand ? s.inlineLabel.trimmed()
                  : s.selectedCommand ? s.selectedCommand->label
                                      : QStringLiteral("Command");
  QString target = QStringLiteral("All Projectors");
  if (s.target == ScheduleTarget::group) {
    target = QStringLiteral("Group");
    if (s.targetGroupId)
      for (const ProjectorGroup& g : groups)
        if (g.id == *s.targetGroupId) {
          target = g.name;
          break;
        }
  }
  const QString hm = fmtHM(s.hour, s.minute);
  QString schedule;
  switch (s.scheduleType) {
    case ScheduleType::once:
      schedule = s.oneTimeDate ? QStringLiteral("Once ") + fmtDate(*s.oneTimeDate) + QLatin1Char(' ') + hm
                               : QStringLiteral("Once");
      break;
    case ScheduleType::daily:
      schedule = QStringLiteral("Daily ") + hm;
      break;
    case ScheduleType::weekly: {
      if (s.weekdays.isEmpty()) {
        schedule = QStringLiteral("Weekly ") + hm;
      } else {
        QStringList names;
        // Days 5 and 1 at 18:30 become "周一, 周五 18:30".
        for (int d : sortedDays(s.weekdays)) names << weekdayName(d);
        schedule = names.join(QStringLiteral(", ")) + QLatin1Char(' ') + hm;
      }
      break;
    }
  }
  return label + QStringLiteral(" - ") + target + QStringLiteral(" - ") + schedule;
}

ScheduledTask buildTask(const EditorState& s, const std::optional<ScheduledTask>& edited,
                        const QList<ProjectorGroup>& groups, const QString& newId) {
  ScheduledTask t;
  t.id = edited ? edited->id : newId;
  t.name = autoName(s, groups);
  // Reads the optional unchecked, as the date is below; validate() has to have passed for both.
  t.command = s.useInlineCommand ? s.inlineCommand.trimmed() : s.selectedCommand->command;
  t.commandLabel = s.useInlineCommand ? s.inlineLabel.trimmed() : s.selectedCommand->label;
  t.target = s.target;
  // Drops a group id left over from before the target was switched back to all.
  t.targetGroupId = s.target == ScheduleTarget::group ? s.targetGroupId : std::nullopt;
  t.scheduleType = s.scheduleType;
  if (s.scheduleType == ScheduleType::once)
    t.oneTimeAt = localMoment(*s.oneTimeDate, QTime(s.hour, s.minute, 0));  // a skipped time: the minute after
  if (s.scheduleType != ScheduleType::once) t.timeOfDay = fmtHM(s.hour, s.minute);
  if (s.scheduleType == ScheduleType::weekly) t.weekdays = sortedDays(s.weekdays);
  // Saving a one-time task that has already run arms it again: it is enabled, and its last run is
  // left out below. In other cases an edited task keeps its enabled state.
  if (s.scheduleType == ScheduleType::once && edited && edited->lastRunAt)
    t.enabled = true;
  else
    t.enabled = edited ? edited->enabled : true;
  if (s.scheduleType != ScheduleType::once && edited) t.lastRunAt = edited->lastRunAt;
  return t;
}

}  // namespace halvex::task_editor
