#pragma once

#include "features/workspace/domain/custom_command.h"
#include "features/workspace/domain/projector_group.h"
#include "features/workspace/domain/scheduled_task.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace halvex::task_editor {

// A command the editor offers: what the task shows and what it sends. Two entries are the same
// when their command strings are.
struct CommandEntry {
  QString label;
  QString command;
  bool operator==(const CommandEntry& o) const { return command == o.command; }
};

struct CommandGroup {
  QString name;
  QList<CommandEntry> entries;
};

// The preset groups ("电源", "快门", "输入"), then "Custom" while there are custom commands.
QList<CommandGroup> allCommandGroups(const QList<CustomCommand>& customCommands);

inline constexpr const char* groupHeaderPrefix = "__grp_";
inline constexpr const char* customHeaderValue = "__grp_custom_header__";
inline constexpr const char* inlineValue = "__custom_inline__";

// One line of the command menu.
struct MenuItem {
  QString value;
  QString caption;
  bool header = false;  // disabled
};
QList<MenuItem> commandMenu(const QList<CommandGroup>& groups);

// The editor's choices.
struct EditorState {
  std::optional<CommandEntry> selectedCommand;
  bool useInlineCommand = false;
  QString inlineLabel, inlineCommand;
  ScheduleTarget target = ScheduleTarget::all;
  std::optional<QString> targetGroupId;
  ScheduleType scheduleType = ScheduleType::daily;
  std::optional<QDate> oneTimeDate;
  int hour = 8, minute = 0;
  QSet<int> weekdays{1, 2, 3, 4, 5};
};

// The choices of a new task, or those of `task` (command found among the presets and the
// current custom commands, else inline).
EditorState initialState(const std::optional<ScheduledTask>& task, const QList<CustomCommand>& customCommands);

// Choosing a menu value: headers do nothing; false then.
bool chooseMenuValue(EditorState& state, const QString& value, const QList<CommandGroup>& groups);

struct Errors {
  bool command = false, inlineLabel = false, inlineCommand = false, group = false, date = false, weekday = false;
  // An inline command holding control characters (CR, LF, ...) would put a second line on the wire.
  bool inlineCommandControl = false;
  bool any() const { return command || inlineLabel || inlineCommand || group || date || weekday || inlineCommandControl; }
  bool operator==(const Errors&) const = default;
};
Errors validate(const EditorState& state);

QString fmtHM(int hour, int minute);
QString fmtDate(const QDate& date);
QString weekdayName(int number);  // 1 = "周一" .. 7 = "周日"
QString autoName(const EditorState& state, const QList<ProjectorGroup>& groups);

// The task to save (call only when validate() found nothing). `newId` for a new task.
ScheduledTask buildTask(const EditorState& state, const std::optional<ScheduledTask>& edited,
                        const QList<ProjectorGroup>& groups, const QString& newId);

}  // namespace halvex::task_editor
