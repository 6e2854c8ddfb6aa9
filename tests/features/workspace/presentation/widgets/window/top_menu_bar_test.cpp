/*
 * Drives the menu bar inside a whole main screen: entries are found by caption and triggered, and
 * the effect is read from the settings, the project, the scripted questions and dialogs, or the
 * window. Answers are queued before the entry that uses them is triggered, because the question or
 * dialog takes them when it is asked. Some entries finish their work later in the event loop, so
 * those tests turn the loop before they check. A fresh harness in each test keeps history, recent
 * projects and answers apart.
 */
#include "features/workspace/presentation/widgets/window/top_menu_bar.h"

#include "core/services/docs_service.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/desktop_services_provider.h"
#include "features/workspace/presentation/widgets/event_log/event_log_panel.h"
#include "support/fake_desktop_opener.h"
#include "support/gui_main_screen_harness.h"
#include "support/spin.h"

#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>

namespace halvex {
namespace {

using test::MainScreenHarness;

// Separators become "--", so one list comparison covers the grouping and order of a menu as well
// as its captions.
QStringList texts(QMenu* menu) {
  QStringList out;
  for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("--") : a->text());
  return out;
}

// The key shown beside an entry is just the part of its text after the tab, which Qt menus draw in
// the shortcut column. The actions themselves must carry no shortcut, or Qt would make them react
// to the key as well.
TEST(TopMenuBarTest, MenusEntriesAndCaptionsButNoKeys) {
  MainScreenHarness h;
  TopMenuBar* bar = h.screen->menuBar();
  QStringList titles;
  for (QAction* a : bar->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"文件", "编辑", "视图", "帮助"}));
  EXPECT_EQ(texts(bar->fileMenu()), (QStringList{"新建项目\tCtrl+N", "打开项目\tCtrl+O", "打开最近", "--", "保存\tCtrl+S",
                                                 "另存为…\tCtrl+Shift+S", "--", "退出\tCtrl+Q"}));
  EXPECT_EQ(texts(bar->editMenu()),
            (QStringList{"撤销\tCtrl+Z", "重做\tCtrl+Y", "--", "刷新\tF5", "管理分组", "定时任务", "首选项"}));
  EXPECT_EQ(texts(bar->viewMenu()),
            (QStringList{"控制面板\tCtrl+1", "监控视图\tCtrl+2", "电脑管理\tCtrl+3", "--", "显示日志"}));
  EXPECT_EQ(texts(bar->helpMenu()), (QStringList{"键盘快捷键", "OSC 参考", "配置教程", "--", "关于"}));
  for (QMenu* m : {bar->fileMenu(), bar->recentMenu(), bar->editMenu(), bar->viewMenu(), bar->helpMenu()}) {
    for (QAction* a : m->actions()) {
      EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
      EXPECT_TRUE(a->shortcuts().isEmpty()) << a->text().toStdString();
    }
    EXPECT_GE(m->minimumWidth(), TopMenuBar::entryWidth);
  }
}

TEST(TopMenuBarTest, UndoAndRedoFollowTheHistory) {
  MainScreenHarness h;
  TopMenuBar* bar = h.screen->menuBar();
  // Entries are looked up by the caption before the tab, without the key text. The pointers are
  // kept across the changes below, so the menu has to update these actions in place; rebuilding
  // them would leave the pointers dangling.
  QAction* undo = bar->entry(QStringLiteral("撤销"));
  QAction* redo = bar->entry(QStringLiteral("重做"));
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  h.makeDirty();
  EXPECT_TRUE(undo->isEnabled());
  // The change is a single history step: one undo empties the workspace and one redo brings its
  // node back.
  undo->trigger();
  EXPECT_TRUE(h.workspace().state().isEmpty());
  EXPECT_TRUE(redo->isEnabled());
  redo->trigger();
  EXPECT_EQ(h.workspace().state().size(), 1);
}

TEST(TopMenuBarTest, ViewEntriesAndTheLogSwitchShowTheirChecks) {
  MainScreenHarness h;
  TopMenuBar* bar = h.screen->menuBar();
  auto& settings = h.container.read(appSettingsProvider);
  QAction* controls = bar->entry(QStringLiteral("控制面板"));
  QAction* computers = bar->entry(QStringLiteral("电脑管理"));
  QAction* logs = bar->entry(QStringLiteral("显示日志"));
  EXPECT_TRUE(controls->isChecked());
  computers->trigger();
  EXPECT_EQ(settings.state().workspaceView, WorkspaceView::computerManager);
  EXPECT_TRUE(computers->isChecked());
  EXPECT_FALSE(controls->isChecked());
  // Choosing the current view again keeps it.
  computers->trigger();
  // A checkable action on its own flips its mark each time it is triggered, so a second choice
  // would clear it; a view entry has to stay checked while its view is current.
  EXPECT_TRUE(computers->isChecked());

  EXPECT_FALSE(logs->isChecked());
  logs->trigger();
  EXPECT_TRUE(settings.state().showLogs);
  EXPECT_TRUE(logs->isChecked());
  // The panel exists just while the log is shown: the getter gives null again after the second
  // trigger. Both are read without turning the event loop, so the switch must act at once.
  EXPECT_NE(h.screen->eventLogPanel(), nullptr);
  logs->trigger();
  EXPECT_FALSE(settings.state().showLogs);
  EXPECT_FALSE(logs->isChecked());
  EXPECT_EQ(h.screen->eventLogPanel(), nullptr);
  // Saved at once.
  QFile file(h.folder.file(QStringLiteral("app_settings.json")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The match is on raw bytes, so it relies on compact JSON with no space after the colon as well
  // as on the value.
  EXPECT_TRUE(file.readAll().contains("\"workspaceView\":\"computerManager\""));
}

TEST(TopMenuBarTest, RecentProjects) {
  MainScreenHarness h;
  TopMenuBar* bar = h.screen->menuBar();
  EXPECT_EQ(texts(bar->recentMenu()), QStringList{QStringLiteral("(无最近项目)")});
  // The placeholder is a real action in the menu, so it has to be disabled to keep it from being
  // chosen.
  EXPECT_FALSE(bar->recentMenu()->actions().front()->isEnabled());

  // Two saved projects, the newest first; names stand as they are written.
  const QString a = h.folder.root() + QStringLiteral("/R&D <b>show.tovan");
  const QString b = h.folder.root() + QStringLiteral("/b.tovan");
  for (const QString& path : {a, b}) {
    // One path is queued for each save, and the wait runs that save to its end before the next,
    // which fixes the order of the list.
    h.fakes.dialogs->saveAnswers.push_back(path);
    ASSERT_TRUE(QCoro::waitFor(h.project().saveProjectAs()));
  }
  // b was saved last and so comes first. A single "&" in a menu text marks a mnemonic and would
  // vanish, so "R&D" has to appear as "R&&D"; the angle brackets stay as they are.
  EXPECT_EQ(texts(bar->recentMenu()),
            (QStringList{"b.tovan", "R&&D <b>show.tovan", "--", "清除最近项目"}));

  // Choosing one with unsaved changes asks first; cancelled, nothing opens.
  h.makeDirty();
  h.questions()->answer(QStringLiteral("cancel"));
  // Index 1 is the older project, a, while b is open, so the current path shows whether the
  // cancelled choice opened anything.
  bar->recentMenu()->actions().at(1)->trigger();
  QTest::qWait(5);
  EXPECT_EQ(h.project().state().currentFilePath, b);
  h.questions()->answer(QStringLiteral("discard"));
  bar->recentMenu()->actions().at(1)->trigger();
  // The file is read and checked on a worker.
  EXPECT_TRUE(test::spinUntil([&] { return h.project().state().currentFilePath == a; }));
  // One question for the cancelled choice and one for the discarded one; discarding does not ask
  // again before the file opens.
  EXPECT_EQ(h.questions()->asked.size(), 2);

  bar->entry(QStringLiteral("清除最近项目"))->trigger();
  EXPECT_EQ(texts(bar->recentMenu()), QStringList{QStringLiteral("(无最近项目)")});
}

TEST(TopMenuBarTest, ACleanProjectActsWithoutAQuestion) {
  MainScreenHarness h;
  TopMenuBar* bar = h.screen->menuBar();
  // An empty answer stands for a cancelled open dialog. The count of 1 below also shows that the
  // new-project entry brings up no open dialog.
  h.fakes.dialogs->openAnswers.push_back(std::nullopt);
  bar->entry(QStringLiteral("新建项目"))->trigger();
  bar->entry(QStringLiteral("打开项目"))->trigger();
  QTest::qWait(5);
  EXPECT_EQ(h.fakes.dialogs->openDialogs, 1);
  bar->entry(QStringLiteral("退出"))->trigger();
  QTest::qWait(5);
  EXPECT_TRUE(h.window().destroyed);
  EXPECT_FALSE(h.container.appClosing());
  EXPECT_TRUE(h.questions()->asked.isEmpty());
}

TEST(TopMenuBarTest, OpenWithChangesSavedButTheSaveDialogCancelledOpensNothing) {
  MainScreenHarness h;
  h.makeDirty();
  h.questions()->answer(QStringLiteral("save"));
  h.fakes.dialogs->saveAnswers.push_back(std::nullopt);
  h.screen->menuBar()->entry(QStringLiteral("打开项目"))->trigger();
  QTest::qWait(5);
  // The suggested name proves that the save dialog was reached. Cancelling it counts as not saved,
  // so the open dialog must not follow and the changes stay unsaved.
  EXPECT_EQ(h.fakes.dialogs->suggestedNames, QStringList{QStringLiteral("project.tovan")});
  EXPECT_EQ(h.fakes.dialogs->openDialogs, 0);
  EXPECT_TRUE(h.project().state().isDirty);
}

TEST(TopMenuBarTest, ExitWithChangesDiscardedDestroysTheWindowWithoutSaving) {
  MainScreenHarness h;
  h.makeDirty();
  h.questions()->answer(QStringLiteral("discard"));
  h.screen->menuBar()->entry(QStringLiteral("退出"))->trigger();
  QTest::qWait(5);
  EXPECT_TRUE(h.window().destroyed);
  // No suggested name means that no save dialog was shown on the way out.
  EXPECT_TRUE(h.fakes.dialogs->suggestedNames.isEmpty());
  EXPECT_FALSE(h.container.appClosing());
}

TEST(TopMenuBarTest, TheUnsavedChangesQuestion) {
  MainScreenHarness h;
  // Nothing to save: true without asking.
  EXPECT_TRUE(QCoro::waitFor(TopMenuBar::confirmUnsavedChanges(h.container, h.screen.get())));
  EXPECT_TRUE(h.questions()->asked.isEmpty());
  h.makeDirty();
  // Each script queues one response for the next question. Just an explicit discard gives true
  // here; a dismissed or failed question counts as a refusal, so unsaved work is not lost by
  // accident.
  struct Case {
    const char* name;
    std::function<void(test::ScriptedQuestions&)> script;
    bool want;
  } cases[] = {
      {"discard", [](auto& q) { q.answer("discard"); }, true},
      {"cancel", [](auto& q) { q.answer("cancel"); }, false},
      {"closed without an answer", [](auto& q) { q.dismiss(); }, false},
      {"could not be asked", [](auto& q) { q.fail(); }, false},
      {"save, dialog cancelled", [](auto& q) { q.answer("save"); }, false},
  };
  // The cases share one unsaved project. Discard comes first and must leave it marked as changed,
  // or the cancel case would return true without asking.
  for (const auto& c : cases) {
    c.script(*h.questions());
    EXPECT_EQ(QCoro::waitFor(TopMenuBar::confirmUnsavedChanges(h.container, h.screen.get())), c.want) << c.name;
  }
  // This refers to an element inside the list of asked questions, so it must not be used after the
  // next question is asked: the list may move its elements when it grows.
  const Question& q = h.questions()->asked.front();
  EXPECT_EQ(q.title, QStringLiteral("未保存的更改"));
  EXPECT_EQ(q.text, QStringLiteral("您有未保存的更改。是否要在继续前保存？"));
  EXPECT_FALSE(q.dismissible);
  ASSERT_EQ(q.buttons.size(), 3);
  EXPECT_EQ(q.buttons[0].caption, QStringLiteral("取消"));
  EXPECT_EQ(q.buttons[1].caption, QStringLiteral("放弃"));
  EXPECT_EQ(q.buttons[2].caption, QStringLiteral("保存"));
  EXPECT_EQ(q.buttons[2].style, ButtonStyle::filled);
  EXPECT_EQ(q.buttons[2].id, QStringLiteral("save"));

  // A save that is written gives true and leaves the project clean.
  h.questions()->answer(QStringLiteral("save"));
  // With a path to write to, the same "save" answer that gave false in the table now gives true.
  h.fakes.dialogs->saveAnswers.push_back(h.folder.root() + QStringLiteral("/x.tovan"));
  EXPECT_TRUE(QCoro::waitFor(TopMenuBar::confirmUnsavedChanges(h.container, h.screen.get())));
  EXPECT_FALSE(h.project().state().isDirty);
}

TEST(TopMenuBarTest, RefreshPollsAndHelpEntriesAreSafeWithoutAnOpener) {
  MainScreenHarness h;
  h.screen->menuBar()->entry(QStringLiteral("OSC 参考"))->trigger();  // no opener installed: nothing opens
  for (const char* label : {"管理分组", "定时任务", "首选项", "键盘快捷键", "配置教程", "关于", "刷新"})
    h.screen->menuBar()->entry(QString::fromUtf8(label))->trigger();
  // Lets work queued by the entries run, so that a late failure falls inside this test.
  QTest::qWait(5);
  EXPECT_FALSE(h.window().destroyed);
}

TEST(TopMenuBarTest, TheOscReferenceOpensAsTheWrittenFile) {
  MainScreenHarness h;
  // The factory below shares ownership of this opener, so the test can still read what was opened
  // after the holder has been built around it.
  auto opener = std::make_shared<test::FakeDesktopOpener>();
  h.container.invalidate(desktopServicesProvider);
  // The screen already exists when the provider is replaced, so the menu has to read it when the
  // entry is triggered; a holder kept from construction would bypass this opener.
  h.container.overrideWith(desktopServicesProvider, [opener](ProviderContainer& c) {
    return new DesktopServicesHolder(c, std::make_shared<test::FakeProcessRunner>(), opener);
  });
  h.screen->menuBar()->entry(QStringLiteral("OSC 参考"))->trigger();
  // Stops the test here if nothing was opened, since the next checks index the first element.
  ASSERT_EQ(opener->opened.size(), 1);
  EXPECT_TRUE(opener->opened[0].isLocalFile());
  EXPECT_EQ(opener->opened[0].toLocalFile(), DocsService::oscReferencePath());
  EXPECT_TRUE(QFile::exists(DocsService::oscReferencePath()));
}

}  // namespace
}  // namespace halvex
