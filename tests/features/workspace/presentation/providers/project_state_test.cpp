/*
 * Checks how ProjectStateNotifier saves, opens and resets projects, tracks unsaved changes and
 * keeps the list of recent files. The fixture supplies a fake clock, dialogs, password protection,
 * workspace and computer list, while the project files and recent.json are real files in temporary
 * folders. A typical test fills the workspace and tasks, saves through a queued dialog answer,
 * then edits or reopens and compares workspace, state and log. The notifier has to exist before
 * the edits it is to track, so savedProject() fetches it first. Two table tests call the static
 * comparison functions directly, without a container.
 */
#include "features/workspace/presentation/providers/project_state_provider.h"

#include "core/platform/file_io.h"
#include "features/workspace/domain/project_file.h"
#include "features/computer_manager/presentation/providers/computer_list_provider.h"
#include "features/workspace/presentation/providers/event_log_provider.h"
#include "features/workspace/presentation/providers/scheduled_tasks_provider.h"
#include "support/fake_clock.h"
#include "support/fake_computer_prober.h"
#include "support/fake_process_runner.h"
#include "support/fake_password_protection.h"
#include "support/fake_project_sources.h"
#include "support/temp_user_folder.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>

namespace halvex {
namespace {

// The password ends in the id, so two projectors never share one, and a saved file can be searched
// for the common prefix. Passing another x is the short way to make a change that counts as
// unsaved.
ProjectorNode node(const char* id, double x = 40) {
  ProjectorNode n;
  n.id = QString::fromLatin1(id);
  n.name = QStringLiteral("Projector ") + n.id;
  n.ipAddress = QStringLiteral("127.0.0.9");
  n.login = QStringLiteral("admin1");
  n.password = QStringLiteral("hunter2-") + n.id;
  n.x = x;
  n.y = 40;
  return n;
}

// Both kinds used with the fixture's clock are due at once: a daily task at 09:00 is ten seconds
// past, and a once task was set for 08:00 of the same day. Only a once task gets oneTimeAt here.
ScheduledTask task(const char* id, ScheduleType type = ScheduleType::daily) {
  ScheduledTask t;
  t.id = QString::fromLatin1(id);
  t.name = QStringLiteral("Task");
  t.command = QStringLiteral("PON");
  t.commandLabel = QStringLiteral("Power On");
  t.scheduleType = type;
  t.timeOfDay = QStringLiteral("09:00");
  if (type == ScheduleType::once) t.oneTimeAt = QDateTime(QDate(2026, 1, 5), QTime(8, 0));
  return t;
}

ComputerNode computer(const char* id) {
  ComputerNode c{.id = QString::fromLatin1(id), .name = QStringLiteral("PC"), .ipAddress = QStringLiteral("127.0.0.30"),
                 .macAddress = QStringLiteral("AA:BB:CC:DD:EE:FF")};
  return c;
}

// Unprotecting waits until the test lets it go, and notes the thread it ran on: an open whose
// file is read and checked on a worker keeps the window's event loop running meanwhile.
class HeldPasswordProtection : public test::FakePasswordProtection {
 public:
  // The thread is noted before entered is released, so a test that has acquired entered reads the
  // flag of this call. Each call uses up one release; without it the worker stays blocked and the
  // open never finishes.
  std::optional<QString> unprotect(const QString& blob) override {
    onUiThread = QThread::currentThread() == qApp->thread();
    entered.release();
    release.acquire();
    return test::FakePasswordProtection::unprotect(blob);
  }
  // The two semaphores form a handshake: entered tells the test that a call has begun, and release
  // lets that call go on.
  QSemaphore entered;
  QSemaphore release;
  // Starts as true, so a later check for false passes only if unprotect() really ran on another
  // thread.
  std::atomic<bool> onUiThread{true};
};

class ProjectStateTest : public ::testing::Test {
 protected:
  // The factories reach the fakes through this when a notifier is created. Several tests override
  // projectStateProvider again, and they do so before their first project() call, so that the
  // notifier is built with their settings.
  ProjectStateTest() {
    container.overrideWith(scheduledTasksProvider, [this](ProviderContainer& c) {
      return new ScheduledTasksNotifier(c, {.clock = clock});
    });
    container.overrideWith(projectStateProvider, [this](ProviderContainer& c) {
      return new ProjectStateNotifier(
          c, {.dialogs = dialogs, .protection = protection, .workspace = workspace, .computers = computers});
    });
  }

  // Repeated calls have to give the same notifier: tests keep the reference from one call while
  // savedProject() makes its own.
  ProjectStateNotifier& project() { return container.watch(projectStateProvider, &watcher); }
  ScheduledTasksNotifier& tasks() { return container.read(scheduledTasksProvider); }
  QString path(const QString& name) const { return QDir(files.path()).filePath(name); }
  // Returns only the texts, in the order of the log, newest entry first.
  QStringList log() {
    QStringList out;
    for (const auto& e : container.read(eventLogProvider).state()) out.append(e.message());
    return out;
  }
  // A project file on disk with the given workspace.
  QString savedProject(const QString& name, QList<ProjectorNode> nodes, QList<ScheduledTask> taskList = {}) {
    // Fetched before the workspace is filled, so the notifier sees these edits. The projectors and
    // tasks are replaced, but groups and computers stay as the test left them and go into the file
    // too. Afterwards the saved file is the current project, without unsaved changes, and heads
    // the recent list.
    auto& p = project();
    workspace->setNodes(std::move(nodes));
    tasks().setTasks(std::move(taskList));
    // The answer has to be queued before the save, which asks the dialog for its path.
    dialogs->saveAnswers.push_back(path(name));
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(QCoro::waitFor(p.saveProjectAs()));
    return path(name);
  }

  test::TempUserFolder userFolder;
  QTemporaryDir files;
  // Ten seconds past the 09:00 of the tasks made by task(), so a check of the schedule finds a
  // daily one due without moving the clock.
  std::shared_ptr<test::FakeClock> clock =
      std::make_shared<test::FakeClock>(QDateTime(QDate(2026, 1, 5), QTime(9, 0, 10)));
  std::shared_ptr<test::FakeProjectFileDialogs> dialogs = std::make_shared<test::FakeProjectFileDialogs>();
  std::shared_ptr<test::FakePasswordProtection> protection = std::make_shared<test::FakePasswordProtection>();
  std::shared_ptr<test::FakeProjectWorkspace> workspace = std::make_shared<test::FakeProjectWorkspace>();
  std::shared_ptr<test::FakeProjectComputers> computers = std::make_shared<test::FakeProjectComputers>();
  // Declared after the folders and fakes, so it is destroyed before them and the notifiers can
  // still reach them while they go away. The watcher, declared last, goes first.
  ProviderContainer container;
  QObject watcher;
};

// What the operator sets up counts as a change: name, address, login, position, group and the set
// of ids. Selection, live status and list order do not. Swapping a and b is therefore no change,
// while putting c in the place of b is one, although there are still two projectors. Positions are
// compared exactly: 40 against 40.0000001 is a change.
TEST(ProjectStateRulesTest, ProjectorChangesThatCount) {
  const QList<ProjectorNode> base{node("a"), node("b")};
  struct Case {
    const char* what;
    std::function<void(QList<ProjectorNode>&)> change;
    bool dirty;
  } cases[] = {
      {"name", [](auto& l) { l[0].name = QStringLiteral("Renamed"); }, true},
      {"address", [](auto& l) { l[0].ipAddress = QStringLiteral("127.0.0.10"); }, true},
      {"port", [](auto& l) { l[0].port = 10000; }, true},
      {"login", [](auto& l) { l[0].login = QStringLiteral("x"); }, true},
      {"password", [](auto& l) { l[0].password = QStringLiteral("x"); }, true},
      {"x", [](auto& l) { l[0].x = 40.0000001; }, true},
      {"y", [](auto& l) { l[1].y = 60; }, true},
      {"group joined", [](auto& l) { l[1].groupId = QStringLiteral("g"); }, true},
      {"added", [](auto& l) { l.append(node("c")); }, true},
      {"replaced by another id", [](auto& l) { l[1] = node("c"); }, true},
      {"not a number", [](auto& l) { l[0].x = std::nan(""); }, true},
      {"selection", [](auto& l) { l[0].isSelected = true; }, false},
      {"power, shutter, connection",
       [](auto& l) {
         // All three status fields change together, so the case fails if even one of them is
         // tracked.
         l[0].powerStatus = PowerStatus::on;
         l[0].shutterStatus = ShutterStatus::open;
         l[0].connectionStatus = ConnectionStatus::connected;
       },
       false},
      {"telemetry", [](auto& l) { l[0].runtime = QStringLiteral("1200 h"); l[0].errors = QStringLiteral("None"); },
       false},
      {"order", [](auto& l) { std::swap(l[0], l[1]); }, false},
      {"nothing", [](auto&) {}, false},
  };
  // Each case edits its own copy of the base list, so no case builds on the one before it.
  for (const auto& c : cases) {
    QList<ProjectorNode> next = base;
    c.change(next);
    EXPECT_EQ(ProjectStateNotifier::configurableStateChanged(base, next), c.dirty) << c.what;
  }
  // NaN is unequal to itself, so even a list compared with its own copy counts as changed. Code
  // that relies on equal lists being clean has to keep NaN out of positions.
  QList<ProjectorNode> nanBoth = base;
  nanBoth[0].x = std::nan("");
  EXPECT_TRUE(ProjectStateNotifier::configurableStateChanged(nanBoth, nanBoth));
}

// The settings of a task count as a change, down to the difference between no weekdays and an
// empty list of them. The moment of the last run does not count, since running a task would
// otherwise make the project look edited. Order is ignored, as for projectors.
TEST(ProjectStateRulesTest, TaskChangesThatCount) {
  // Task a has no weekdays and task b has one, which gives the two weekday cases different
  // starting points: unset to empty, and {1} to {1, 2}.
  const QList<ScheduledTask> base{task("a"), task("b", ScheduleType::weekly).copyWith({.weekdays = QList<int>{1}})};
  struct Case {
    const char* what;
    std::function<void(QList<ScheduledTask>&)> change;
    bool dirty;
  } cases[] = {
      {"name", [](auto& l) { l[0].name = QStringLiteral("x"); }, true},
      {"command", [](auto& l) { l[0].command = QStringLiteral("POF"); }, true},
      {"label", [](auto& l) { l[0].commandLabel = QStringLiteral("x"); }, true},
      {"target", [](auto& l) { l[0].target = ScheduleTarget::group; }, true},
      {"target group", [](auto& l) { l[0].targetGroupId = QStringLiteral("g"); }, true},
      {"type", [](auto& l) { l[0].scheduleType = ScheduleType::once; }, true},
      {"moment", [](auto& l) { l[0].oneTimeAt = QDateTime(QDate(2026, 2, 1), QTime(8, 0)); }, true},
      {"time of day", [](auto& l) { l[0].timeOfDay = QStringLiteral("09:01"); }, true},
      {"weekdays given", [](auto& l) { l[0].weekdays = QList<int>{}; }, true},
      {"weekdays changed", [](auto& l) { l[1].weekdays = QList<int>{1, 2}; }, true},
      {"enabled", [](auto& l) { l[0].enabled = false; }, true},
      {"removed", [](auto& l) { l.removeLast(); }, true},
      {"last run only", [](auto& l) { l[0].lastRunAt = QDateTime(QDate(2026, 1, 5), QTime(9, 0)); }, false},
      {"order", [](auto& l) { std::swap(l[0], l[1]); }, false},
  };
  for (const auto& c : cases) {
    QList<ScheduledTask> next = base;
    c.change(next);
    EXPECT_EQ(ProjectStateNotifier::taskConfigChanged(base, next), c.dirty) << c.what;
  }
}

// Edits that are not tracked come first, so the flag is still clean when the tracked ones follow.
// One projector and one task are then tried separately, with a new project in between to clear the
// flag.
TEST_F(ProjectStateTest, DirtyFlagFollowsTrackedChangesOnly) {
  auto& p = project();
  EXPECT_FALSE(p.state().currentFilePath);
  EXPECT_FALSE(p.state().isDirty);

  workspace->setGroups({ProjectorGroup{QStringLiteral("g"), QStringLiteral("Stage"), 0xFF00FF00u, QString()}});
  workspace->setGroups({ProjectorGroup{QStringLiteral("g"), QStringLiteral("Renamed"), 0xFFFF0000u, QString()}});
  computers->replace(QList<ComputerNode>{computer("c")}, std::nullopt);
  // Setting the same list again notifies at most, and has to compare as no change.
  workspace->setNodes(workspace->nodes());
  EXPECT_FALSE(p.state().isDirty) << "groups and computers are not tracked";

  workspace->setNodes({node("a")});
  EXPECT_TRUE(p.state().isDirty);

  p.newProject();
  EXPECT_FALSE(p.state().isDirty);
  tasks().add(task("t"));
  EXPECT_TRUE(p.state().isDirty);
}

TEST_F(ProjectStateTest, RunningTasksMarksOnlyTheOnceTask) {
  auto& p = project();
  tasks().setTasks({task("daily")});
  p.newProject();
  // The new project emptied the task list, so the same task set again is a change from none to
  // one.
  tasks().setTasks({task("daily")});
  ASSERT_TRUE(p.state().isDirty);
  // Saving makes the list with the daily task the state that later changes are compared with.
  const QString file = savedProject(QStringLiteral("t.tovan"), {}, {task("daily")});
  ASSERT_FALSE(p.state().isDirty);
  QCoro::waitFor(tasks().checkAndExecuteTasks());
  EXPECT_TRUE(tasks().state()[0].lastRunAt.has_value());
  EXPECT_FALSE(p.state().isDirty) << "a daily run only records lastRunAt";

  // Appended after the daily task, so it is at index 1 below. Adding it is itself a change, and
  // the save that follows clears the flag so that the run alone can set it again.
  tasks().add(task("once", ScheduleType::once));
  ASSERT_TRUE(QCoro::waitFor(p.saveProject()));
  // The once task is due, as its moment lies an hour before the clock. Running it switches enabled
  // off, and enabled is a tracked setting, unlike lastRunAt.
  QCoro::waitFor(tasks().checkAndExecuteTasks());
  EXPECT_FALSE(tasks().state()[1].enabled);
  EXPECT_TRUE(p.state().isDirty) << "a once run disables the task";
  Q_UNUSED(file);
}

TEST_F(ProjectStateTest, SaveAsAppendsTheExtensionAndSuggestsNames) {
  auto& p = project();
  workspace->setNodes({node("a")});
  // The first answer already ends in the extension, but in capitals. The comparison is
  // case-sensitive, so Show.TOVAN becomes Show.TOVAN.tovan. The empty second answer is a cancelled
  // dialog.
  dialogs->saveAnswers = {path(QStringLiteral("Show.TOVAN")), std::nullopt};
  ASSERT_TRUE(QCoro::waitFor(p.saveProjectAs()));
  const QString written = path(QStringLiteral("Show.TOVAN.tovan"));
  EXPECT_TRUE(QFile::exists(written));
  EXPECT_EQ(p.state().currentFilePath, written);
  EXPECT_FALSE(p.state().isDirty);
  EXPECT_EQ(p.state().recentProjects, QStringList{written});
  // The recent list is written along with the save, as a compact JSON array. The optional returned
  // by readWholeFile compares unequal if the file is missing.
  EXPECT_EQ(readWholeFile(userFolder.file(QStringLiteral("recent.json"))),
            QByteArray("[\"" + written.toUtf8() + "\"]"));

  // Cancelled: false, still dirty, nothing else changes.
  workspace->setNodes({node("a", 60)});
  EXPECT_FALSE(QCoro::waitFor(p.saveProjectAs()));
  EXPECT_TRUE(p.state().isDirty);
  // Without a current file the dialog is offered a default name; after the first save it is
  // offered the name of that file, without its folder.
  EXPECT_EQ(dialogs->suggestedNames, (QStringList{QStringLiteral("project.tovan"), QStringLiteral("Show.TOVAN.tovan")}));

  // With a path, save writes there without a dialog.
  ASSERT_TRUE(QCoro::waitFor(p.saveProject()));
  // Still the two names from the save-as calls, so this save did not open a dialog.
  EXPECT_EQ(dialogs->suggestedNames.size(), 2);
  EXPECT_FALSE(p.state().isDirty);
}

TEST_F(ProjectStateTest, FailedSaveChangesNothing) {
  auto& p = project();
  workspace->setNodes({node("a")});
  // A regular file takes the name that the path below needs as a folder, so file/inside.tovan
  // cannot be created and the write fails.
  QFile blocker(path(QStringLiteral("file")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  dialogs->saveAnswers = {path(QStringLiteral("file/inside.tovan"))};
  EXPECT_FALSE(QCoro::waitFor(p.saveProjectAs()));
  EXPECT_TRUE(log().isEmpty()) << "a failed write returns false only";

  // A password that cannot be protected (a damaged key file) says why.
  protection->failProtect = true;
  dialogs->saveAnswers = {path(QStringLiteral("fine.tovan"))};
  EXPECT_FALSE(QCoro::waitFor(p.saveProjectAs()));
  // Passwords are protected before anything reaches the disk, so a failure there leaves no partial
  // file behind.
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("fine.tovan"))));
  EXPECT_FALSE(p.state().currentFilePath);
  EXPECT_TRUE(p.state().isDirty);
  EXPECT_TRUE(p.state().recentProjects.isEmpty());
  // Exactly one entry: the failed write before it added none, and this one ends with the reason
  // given by the protection.
  ASSERT_EQ(log(), QStringList{QStringLiteral("Failed to save project: ") + protection->failReason});
  EXPECT_EQ(container.read(eventLogProvider).state().first().severity(), LogSeverity::error);
}

// A stored password that this computer cannot unprotect is kept as stored: empty for the
// exchanges, one warning that names the projector, and written back unchanged by the next save
// until the operator sets a new password.
TEST_F(ProjectStateTest, UnreadablePasswordSurvivesTheRoundTrip) {
  // Lacks the prefix that the fake protection puts on its own values, so unprotecting it fails.
  // The second projector's value has that prefix, and so only the first one causes a warning.
  const QByteArray foreignBlob = "AQAAANCMnd8BFdERjHoAwE/Cl+sBAAAA";
  const QString file = path(QStringLiteral("other-machine.tovan"));
  ASSERT_TRUE(writeFileAtomically(
      file, R"({"version":3,"groups":[],"nodes":[{"id":"n1","name":"Left wing","ipAddress":"127.0.0.5","port":1024,)"
            R"("login":"admin1","passwordProtected":")" +
                foreignBlob + R"(","x":40.0,"y":40.0},{"id":"n2","name":"Right","ipAddress":"127.0.0.6","port":1024,)"
                              R"("login":"admin1","passwordProtected":"FAKE:cHc=","x":180.0,"y":40.0}],)"
                              R"("scheduledTasks":[],"computers":[],"computerGroups":[]})"));
  auto& p = project();
  QCoro::waitFor(p.openProject(file));
  ASSERT_EQ(workspace->nodes().size(), 2);
  EXPECT_EQ(workspace->nodes()[0].password, QString());
  // One unreadable password does not stop the open, nor does it affect the other projectors.
  EXPECT_EQ(workspace->nodes()[1].password, QStringLiteral("pw"));

  const auto& entries = container.read(eventLogProvider).state();
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ(entries[0].severity(), LogSeverity::warning);
  EXPECT_TRUE(entries[0].message().contains(QStringLiteral("\"Left wing\""))) << entries[0].message().toStdString();
  // The warning names the projector but must not carry the stored value; looking for its first
  // eight characters also catches a shortened copy.
  EXPECT_FALSE(entries[0].message().contains(QString::fromLatin1(foreignBlob.left(8))));
  EXPECT_EQ(entries[0].projectorName(), QStringLiteral("Left wing"));
  EXPECT_EQ(entries[0].projectorIp(), QStringLiteral("127.0.0.5"));

  // Saved again (after an unrelated change), the stored value comes back byte for byte.
  QList<ProjectorNode> moved = workspace->nodes();
  // Only the other projector moves. The first one still has an empty password at the save, and
  // that empty password must not replace the stored value.
  moved[1] = moved[1].copyWith({.x = 200.0});
  workspace->setNodes(moved);
  ASSERT_TRUE(QCoro::waitFor(p.saveProject()));
  const QByteArray saved = readWholeFile(file).value();
  EXPECT_TRUE(saved.contains("\"passwordProtected\":\"" + foreignBlob + "\"")) << saved.toStdString();

  // A new password replaces it.
  QList<ProjectorNode> edited = workspace->nodes();
  // A password that is no longer empty takes precedence over the kept value, so the next save
  // protects it and drops the old one.
  edited[0] = edited[0].copyWith({.password = QStringLiteral("fresh")});
  workspace->setNodes(edited);
  EXPECT_TRUE(p.state().isDirty);
  ASSERT_TRUE(QCoro::waitFor(p.saveProject()));
  const QByteArray resaved = readWholeFile(file).value();
  EXPECT_FALSE(resaved.contains(foreignBlob));
  // The expected text follows the fake's format, its prefix and then the password in Base64.
  EXPECT_TRUE(resaved.contains("FAKE:" + QByteArray("fresh").toBase64()));
}

TEST_F(ProjectStateTest, OpenReplacesTheProjectAndPollsOnce) {
  // Set directly on the fake before the save, so that the file holds a computer and a group to
  // bring back.
  computers->groups = {ComputerGroup{QStringLiteral("cg"), QStringLiteral("Racks"), 0xFF2196F3u}};
  computers->list = {computer("c1")};
  const QString file = savedProject(QStringLiteral("a.tovan"), {node("a"), node("b")}, {task("t")});
  auto& p = project();
  p.newProject();
  // A new project keeps the computers, so they are cleared by hand; otherwise the checks below
  // could not tell loaded entries from leftover ones.
  computers->list = {};
  computers->groups = {};
  ASSERT_TRUE(workspace->nodes().isEmpty() && tasks().state().isEmpty());

  dialogs->openAnswers = {file};
  ASSERT_TRUE(QCoro::waitFor(p.pickAndOpenProject()));
  EXPECT_EQ(workspace->nodes(), (QList<ProjectorNode>{node("a"), node("b")}));
  EXPECT_EQ(tasks().state(), QList<ScheduledTask>{task("t")});
  EXPECT_EQ(computers->list, QList<ComputerNode>{computer("c1")});
  EXPECT_EQ(computers->groups.size(), 1);
  // The open starts a single poll pass for the whole project, not one for each of its two
  // projectors.
  EXPECT_EQ(workspace->pollPasses, 1);
  EXPECT_EQ(p.state().currentFilePath, file);
  EXPECT_FALSE(p.state().isDirty);
  EXPECT_TRUE(log().isEmpty());

  // The poll that follows renames a projector to its model name: that is a change.
  QList<ProjectorNode> polled = workspace->nodes();
  // The name is what sets the flag here; the connection status beside it is not tracked.
  polled[0].name = QStringLiteral("PT-RZ120");
  polled[0].connectionStatus = ConnectionStatus::connected;
  workspace->setNodes(polled);
  EXPECT_TRUE(p.state().isDirty);

  // The one queued answer has been used, and an empty queue acts as a cancelled dialog.
  EXPECT_FALSE(QCoro::waitFor(p.pickAndOpenProject())) << "cancelled";
}

TEST_F(ProjectStateTest, NewProjectKeepsComputers) {
  computers->list = {computer("c1")};
  const QString file = savedProject(QStringLiteral("a.tovan"), {node("a")}, {task("t")});
  auto& p = project();
  // The group gives the new project something to clear besides projectors and tasks; the computer
  // list is the one part expected to stay.
  workspace->setGroups({ProjectorGroup{QStringLiteral("g"), QStringLiteral("G"), 1, QString()}});
  p.newProject();
  EXPECT_TRUE(workspace->nodes().isEmpty());
  EXPECT_TRUE(workspace->groups().isEmpty());
  EXPECT_TRUE(tasks().state().isEmpty());
  EXPECT_EQ(computers->list.size(), 1);
  EXPECT_EQ(workspace->pollPasses, 0);
  EXPECT_FALSE(p.state().currentFilePath);
  EXPECT_FALSE(p.state().isDirty);
  // The saved file is no longer the current one but stays in the recent list.
  EXPECT_EQ(p.state().recentProjects, QStringList{file});
}

// An open has to read and check the whole file before it applies any of it. For that reason
// several cases put a broken section after valid ones: applying section by section would replace
// the projectors first and only then find the error.
TEST_F(ProjectStateTest, FailedOpensLeaveEverythingAsItWas) {
  auto& p = project();
  computers->list = {computer("kept")};
  const QString file = savedProject(QStringLiteral("current.tovan"), {node("a")}, {task("t")});
  workspace->setGroups({ProjectorGroup{QStringLiteral("g"), QStringLiteral("G"), 1, QString()}});
  // The edit makes the project dirty, so the test also shows that a failed open does not clear the
  // flag or replace unsaved work.
  workspace->setNodes({node("a"), node("b")});  // unsaved change
  ASSERT_TRUE(p.state().isDirty);
  const auto nodesBefore = workspace->nodes();
  const auto groupsBefore = workspace->groups();
  const auto tasksBefore = tasks().state();
  const auto recentBefore = p.state().recentProjects;

  // The loop runs from 0 to 500 and so writes 501 entries, one above the limit of 500. A comma
  // goes before each entry but the first.
  std::string many = R"({"nodes":[)";
  for (int i = 0; i < 501; ++i)
    many += std::string(i ? "," : "") +
            R"({"id":"n","name":"P","ipAddress":"127.0.0.1","port":1024,"login":"","password":"","x":0,"y":0})";
  many += "]}";
  // A valid projector to put before the broken tasks, computers and groups, so that the error
  // comes from the later section.
  const std::string good = R"({"id":"n","name":"P","ipAddress":"127.0.0.1","port":1024,"login":"","password":"","x":0,"y":0})";
  // The message is compared as a prefix, so a case can leave out the part that depends on the
  // parser's own wording.
  struct Case {
    const char* what;
    std::string content;
    QString message;
  } cases[] = {
      {"not JSON", "{", QStringLiteral("Failed to open project: ")},
      {"no nodes", R"({"groups":[]})", QStringLiteral("Failed to open project: nodes: must be an array")},
      {"501 projectors", many,
       QStringLiteral("Failed to open project: Project contains too many nodes (501); maximum is 500")},
      {"wrong type", R"({"nodes":[{"id":"n","name":"P","ipAddress":"i","port":"1024","login":"","password":"","x":0,"y":0}]})",
       QStringLiteral("Failed to open project: nodes[0]: \"port\" must be an integer")},
      {"bad tasks after valid projectors", R"({"nodes":[)" + good + R"(],"scheduledTasks":[{"id":"t"}]})",
       QStringLiteral("Failed to open project: scheduledTasks[0]: \"name\" must be a string")},
      {"bad computers after valid tasks",
       R"({"nodes":[)" + good + R"(],"scheduledTasks":[],"computers":[{"id":"c","name":"C","ipAddress":"1"}]})",
       QStringLiteral("Failed to open project: computers[0]")},
      {"bad computer groups", R"({"nodes":[)" + good + R"(],"computers":[],"computerGroups":[{"name":"x"}]})",
       QStringLiteral("Failed to open project: computerGroups[0]")},
      {"deeply nested computers", R"({"nodes":[)" + good + R"(],"computers":)" + std::string(5000, '[') +
                                      std::string(5000, ']') + "}",
       QStringLiteral("Failed to open project: The project file nests arrays or objects deeper than 32 levels")},
  };
  // Numbers the files and ends up as the number of cases, which the log size is compared with
  // after the loop.
  int n = 0;
  for (const auto& c : cases) {
    const QString bad = path(QStringLiteral("bad%1.tovan").arg(n++));
    ASSERT_TRUE(writeFileAtomically(bad, QByteArray::fromStdString(c.content)));
    QCoro::waitFor(p.openProject(bad));
    EXPECT_EQ(workspace->nodes(), nodesBefore) << c.what;
    EXPECT_EQ(workspace->groups(), groupsBefore) << c.what;
    EXPECT_EQ(tasks().state(), tasksBefore) << c.what;
    EXPECT_EQ(computers->list, QList<ComputerNode>{computer("kept")}) << c.what;
    EXPECT_EQ(p.state().currentFilePath, file) << c.what;
    EXPECT_TRUE(p.state().isDirty) << c.what;
    EXPECT_EQ(p.state().recentProjects, recentBefore) << c.what;
    EXPECT_EQ(workspace->pollPasses, 0) << c.what;
    // The newest entry comes first, so this is the one from the open just tried.
    const auto& entry = container.read(eventLogProvider).state().first();
    EXPECT_TRUE(entry.message().startsWith(c.message)) << c.what << ": " << entry.message().toStdString();
    EXPECT_EQ(entry.severity(), LogSeverity::error);
    EXPECT_EQ(entry.type(), LogEventType::command);
  }
  // One entry for each failed open, and none from the save at the start of the test.
  EXPECT_EQ(log().size(), n);

  // Later edits are tracked as usual.
  QCoro::waitFor(p.saveProject());
  // The save above cleared the flag, so moving a from 40 to 80 has to set it again. This shows
  // that the failed opens did not leave change tracking switched off.
  workspace->setNodes({node("a", 80), node("b")});
  EXPECT_TRUE(p.state().isDirty);
}

// The missing file disappears from the recent list and from recent.json. The open project keeps
// its path, its unsaved projector and its flag, and nothing is logged.
TEST_F(ProjectStateTest, OpeningAMissingRecentEntryOnlyDropsIt) {
  auto& p = project();
  const QString a = savedProject(QStringLiteral("a.tovan"), {node("a")});
  const QString b = savedProject(QStringLiteral("b.tovan"), {node("b")});
  // The last file saved is at the front.
  ASSERT_EQ(p.state().recentProjects, (QStringList{b, a}));
  QFile::remove(a);
  // An unsaved projector is added, so that a lost edit or a cleared flag would show.
  workspace->setNodes({node("b"), node("c")});
  QCoro::waitFor(p.openProject(a));
  EXPECT_EQ(p.state().recentProjects, QStringList{b});
  EXPECT_EQ(readWholeFile(userFolder.file(QStringLiteral("recent.json"))), QByteArray("[\"" + b.toUtf8() + "\"]"));
  EXPECT_EQ(p.state().currentFilePath, b);
  EXPECT_TRUE(p.state().isDirty);
  EXPECT_EQ(workspace->nodes().size(), 2);
  EXPECT_TRUE(log().isEmpty());
}

TEST_F(ProjectStateTest, RecentListOrderLimitAndFile) {
  auto& p = project();
  QStringList paths;
  // Eleven saves against a limit of ten: p10 is at the front and p0, the oldest, has dropped out.
  for (int i = 0; i < 11; ++i) paths.append(savedProject(QStringLiteral("p%1.tovan").arg(i), {}));
  ASSERT_EQ(p.state().recentProjects.size(), 10);
  EXPECT_EQ(p.state().recentProjects.first(), paths[10]);
  EXPECT_FALSE(p.state().recentProjects.contains(paths[0]));

  QCoro::waitFor(p.openProject(paths[5]));
  // Opened twice in a row to show that an entry already in the list moves to the front and is not
  // added again, so the size stays at ten.
  QCoro::waitFor(p.openProject(paths[5]));
  EXPECT_EQ(p.state().recentProjects.first(), paths[5]);
  EXPECT_EQ(p.state().recentProjects.count(paths[5]), 1);
  EXPECT_EQ(p.state().recentProjects.size(), 10);

  p.clearRecentProjects();
  EXPECT_TRUE(p.state().recentProjects.isEmpty());
  // Clearing writes an empty array and does not delete the file.
  EXPECT_EQ(readWholeFile(userFolder.file(QStringLiteral("recent.json"))), QByteArray("[]"));
}

TEST_F(ProjectStateTest, RecentFileIsReadAtCreation) {
  const QString kept1 = path(QStringLiteral("one.tovan"));
  const QString kept2 = path(QStringLiteral("two.tovan"));
  // An empty object is enough as content, because loading the list checks that the files exist and
  // does not read them as projects.
  ASSERT_TRUE(writeFileAtomically(kept1, "{}") && writeFileAtomically(kept2, "{}"));
  // A path whose file is gone is dropped alone, but a list that is malformed is given up as a
  // whole: one number among the paths leaves not even the valid path before it.
  struct Case {
    const char* what;
    QByteArray content;
    QStringList expected;
  } cases[] = {
      {"deleted entries dropped, order kept",
       "[\"" + kept2.toUtf8() + "\",\"" + path(QStringLiteral("gone.tovan")).toUtf8() + "\",\"" + kept1.toUtf8() + "\"]",
       {kept2, kept1}},
      {"a number among the paths", "[\"" + kept1.toUtf8() + "\",5]", {}},
      {"not JSON", "[\"", {}},
      {"not an array", "{}", {}},
      {"nested too deeply", "[\"" + kept1.toUtf8() + "\"," + QByteArray(130000, '[') + QByteArray(130000, ']') + "]", {}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(writeFileAtomically(userFolder.file(QStringLiteral("recent.json")), c.content));
    // The list is read when the notifier is created, so each case needs a new container; the
    // fixture's own notifier would be made only once.
    ProviderContainer fresh;
    fresh.overrideWith(projectStateProvider, [this](ProviderContainer& pc) {
      return new ProjectStateNotifier(pc, {.protection = protection, .workspace = workspace, .computers = computers});
    });
    // Declared after the container, so the watcher is destroyed before it.
    QObject w;
    EXPECT_EQ(fresh.watch(projectStateProvider, &w).state().recentProjects, c.expected) << c.what;
    // Loading leaves the file alone even where it dropped entries.
    EXPECT_EQ(readWholeFile(userFolder.file(QStringLiteral("recent.json"))), c.content) << "not rewritten";
  }
}

TEST_F(ProjectStateTest, RecentFileIsCappedAndDistinctOnLoad) {
  QStringList existing;
  for (int i = 0; i < 12; ++i) {
    existing << path(QStringLiteral("p%1.tovan").arg(i));
    ASSERT_TRUE(writeFileAtomically(existing.last(), "{}"));
  }
  // The same path over and over (a file grown by another program), then more than ten others.
  nlohmann::json list = nlohmann::json::array();
  // The order of filtering matters. The file holds p0 a thousand times, one missing path and then
  // p0 to p11. With duplicates and missing files skipped before the limit is applied, the result
  // is p0 to p9; cutting the raw list at ten entries would leave just p0.
  for (int i = 0; i < 1000; ++i) list.push_back(existing[0].toStdString());
  list.push_back(path(QStringLiteral("gone.tovan")).toStdString());
  for (const QString& p : existing) list.push_back(p.toStdString());
  const QString recentFile = userFolder.file(QStringLiteral("recent.json"));
  const QByteArray content = QByteArray::fromStdString(list.dump());
  ASSERT_TRUE(writeFileAtomically(recentFile, content));
  EXPECT_EQ(project().state().recentProjects, existing.mid(0, 10));
  EXPECT_EQ(readWholeFile(recentFile), content) << "not rewritten";
}

TEST_F(ProjectStateTest, RecentFileThatIsNoRegularFileGivesAnEmptyList) {
  const QString recentFile = userFolder.file(QStringLiteral("recent.json"));
  // The folder has to exist before the FIFO can be made in it.
  ASSERT_TRUE(QDir().mkpath(userFolder.folder()));
  // An ordinary open of a FIFO for reading blocks until a writer appears, and there is none here.
  // The kind of file therefore has to be checked before it is opened, or creating the notifier
  // would hang.
  ASSERT_EQ(::mkfifo(QFile::encodeName(recentFile).constData(), 0600), 0);
  EXPECT_TRUE(project().state().recentProjects.isEmpty());
  EXPECT_FALSE(QFileInfo(recentFile).isFile()) << "left as it is";
}

TEST_F(ProjectStateTest, OpeningTheSameProjectAgainDoesNotRewriteTheRecentFile) {
  const QString a = savedProject(QStringLiteral("a.tovan"), {node("a")});
  const QString b = savedProject(QStringLiteral("b.tovan"), {node("b")});
  const QString recentFile = userFolder.file(QStringLiteral("recent.json"));
  const QByteArray written = readWholeFile(recentFile).value();
  ASSERT_EQ(written, QByteArray("[\"" + b.toUtf8() + "\",\"" + a.toUtf8() + "\"]"));
  // A marker in the file shows whether it is written again.
  ASSERT_TRUE(writeFileAtomically(recentFile, "[\"" + b.toUtf8() + "\",\"" + a.toUtf8() + "\"] "));
  // The trailing space in the file is valid JSON whitespace but is not something the notifier
  // writes. Project b already heads the list, so neither opening nor saving it changes the list,
  // and the space has to survive both.
  QCoro::waitFor(project().openProject(b));
  ASSERT_TRUE(QCoro::waitFor(project().saveProject()));
  EXPECT_TRUE(readWholeFile(recentFile).value().endsWith(' ')) << "the list is unchanged";
  // Opening a changes the order from b, a to a, b. The list is written again, and the exact
  // comparison shows that the space is gone.
  QCoro::waitFor(project().openProject(a));
  EXPECT_EQ(readWholeFile(recentFile), QByteArray("[\"" + a.toUtf8() + "\",\"" + b.toUtf8() + "\"]"));
  project().clearRecentProjects();
  EXPECT_EQ(readWholeFile(recentFile), QByteArray("[]"));
}

// Reading and checking the file happens on a worker: the window's loop keeps running, and the
// result is applied on the UI thread only when the open is still the operator's last choice.
TEST_F(ProjectStateTest, OpenReadsOffTheUiThreadAndTheLastChoiceWins) {
  // Kept by the test as well as by the notifier, since the test works the semaphores.
  auto held = std::make_shared<HeldPasswordProtection>();
  container.overrideWith(projectStateProvider, [this, held](ProviderContainer& c) {
    return new ProjectStateNotifier(
        c, {.dialogs = dialogs, .protection = held, .workspace = workspace, .computers = computers});
  });
  // This file has a protected password, so checking it calls unprotect() and stops there. The
  // quick file has a plain one and passes without waiting.
  const QString slow = path(QStringLiteral("slow.tovan"));
  ASSERT_TRUE(writeFileAtomically(
      slow, R"({"nodes":[{"id":"s","name":"S","ipAddress":"127.0.0.5","port":1024,"login":"",)"
            R"("passwordProtected":"FAKE:","x":40,"y":40}]})"));
  const QString quick = path(QStringLiteral("quick.tovan"));
  ASSERT_TRUE(writeFileAtomically(
      quick, R"({"nodes":[{"id":"q","name":"Q","ipAddress":"127.0.0.6","port":1024,"login":"","password":"",)"
             R"("x":40,"y":40}]})"));
  auto& p = project();

  auto first = p.openProject(slow);
  // Once this succeeds, the worker is inside unprotect() and the first open is certain to be
  // unfinished. The time limit keeps the test from hanging if the call never comes.
  ASSERT_TRUE(held->entered.tryAcquire(1, 5000));
  bool ticked = false;
  // The timer fires only when the event loop runs, so it shows whether the UI thread is free
  // during the read.
  QTimer::singleShot(0, [&] { ticked = true; });
  QTest::qWait(20);
  EXPECT_TRUE(ticked) << "the loop runs while the file is checked";
  EXPECT_FALSE(held->onUiThread);
  // The open is still pending and nothing of its file has reached the workspace.
  EXPECT_FALSE(first.isReady());
  EXPECT_TRUE(workspace->nodes().isEmpty());

  QCoro::waitFor(p.openProject(quick));  // chosen later, done first
  ASSERT_EQ(workspace->nodes().size(), 1);
  EXPECT_EQ(workspace->nodes()[0].id, QStringLiteral("q"));
  // Lets the slow open finish after the quick one has been applied. Its result is now out of date
  // and has to be dropped, so the projector, the path and the poll count stay those of the quick
  // file.
  held->release.release();
  QCoro::waitFor(first);
  EXPECT_EQ(workspace->nodes()[0].id, QStringLiteral("q")) << "the earlier choice does not come back";
  EXPECT_EQ(p.state().currentFilePath, quick);
  EXPECT_EQ(workspace->pollPasses, 1);

  // A new project made while a file is read stands too.
  auto third = p.openProject(slow);
  ASSERT_TRUE(held->entered.tryAcquire(1, 5000));
  // Starting a new project makes the pending open out of date in the same way as a later open
  // does.
  p.newProject();
  // Still needed although the result is dropped: the worker is blocked until it is released, and
  // the wait below would not end.
  held->release.release();
  QCoro::waitFor(third);
  EXPECT_TRUE(workspace->nodes().isEmpty());
  EXPECT_FALSE(p.state().currentFilePath);
  // An open that was overtaken is not an error and leaves no entry.
  EXPECT_TRUE(log().isEmpty());
}

// A file far larger than any project is refused before it is read (this one is 64 MiB and one
// byte of holes), and something that is no regular file is not read at all.
TEST_F(ProjectStateTest, OpenRefusesOversizedFilesUnread) {
  auto& p = project();
  const QString huge = path(QStringLiteral("huge.tovan"));
  {
    // Growing the file by resize writes no data, and the inner block closes it before the open.
    // One byte above the limit is the smallest size that is refused.
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(maxProjectFileBytes + 1));
  }
  QCoro::waitFor(p.openProject(huge));
  ASSERT_EQ(log(), QStringList{QStringLiteral("Failed to open project: The project file is larger than 64 MiB")});
  EXPECT_FALSE(p.state().currentFilePath);
  // A refused file does not enter the recent list.
  EXPECT_TRUE(p.state().recentProjects.isEmpty());

  const QString fifo = path(QStringLiteral("fifo.tovan"));
  // As with the recent file, reading this one would block for lack of a writer, so the test would
  // hang if the kind of file were not checked first.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QCoro::waitFor(p.openProject(fifo));  // not a file: as a missing one, nothing logged
  // Still the single entry of the oversized file.
  EXPECT_EQ(log().size(), 1);
}

// However the workspace came to hold more than 500 projectors, a save fails with an error entry
// and leaves the old file as it was: saved, it could never be opened again.
TEST_F(ProjectStateTest, SaveOfMoreProjectorsThanAFileHoldsFails) {
  const QString file = savedProject(QStringLiteral("show.tovan"), {node("a")});
  const QByteArray before = readWholeFile(file).value();
  auto& p = project();
  QList<ProjectorNode> many;
  // The upper bound is included, so ids 0 to 500 make 501 projectors. The temporary byte array
  // lives until the end of the statement, long enough for node() to copy the text out of it.
  for (int i = 0; i <= maxProjectNodes; ++i) many.append(node(QByteArray::number(i).constData()));
  workspace->setNodes(many);
  EXPECT_FALSE(QCoro::waitFor(p.saveProject()));
  // The limit is checked before the old file is touched, so the project saved earlier can still be
  // opened.
  EXPECT_EQ(readWholeFile(file), before);
  EXPECT_TRUE(p.state().isDirty);
  ASSERT_EQ(log(), QStringList{QStringLiteral(
                       "Failed to save project: The project holds 501 projectors; a project file holds at most 500")});
  EXPECT_EQ(container.read(eventLogProvider).state().first().severity(), LogSeverity::error);
}

TEST_F(ProjectStateTest, PasswordsAreNeverInTheClearOnDisk) {
  // No protection is passed, so the notifier uses its own default in place of the fake, which only
  // encodes in Base64.
  container.overrideWith(projectStateProvider, [this](ProviderContainer& c) {
    return new ProjectStateNotifier(c, {.dialogs = dialogs, .workspace = workspace, .computers = computers});
  });
  auto& p = project();
  workspace->setNodes({node("a"), node("b")});
  dialogs->saveAnswers = {path(QStringLiteral("real.tovan"))};
  ASSERT_TRUE(QCoro::waitFor(p.saveProjectAs()));
  const QByteArray bytes = readWholeFile(path(QStringLiteral("real.tovan"))).value();
  EXPECT_FALSE(bytes.contains("hunter2"));
  // Finding the Base64 form would mean that the password was encoded but not encrypted.
  EXPECT_FALSE(bytes.contains(QByteArray("hunter2-a").toBase64()));
  EXPECT_FALSE(bytes.contains("\"password\""));
  // One protected value for each of the two projectors.
  EXPECT_EQ(bytes.count("\"passwordProtected\""), 2);

  // Empties the workspace first, so the password checked below can only have come from the file.
  p.newProject();
  QCoro::waitFor(p.openProject(path(QStringLiteral("real.tovan"))));
  ASSERT_EQ(workspace->nodes().size(), 2);
  EXPECT_EQ(workspace->nodes()[0].password, QStringLiteral("hunter2-a"));
}

TEST_F(ProjectStateTest, DamagedKeyFileFailsTheSaveWithTheReason) {
  container.overrideWith(projectStateProvider, [this](ProviderContainer& c) {
    return new ProjectStateNotifier(c, {.dialogs = dialogs, .workspace = workspace, .computers = computers});
  });
  const QString keyFile = userFolder.file(QStringLiteral("password_key.bin"));
  // Put in place before the first save, with the protection left at its default so that this key
  // file is the one used.
  ASSERT_TRUE(writeFileAtomically(keyFile, "not a key"));
  auto& p = project();
  workspace->setNodes({node("a")});
  dialogs->saveAnswers = {path(QStringLiteral("show.tovan"))};
  EXPECT_FALSE(QCoro::waitFor(p.saveProjectAs()));
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("show.tovan"))));
  // The unreadable key file stays byte for byte as it was; it is not replaced by a new key.
  EXPECT_EQ(readWholeFile(keyFile), QByteArray("not a key"));
  ASSERT_EQ(log().size(), 1);
  const QString entry = log().first();
  EXPECT_TRUE(entry.startsWith(QStringLiteral("Failed to save project: "))) << entry.toStdString();
  // The operator learns which file is concerned and what is wrong with it, not just that the save
  // failed.
  EXPECT_TRUE(entry.contains(keyFile) && entry.contains(QStringLiteral("damaged"))) << entry.toStdString();
  EXPECT_TRUE(p.state().isDirty);
}

// Runs with the real computer list holder in place of the fake. A file that has a computers array
// replaces the list, even when the array is empty; a file without one leaves the list as it is.
TEST_F(ProjectStateTest, ComputerListIsSavedAndReplacedOnlyWhenTheFileHoldsIt) {
  ComputerListSettings listSettings;
  // The runner and the probers are fakes, so loading computers starts no process and probes no
  // host.
  listSettings.processRunner = std::make_shared<test::FakeProcessRunner>();
  listSettings.makeProber = [] { return std::make_unique<test::FakeComputerProber>(); };
  container.overrideWith(computerListProvider,
                         [listSettings](ProviderContainer& c) { return new ComputerListNotifier(c, listSettings); });
  // The computers setting is left out, so the notifier falls back on the list in the container, as
  // the checks on that list show.
  container.overrideWith(projectStateProvider, [this](ProviderContainer& c) {
    return new ProjectStateNotifier(c, {.dialogs = dialogs, .protection = protection, .workspace = workspace});
  });
  auto& list = container.watch(computerListProvider, &watcher);
  list.addComputers({computer("c1"), computer("c2")});
  const QString file = savedProject(QStringLiteral("pcs.tovan"), {node("a")});
  EXPECT_TRUE(readWholeFile(file).value().contains("\"computers\":[{\"id\":\"c1\""));

  // The list now has three computers while the file saved above holds two, so the sizes below tell
  // whether it was kept or replaced.
  list.addComputer(computer("c3"));
  EXPECT_FALSE(project().state().isDirty) << "computers are not tracked";
  const QString without = path(QStringLiteral("without.tovan"));
  ASSERT_TRUE(writeFileAtomically(without, R"({"nodes":[]})"));
  QCoro::waitFor(project().openProject(without));
  EXPECT_EQ(list.state().size(), 3);

  QCoro::waitFor(project().openProject(file));
  ASSERT_EQ(list.state().size(), 2);
  EXPECT_EQ(list.state()[1].id, QStringLiteral("c2"));
  // A loaded computer starts as offline, since its connection status is not known until it is
  // probed.
  EXPECT_EQ(list.state()[1].connectionStatus, ComputerConnectionStatus::offline);

  const QString emptied = path(QStringLiteral("emptied.tovan"));
  // The array is there but empty, which clears the list. The group has no color, so it also shows
  // the default that is filled in.
  ASSERT_TRUE(writeFileAtomically(emptied, R"({"nodes":[],"computers":[],"computerGroups":[{"id":"g","name":"G"}]})"));
  QCoro::waitFor(project().openProject(emptied));
  EXPECT_TRUE(list.state().isEmpty());
  ASSERT_EQ(list.groups().size(), 1);
  EXPECT_EQ(list.groups()[0].color, 0xFF2196F3u);
  QTest::qWait(5);  // let the probes started by the loads finish
}

// The name is what follows the last separator, and both slash and backslash count on every
// platform. In the mixed path the last one is a backslash, which gives c.tovan. Text without a
// separator comes back whole, and a path that ends in one gives an empty name.
TEST(ProjectStateNamesTest, FileName) {
  EXPECT_EQ(ProjectStateNotifier::fileName(QStringLiteral("/home/op/show.tovan")), QStringLiteral("show.tovan"));
  EXPECT_EQ(ProjectStateNotifier::fileName(QStringLiteral("C:\\Shows\\a/b\\c.tovan")), QStringLiteral("c.tovan"));
  EXPECT_EQ(ProjectStateNotifier::fileName(QStringLiteral("plain")), QStringLiteral("plain"));
  EXPECT_EQ(ProjectStateNotifier::fileName(QStringLiteral("dir/")), QString());
}

}  // namespace
}  // namespace halvex
