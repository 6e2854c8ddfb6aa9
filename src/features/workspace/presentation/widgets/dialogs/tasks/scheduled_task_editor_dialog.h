/*
 * Declares the task editor dialog, which holds the edited values in one state object and the
 * widgets as views of it. The constructor fills the state, the private rebuild() shows it, and
 * save() turns it into a task.
 */
#pragma once

#include "core/state/provider_container.h"
#include "features/workspace/domain/scheduled_task.h"
#include "ui/dialogs/dialog_frame.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/task_editor_rules.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace halvex {

class HeightReveal;
class HybridDateField;
class TimeField;

// "新建定时任务" / "编辑任务": which command, to which projectors, when. Saving adds the task to
// or replaces it in the scheduler's list.
class ScheduledTaskEditorDialog : public DialogFrame {
  Q_OBJECT
 public:
  ScheduledTaskEditorDialog(ProviderContainer& container, QWidget* from, std::optional<ScheduledTask> task);

  const task_editor::EditorState& editorState() const { return _state; }
  const task_editor::Errors& errors() const { return _errors; }
  // The id of a new task (tests fix it).
  void setNewId(std::function<QString()> newId) { _newId = std::move(newId); }
  HybridDateField* dateField() const { return _dateField; }

  void save();
  void chooseCommand(const QString& value);

  static constexpr int kWidth = 520;
  static constexpr double kMaxHeightShare = 0.88;  // of the main window's height

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Called at construction and whenever the host window is resized.
  void limitHeight();
  void rebuild();
  void setMessage(QLabel* label, bool show);

  // Held by reference, so the container must outlive the dialog.
  ProviderContainer& _container;
  // Empty for a new task; otherwise the task as it was when the dialog opened, which save()
  // updates.
  std::optional<ScheduledTask> _task;
  task_editor::EditorState _state;
  task_editor::Errors _errors;
  QList<task_editor::CommandGroup> _groups;
  std::function<QString()> _newId;

  QComboBox* _command;
  QLabel* _commandError;
  QWidget* _inlineRows;
  QLineEdit* _inlineLabel;
  QLabel* _inlineLabelError;
  QLineEdit* _inlineCommand;
  QLabel* _inlineCommandError;
  QPushButton* _allPill;
  QPushButton* _groupPill;
  QWidget* _groupRow;
  QComboBox* _groupMenu;
  QLabel* _groupError;
  // In the order once, daily, weekly, which rebuild() relies on.
  QPushButton* _scheduleButtons[3];
  TimeField* _hour;
  TimeField* _minute;
  QWidget* _dateRow;
  HybridDateField* _dateField;
  QWidget* _weekRow;
  QPushButton* _dayButtons[7];
  QLabel* _weekdayError;
  // Null until the end of the constructor, just before the first rebuild().
  HeightReveal* _inlineReveal = nullptr;
  HeightReveal* _groupReveal = nullptr;
  // Becomes null by itself if the main window is destroyed first.
  QPointer<QWidget> _host;
  // True while rebuild() runs, to ignore nested calls.
  bool _rebuilding = false;
};

}  // namespace halvex
