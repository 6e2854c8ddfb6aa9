#pragma once

#include "core/platform/password_protection.h"
#include "core/platform/project_file_dialogs.h"
#include "core/state/provider_container.h"
#include "features/workspace/domain/project_state.h"
#include "features/workspace/domain/scheduled_task.h"
#include "features/workspace/presentation/providers/project_sources.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace halvex {

class ScheduledTasksNotifier;

struct ProjectStateSettings {
  // None: no dialog can be shown, as if cancelled (the application installs QtProjectFileDialogs).
  std::shared_ptr<ProjectFileDialogs> dialogs;
  std::shared_ptr<PasswordProtection> protection = systemPasswordProtection();
  // None: the workspace and computer list holders of the container.
  std::shared_ptr<ProjectWorkspace> workspace;
  std::shared_ptr<ProjectComputers> computers;
  // None: "recent.json" in the per-user folder.
  std::optional<QString> recentFilePath;
};

// The open project: creates, opens and saves project files, tracks unsaved changes of the
// projectors and scheduled tasks, and keeps the recent projects.
class ProjectStateNotifier : public StateHolder {
  Q_OBJECT
 public:
  explicit ProjectStateNotifier(ProviderContainer& c, ProjectStateSettings settings = {});

  const ProjectState& state() const { return _state; }

  void newProject();
  // False when the dialog was cancelled; true once an open was tried, also a failed one.
  QCoro::Task<bool> pickAndOpenProject();
  QCoro::Task<> openProject(QString path);
  // True when written.
  QCoro::Task<bool> saveProject();
  QCoro::Task<bool> saveProjectAs();
  void clearRecentProjects();

  // The part of a path after its last "/" or "\".
  static QString fileName(const QString& path);

  // Whether a change between two lists counts as an unsaved change.
  static bool configurableStateChanged(const QList<ProjectorNode>& previous, const QList<ProjectorNode>& next);
  static bool taskConfigChanged(const QList<ScheduledTask>& previous, const QList<ScheduledTask>& next);

 private:
  void setState(ProjectState s);
  bool _writeToFile(const QString& path);
  // Writes the recent file when its content changes.
  void _saveRecentProjects(const QStringList& list);
  void logOpenFailure(const QString& description);
  // One warning per opened projector whose stored password could not be unprotected.
  void logUnreadablePasswords(const QList<ProjectorNode>& nodes);
  void nodesChanged();
  void tasksChanged();

  ProjectStateSettings _settings;
  ProjectState _state;
  ScheduledTasksNotifier* _tasks;
  QList<ProjectorNode> _lastNodes;
  QList<ScheduledTask> _lastTasks;
  bool _suppressDirtyTracking = false;
  QString _recentFilePath;
  // What the recent file was last written with; none until the first write.
  std::optional<QStringList> _writtenRecent;
  // Counts opens and new projects; an open applies only when nothing came after it.
  quint64 _openGeneration = 0;
};

inline const Provider<ProjectStateNotifier> projectStateProvider{"projectState", false};

}  // namespace halvex
