#include "features/workspace/presentation/providers/project_state_provider.h"

#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include "core/platform/file_io.h"
#include "core/platform/user_folder.h"
#include "features/workspace/domain/project_file.h"
#include "features/workspace/presentation/providers/event_log_provider.h"
#include "features/workspace/presentation/providers/recent_projects.h"
#include "features/workspace/presentation/providers/scheduled_tasks_provider.h"

namespace halvex {

namespace {

// Compares two lists by id, whatever their order. With equal sizes and unique ids, finding each
// new id among the old ones also proves that nothing was removed: [a, b] to [b, a] is no change,
// [a, b] to [a, c] is one because c is not found.
template <class T, class Same>
bool changedById(const QList<T>& previous, const QList<T>& next, Same same) {
  if (previous.size() != next.size()) return true;
  QHash<QString, const T*> byId;
  byId.reserve(previous.size());
  // The map points into the caller's list, which stays untouched during the call, so no elements
  // are copied.
  for (const T& p : previous) byId.insert(p.id, &p);
  for (const T& n : next) {
    const T* p = byId.value(n.id, nullptr);
    if (!p || !same(*p, n)) return true;
  }
  return false;
}

}  // namespace

ProjectStateNotifier::ProjectStateNotifier(ProviderContainer& c, ProjectStateSettings settings)
    : StateHolder(c), _settings(std::move(settings)) {
  _recentFilePath = _settings.recentFilePath.value_or(userFilePath(QStringLiteral("recent.json")));
  // Parts the caller did not supply get the application's own implementations. Passing this as
  // owner keeps the holders behind them alive as long as this one.
  if (!_settings.protection) _settings.protection = systemPasswordProtection();
  if (!_settings.workspace) _settings.workspace = defaultProjectWorkspace(c, this);
  if (!_settings.computers) _settings.computers = defaultProjectComputers(c, this);

  _state.recentProjects = loadRecentProjects(_recentFilePath);

  // The starting lists are taken before connecting. Otherwise the first signal would be compared
  // with an empty list and mark an untouched project as changed.
  _lastNodes = _settings.workspace->nodes();
  connect(_settings.workspace.get(), &ProjectWorkspace::nodesChanged, this, &ProjectStateNotifier::nodesChanged);
  _tasks = &c.watch(scheduledTasksProvider, this);
  _lastTasks = _tasks->state();
  connect(_tasks, &StateHolder::stateChanged, this, &ProjectStateNotifier::tasksChanged);
}

void ProjectStateNotifier::setState(ProjectState s) {
  _state = std::move(s);
  Q_EMIT stateChanged();
}

QString ProjectStateNotifier::fileName(const QString& path) {
  // Accepts both separators. In "shows/a.tovan" the cut is at 5 and mid(6) gives "a.tovan";
  // without a separator both searches give -1 and the whole text is returned.
  const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.mid(cut + 1);
}

bool ProjectStateNotifier::configurableStateChanged(const QList<ProjectorNode>& previous,
                                                    const QList<ProjectorNode>& next) {
  // A field not compared here can change without marking the project, so a new field that users
  // edit and the file stores has to be added.
  return changedById(previous, next, [](const ProjectorNode& a, const ProjectorNode& b) {
    // Exact numbers; NaN never equals itself, so it counts as a change.
    return a.name == b.name && a.ipAddress == b.ipAddress && a.port == b.port && a.login == b.login &&
           a.password == b.password && a.keptProtectedPassword == b.keptProtectedPassword && a.x == b.x && a.y == b.y &&
           a.groupId == b.groupId;
  });
}

bool ProjectStateNotifier::taskConfigChanged(const QList<ScheduledTask>& previous, const QList<ScheduledTask>& next) {
  return changedById(previous, next, [](const ScheduledTask& a, const ScheduledTask& b) {
    return a.name == b.name && a.command == b.command && a.commandLabel == b.commandLabel && a.target == b.target &&
           a.targetGroupId == b.targetGroupId && a.scheduleType == b.scheduleType && a.oneTimeAt == b.oneTimeAt &&
           a.oneTimeAtMicroseconds == b.oneTimeAtMicroseconds && a.oneTimeAtAsWritten == b.oneTimeAtAsWritten &&
           a.timeOfDay == b.timeOfDay && a.weekdays == b.weekdays && a.enabled == b.enabled;
  });
}

void ProjectStateNotifier::nodesChanged() {
  QList<ProjectorNode> next = _settings.workspace->nodes();
  const bool changed = !_suppressDirtyTracking && configurableStateChanged(_lastNodes, next);
  // Moves on even while tracking is suppressed, so the next signal is compared with the newly
  // loaded projectors and not with those of the previous project.
  _lastNodes = std::move(next);
  // An already dirty project is not published again; just new, open and save clear the flag.
  if (changed && !_state.isDirty) setState(_state.copyWith({.isDirty = true}));
}

void ProjectStateNotifier::tasksChanged() {
  QList<ScheduledTask> next = _tasks->state();
  const bool changed = !_suppressDirtyTracking && taskConfigChanged(_lastTasks, next);
  _lastTasks = std::move(next);
  if (changed && !_state.isDirty) setState(_state.copyWith({.isDirty = true}));
}

void ProjectStateNotifier::newProject() {
  ++_openGeneration;  // an open still reading its file no longer applies
  _suppressDirtyTracking = true;
  _settings.workspace->replace({}, {});
  _tasks->setTasks({});
  _suppressDirtyTracking = false;
  setState(_state.copyWith({.isDirty = false, .clearCurrentFilePath = true}));
}

// True means that a path was chosen and handed to openProject, not that it opened: a failure there
// shows up in the event log or the recent list. Without dialogs, or when cancelled, the result is
// false.
QCoro::Task<bool> ProjectStateNotifier::pickAndOpenProject() {
  if (!_settings.dialogs) co_return false;
  // This holder can be destroyed while the dialog is open. The guarded pointer and the local copy
  // of dialogs live in the coroutine frame, and members are used again only after the check below.
  QPointer<ProjectStateNotifier> self(this);
  const auto dialogs = _settings.dialogs;
  const std::optional<QString> path = co_await dialogs->showOpenDialog();
  if (!path || !self || self->isDisposed()) co_return false;
  co_await openProject(*path);
  co_return true;
}

void ProjectStateNotifier::logOpenFailure(const QString& description) {
  container()
      .read(eventLogProvider)
      .log(LogEvent(QStringLiteral("Failed to open project: ") + description, LogSeverity::error,
                    LogEventType::command));
}

void ProjectStateNotifier::logUnreadablePasswords(const QList<ProjectorNode>& nodes) {
  for (const ProjectorNode& n : nodes) {
    if (!n.keptProtectedPassword) continue;
    // Names the projector only: the stored value is the protected password.
    container()
        .read(eventLogProvider)
        .log(LogEvent(QStringLiteral("The stored password of projector \"%1\" cannot be read on this computer; "
                                     "it is kept unchanged until a new password is set")
                          .arg(n.name),
                      LogSeverity::warning, LogEventType::command, n.ipAddress, n.name));
  }
}

QCoro::Task<> ProjectStateNotifier::openProject(QString path) {
  if (!QFileInfo(path).isFile()) {
    const QStringList recent = removeFromRecent(path, _state.recentProjects);
    setState(_state.copyWith({.recentProjects = recent}));
    _saveRecentProjects(recent);
    co_return;
  }
  // Read, parsed and checked on a worker: a large file must not freeze the window, and the
  // whole file is checked before anything is replaced, so one that fails leaves the open project
  // exactly as it was (the next save cannot overwrite its file with half of another one).
  const quint64 generation = ++_openGeneration;
  QPointer<ProjectStateNotifier> self(this);
  const std::shared_ptr<PasswordProtection> protection = _settings.protection;
  // A local, not a temporary inside the co_await: g++ 12 mishandles those across a suspension.
  QFuture<ProjectFileReadResult> reading =
      QtConcurrent::run([path, protection] { return readProjectFile(path, *protection); });
  ProjectFileReadResult read = co_await reading;
  // Gone, or overtaken by a later open or a new project: the operator's last choice stands.
  if (!self || self->isDisposed() || generation != self->_openGeneration) co_return;
  if (!read.contents) {
    logOpenFailure(read.error);
    co_return;
  }
  ProjectFileContents& c = *read.contents;
  const QList<ProjectorNode> opened = c.nodes;
  // The project being replaced may be as large as the one read: its lists are let go on a
  // worker, so that freeing them does not hold the window either.
  ProjectFileContents replaced{_settings.workspace->groups(), _settings.workspace->nodes(), _tasks->state(),
                               _settings.computers->computers(), _settings.computers->computerGroups()};
  _suppressDirtyTracking = true;
  _settings.workspace->replace(std::move(c.nodes), std::move(c.groups));
  _tasks->setTasks(std::move(c.tasks));
  _settings.computers->replace(std::move(c.computers), std::move(c.computerGroups));
  _suppressDirtyTracking = false;
  QThreadPool::globalInstance()->start([gone = std::move(replaced)]() mutable { gone = {}; });
  // Its results come later and are tracked: a poll that renames a projector marks the project.
  _settings.workspace->startPollPass();
  logUnreadablePasswords(opened);

  const QStringList recent = addToRecent(path, _state.recentProjects);
  setState(_state.copyWith({.currentFilePath = path, .isDirty = false, .recentProjects = recent}));
  _saveRecentProjects(recent);
}

QCoro::Task<bool> ProjectStateNotifier::saveProject() {
  // A project that has no file yet goes through the dialog, and cancelling it counts as not saved.
  if (!_state.currentFilePath) {
    const bool written = co_await saveProjectAs();
    co_return written;
  }
  co_return _writeToFile(*_state.currentFilePath);
}

QCoro::Task<bool> ProjectStateNotifier::saveProjectAs() {
  if (!_settings.dialogs) co_return false;
  const QString suggested =
      _state.currentFilePath ? fileName(*_state.currentFilePath) : QStringLiteral("project.tovan");
  QPointer<ProjectStateNotifier> self(this);
  const auto dialogs = _settings.dialogs;
  std::optional<QString> path = co_await dialogs->showSaveDialog(suggested);
  if (!path || !self || self->isDisposed()) co_return false;
  // A name typed as "show" becomes "show.tovan"; one that already ends that way is kept.
  if (!path->endsWith(QStringLiteral(".tovan"))) *path += QStringLiteral(".tovan");
  co_return _writeToFile(*path);
}

bool ProjectStateNotifier::_writeToFile(const QString& path) {
  ProjectFileContents c;
  c.nodes = _settings.workspace->nodes();
  c.groups = _settings.workspace->groups();
  c.tasks = _tasks->state();
  c.computers = _settings.computers->computers();
  c.computerGroups = _settings.computers->computerGroups();
  QString error;
  const std::optional<QByteArray> bytes = encodeProjectFile(c, *_settings.protection, &error);
  if (!bytes) {
    // Such a fault (a damaged key file, say) does not go away by trying again: say what it is.
    container()
        .read(eventLogProvider)
        .log(LogEvent(QStringLiteral("Failed to save project: ") + error, LogSeverity::error, LogEventType::command));
    return false;
  }
  // On failure the path, the dirty flag and the recent list keep their values, so the project
  // still counts as unsaved.
  if (!writeFileAtomically(path, *bytes)) return false;

  const QStringList recent = addToRecent(path, _state.recentProjects);
  // After a save under another name, that file becomes the current one and later saves go there.
  setState(_state.copyWith({.currentFilePath = path, .isDirty = false, .recentProjects = recent}));
  _saveRecentProjects(recent);
  return true;
}

void ProjectStateNotifier::_saveRecentProjects(const QStringList& list) {
  // The list the file holds is written once; opening or saving the same project again (the
  // usual case) costs no write and no flush.
  if (_writtenRecent == list) return;
  if (saveRecentProjects(_recentFilePath, list)) _writtenRecent = list;
}

void ProjectStateNotifier::clearRecentProjects() {
  // Always written: the operator asks for the file to be emptied.
  _writtenRecent.reset();
  setState(_state.copyWith({.recentProjects = QStringList{}}));
  _saveRecentProjects({});
}

}  // namespace halvex
