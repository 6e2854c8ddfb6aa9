// The project state and the scheduler over the application's own workspace holder.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "features/workspace/presentation/providers/project_state_provider.h"
#include "features/workspace/presentation/providers/scheduled_tasks_provider.h"
#include "features/workspace/presentation/providers/workspace_harness.h"
#include "support/fake_password_protection.h"
#include "support/fake_project_sources.h"
#include "support/temp_user_folder.h"

namespace halvex {
namespace {

// Puts both holders on top of the workspace that the harness supplies, with only the clock, the
// dialogs, the password protection and the computers faked. The factories capture this and use
// clock and dialogs, which are declared before h and so outlive the container in it.
class ProjectOverWorkspaceTest : public ::testing::Test {
 protected:
  ProjectOverWorkspaceTest() {
    h.container.overrideWith(scheduledTasksProvider,
                             [this](ProviderContainer& c) { return new ScheduledTasksNotifier(c, {.clock = clock}); });
    h.container.overrideWith(projectStateProvider, [this](ProviderContainer& c) {
      return new ProjectStateNotifier(c, {.dialogs = dialogs,
                                          .protection = std::make_shared<test::FakePasswordProtection>(),
                                          .computers = std::make_shared<test::FakeProjectComputers>()});
    });
  }
  // Watching keeps the holder alive between calls, so it goes on following the workspace while a
  // test edits it.
  ProjectStateNotifier& project() { return h.container.watch(projectStateProvider, &watcher); }
  QString path(const char* name) const { return QDir(files.path()).filePath(QString::fromLatin1(name)); }

  test::TempUserFolder userFolder;
  QTemporaryDir files;
  // Ten seconds into the minute of the 09:00 task below, so that task is due when the scheduler
  // checks.
  std::shared_ptr<test::FakeClock> clock =
      std::make_shared<test::FakeClock>(QDateTime(QDate(2026, 1, 5), QTime(9, 0, 10)));
  std::shared_ptr<test::FakeProjectFileDialogs> dialogs = std::make_shared<test::FakeProjectFileDialogs>();
  test::WorkspaceHarness h;
  QObject watcher;
};

TEST_F(ProjectOverWorkspaceTest, OpenReplacesTheWorkspaceAndTracksItsChanges) {
  auto& p = project();
  h.ws->setGroups({{"g1", "Stage", 0xff336699u, "/group/stage"}});
  h.ws->setNodes({test::node("a").copyWith({.groupId = std::optional<QString>("g1")})});
  // saveProjectAs takes its path from the dialogs, so the answer has to be queued before the call.
  dialogs->saveAnswers.push_back(path("a.tovan"));
  ASSERT_TRUE(QCoro::waitFor(p.saveProjectAs()));
  EXPECT_FALSE(p.state().isDirty);

  // Changes after the save: a new projector and an undoable group edit.
  h.ws->addProjectors({ProjectorEntry{.ip = "127.0.0.1", .port = 9}});
  h.ws->addGroup({"g2", "Floor", 0xff000000u, "/group/floor"});
  EXPECT_TRUE(p.state().isDirty);
  // Proves there is an undo step to lose; without it the canUndo check after the open would hold
  // trivially.
  ASSERT_TRUE(h.ws->canUndo());

  QCoro::waitFor(p.openProject(path("a.tovan")));
  // The file was written before the second projector and g2 were added, so both must be gone: the
  // open replaces the lists and does not merge into them.
  ASSERT_EQ(h.ws->state().size(), 1);
  EXPECT_EQ(h.ws->state()[0].id, "a");
  EXPECT_EQ(h.ws->state()[0].groupId, std::optional<QString>("g1"));
  ASSERT_EQ(h.ws->groups().size(), 1);
  EXPECT_EQ(h.ws->groups()[0].id, "g1");
  // An undo step kept across the open would bring edits of the previous workspace into the opened
  // project.
  EXPECT_FALSE(h.ws->canUndo());
  EXPECT_FALSE(p.state().isDirty);

  // The clean state after the open must not come from having stopped listening: the next edit
  // still counts.
  h.ws->updateNode("a", "127.0.0.2", "admin", "");
  EXPECT_TRUE(p.state().isDirty);
}

TEST_F(ProjectOverWorkspaceTest, WhatProjectorsReportNeverMakesTheProjectDirty) {
  auto& p = project();
  h.ws->setNodes({test::node("a"), test::node("b")});
  dialogs->saveAnswers.push_back(path("a.tovan"));
  ASSERT_TRUE(QCoro::waitFor(p.saveProjectAs()));
  ASSERT_FALSE(p.state().isDirty);
  // These fields and the x below go through the same updateRecord, so what makes the project dirty
  // is the field that changed and not the method called.
  h.ws->updateRecord("a", {.powerStatus = PowerStatus::on, .connectionStatus = ConnectionStatus::connected,
                           .runtime = QStringLiteral("00012H"), .errors = QStringLiteral("Lamp failure")});
  h.ws->updateRecord("b", {.shutterStatus = ShutterStatus::closed, .input = QStringLiteral("HDMI1")});
  EXPECT_FALSE(p.state().isDirty);
  // A position belongs to the project, unlike the reported values above.
  h.ws->updateRecord("b", {.x = 300.0});
  EXPECT_TRUE(p.state().isDirty);
}

TEST_F(ProjectOverWorkspaceTest, SchedulerSendsThroughTheWorkspace) {
  auto fake = test::startedFake(3);
  h.ws->setNodes({test::nodeFor(*fake, "a")});
  ScheduledTask t;
  t.id = "t1";
  t.name = "Morning";
  t.command = "PON";
  t.commandLabel = "Power On";
  t.scheduleType = ScheduleType::daily;
  t.timeOfDay = "09:00";
  auto& tasks = h.container.read(scheduledTasksProvider);
  tasks.setTasks({t});

  QCoro::waitFor(tasks.checkAndExecuteTasks());
  EXPECT_EQ(fake->exchangeCount("PON"), 1);
  EXPECT_TRUE(h.messages().contains(QStringLiteral("[Scheduler] \"Morning\"")));
  // The send leaves its own log line besides the scheduler's, and exactly one, as there is one
  // projector. A failure prints the whole log.
  EXPECT_TRUE(h.messages().filter("Sent: ").size() == 1) << h.messages().join('\n').toStdString();
}

}  // namespace
}  // namespace halvex
