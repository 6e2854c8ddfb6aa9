/*
 * Exercises the group list and the group editor over a workspace harness, with a fixed clock and
 * scripted answers to the delete question. The list is opened first and follows the workspace:
 * whatever the editor or a deletion changes there comes back as rebuilt rows, so tests wait for
 * the rows instead of reading them at once. The editor lies on top of the list as the last open
 * frame and can also be opened by itself, in which case its task returns the saved group or
 * nothing.
 */
#include "features/workspace/presentation/widgets/dialogs/groups/group_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "features/workspace/presentation/providers/workspace_harness.h"
#include "features/workspace/presentation/widgets/dialogs/groups/group_editor_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/groups/manage_groups_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/groups/group_rules.h"
#include "features/workspace/presentation/widgets/dialogs/projector/form_field.h"
#include "support/gui_scripted_questions.h"

namespace halvex {
namespace {

using test::spinUntil;

class GroupDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(1000, 700);
    window.show();
    // Installed before any dialog opens, so the delete question is answered from the script
    // instead of waiting for a person.
    questions = test::ScriptedQuestions::install(h.container);
    // The time in milliseconds and the extra 456 microseconds join to 1700000000123456, the start
    // of the id that a new group gets.
    clock()->set(QDateTime::fromMSecsSinceEpoch(1700000000123));
    clock()->setMicroExtra(456);
  }
  void TearDown() override {
    while (!DialogFrame::openFrames().isEmpty()) DialogFrame::openFrames().last()->reject();
    // Gives the closed dialogs a few turns of the event loop while the harness and the window
    // still exist.
    spinUntil([] { return false; }, 20);
  }
  // An unchecked cast, valid only as long as the harness puts a FakeClock into its settings.
  test::FakeClock* clock() { return static_cast<test::FakeClock*>(h.ws->settings().clock.get()); }

  // Three groups; g1 holds two projectors, g2 one.
  void populate() {
    // g3 is the odd one: it has no address and a colour outside the palette, which the editing
    // test relies on, and no projector belongs to it.
    h.ws->setGroups({{"g1", "Main Stage", 0xFF2196F3, "/group/main-stage"},
                     {"g2", "Side", 0xFF4CAF50, "/group/side"},
                     {"g3", "Old", 0xFF123456, ""}});
    QList<ProjectorNode> nodes;
    // p0 and p1 go to g1, p2 to g2, and p3 stays without a group.
    for (int i = 0; i < 4; ++i) {
      ProjectorNode n = test::node(QString("p%1").arg(i));
      if (i < 2) n.groupId = QString("g1");
      if (i == 2) n.groupId = QString("g2");
      nodes << n;
    }
    h.ws->setNodes(nodes);
  }

  ManageGroupsDialog* openList() {
    showManageGroupsDialog(h.container, &window);
    // The list is the bottom frame, so it is found at index 0; value() gives nullptr when nothing
    // is open.
    return qobject_cast<ManageGroupsDialog*>(DialogFrame::openFrames().value(0));
  }
  // The list's "新建分组": the editor for a new group.
  GroupEditorDialog* openNewFromList() {
    ManageGroupsDialog* d = openList();
    if (!d) return nullptr;
    QTest::mouseClick(d->newGroupButton(), Qt::LeftButton);
    return topEditor();
  }
  static GroupEditorDialog* topEditor() {
    return qobject_cast<GroupEditorDialog*>(DialogFrame::openFrames().isEmpty() ? nullptr
                                                                                : DialogFrame::openFrames().last());
  }
  static QStringList rowTexts(ManageGroupsDialog* d, const char* child) {
    QStringList out;
    // The child is used without a null check, so each row must have a label of that object name.
    for (QWidget* row : d->rows()) out << row->findChild<QLabel*>(child)->text();
    return out;
  }
  static void type(GroupEditorDialog* e, const QString& text) {
    e->nameField()->edit()->clear();
    QTest::keyClicks(e->nameField()->edit(), text);
  }
  static void save(GroupEditorDialog* e) { QTest::mouseClick(e->saveButton(), Qt::LeftButton); }

  // Declared before window and so destroyed after it; widgets in the window never outlive the
  // workspace they show.
  test::WorkspaceHarness h;
  QWidget window;
  std::shared_ptr<test::ScriptedQuestions> questions;
};

TEST_F(GroupDialogsTest, TheListShowsEachGroupWithItsCountLine) {
  ManageGroupsDialog* d = openList();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->titleText(), "管理分组");
  EXPECT_EQ(d->size(), QSize(460, 480));
  EXPECT_EQ(d->newGroupButton()->text(), "新建分组");
  EXPECT_TRUE(d->findChild<QLabel*>("NoGroups")->isVisible());
  EXPECT_TRUE(d->rows().isEmpty());
  // The list is already open and empty here, so the rows can come only from following the
  // workspace.
  populate();  // republished: the list follows
  EXPECT_FALSE(d->findChild<QLabel*>("NoGroups")->isVisible());
  EXPECT_EQ(rowTexts(d, "GroupName"), (QStringList{"Main Stage", "Side", "Old"}));
  // The count takes the singular for one only, zero being plural, and a group without an address
  // loses the separator as well.
  EXPECT_EQ(rowTexts(d, "GroupCount"),
            (QStringList{"2 projectors  ·  /group/main-stage", "1 projector  ·  /group/side", "0 projectors"}));
  EXPECT_EQ(d->findChild<QToolButton*>("EditGroup:g1")->toolTip(), "编辑");
  EXPECT_EQ(d->findChild<QToolButton*>("DeleteGroup:g1")->toolTip(), "删除");
}

TEST_F(GroupDialogsTest, ANewGroupIsAppendedWithItsTrimmedNameAddressAndFirstColour) {
  populate();
  ManageGroupsDialog* d = openList();
  QTest::mouseClick(d->newGroupButton(), Qt::LeftButton);
  GroupEditorDialog* e = topEditor();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->titleText(), "新建分组");
  EXPECT_EQ(e->width(), 380);
  EXPECT_EQ(e->saveButton()->text(), "创建");
  EXPECT_EQ(e->nameField()->labelText(), "分组名称");
  EXPECT_EQ(e->nameField()->text(), "");
  ASSERT_EQ(e->swatches().size(), 16);
  EXPECT_TRUE(e->swatches()[0]->isChecked());
  EXPECT_EQ(e->currentColor(), 0xFFF44336u);
  QTest::mouseClick(e->swatches()[9], Qt::LeftButton);
  EXPECT_EQ(e->currentColor(), 0xFF4CAF50u);
  EXPECT_FALSE(e->swatches()[0]->isChecked());
  EXPECT_TRUE(e->swatches()[9]->isChecked());
  type(e, "  Main (Front) ");
  QTest::keyClick(e->nameField()->edit(), Qt::Key_Return);  // Enter does not save
  EXPECT_EQ(topEditor(), e);
  save(e);
  // One frame left means that the editor has closed and the list beneath it is still there.
  spinUntil([&] { return DialogFrame::openFrames().size() == 1; });
  const QList<ProjectorGroup> groups = h.ws->groups();
  ASSERT_EQ(groups.size(), 4);
  const ProjectorGroup& g = groups.back();
  EXPECT_EQ(g.name, "Main (Front)");
  // The blank and the opening bracket fold into one dash; the closing bracket leaves the dash at
  // the end, which is kept.
  EXPECT_EQ(g.oscAddress, "/group/main-front-");
  EXPECT_EQ(g.color, 0xFF4CAF50u);
  EXPECT_TRUE(g.id.startsWith("1700000000123456_")) << g.id.toStdString();
  EXPECT_TRUE(h.ws->canUndo());
  ASSERT_TRUE(spinUntil([&] { return d->rows().size() == 4; }));
  EXPECT_EQ(rowTexts(d, "GroupName").back(), "Main (Front)");
}

TEST_F(GroupDialogsTest, TheEditorRefusesBlankAndTakenNamesUntilTheNameChanges) {
  populate();
  // Two levels of optional: the outer one is filled when the editor has finished, the inner one
  // holds a group only if it was saved.
  auto result = std::make_shared<std::optional<std::optional<ProjectorGroup>>>();
  // The lambda captures nothing and takes what it needs as parameters, which are copied into the
  // coroutine. The shared result therefore stays valid even if the test returns before the dialog
  // is done.
  auto run = [](ProviderContainer& c, QWidget* w,
                std::shared_ptr<std::optional<std::optional<ProjectorGroup>>> out) -> QCoro::Task<> {
    auto saved = co_await showGroupEditorDialog(c, w);
    *out = saved;
  };
  // A QCoro task starts running at once and goes on until it has to wait, so the editor is already
  // up on the next line.
  run(h.container, &window, result);
  GroupEditorDialog* e = topEditor();
  ASSERT_TRUE(e);
  // A widget in an inactive window never has focus, so the check applies only where the platform
  // activated the window.
  EXPECT_TRUE(e->nameField()->edit()->hasFocus() || !window.isActiveWindow());
  struct Case {
    QString typed;
    QString error;
  };
  // Names are compared without regard to case, and "Main-Stage" is refused because it leads to the
  // address of "Main Stage". "old" must be refused although g3 stores no address to compare with.
  const std::vector<Case> cases = {
      {"   ", "分组名称不能为空"},
      {"main STAGE", "该分组名称已存在"},
      {"Main-Stage", "该分组名称已存在"},  // same address
      {"old", "该分组名称已存在"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    type(e, c.typed);
    save(e);
    EXPECT_EQ(e->nameField()->error(), c.error);
    EXPECT_EQ(topEditor(), e);
  }
  QTest::keyClicks(e->nameField()->edit(), "x");
  EXPECT_EQ(e->nameField()->error(), "");  // every change clears it
  EXPECT_EQ(h.ws->groups().size(), 3);
  e->reject();
  ASSERT_TRUE(spinUntil([&] { return result->has_value(); }));
  // The outer optional is filled and the inner one empty: finished, nothing saved.
  EXPECT_EQ(**result, std::nullopt);
}

TEST_F(GroupDialogsTest, ANamePastedWithLineBreaksIsRefusedBesideTheField) {
  populate();
  GroupEditorDialog* e = openNewFromList();
  ASSERT_TRUE(e);
  QLineEdit* field = e->nameField()->edit();
  // Goes through the clipboard and the paste key, the way in which line breaks reach a single-line
  // field.
  QGuiApplication::clipboard()->setText(QStringLiteral("Rear\nScreen\r\nWing"));
  field->setFocus();
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(field->text(), QStringLiteral("Rear\nScreen\r\nWing"));  // shown as blanks, held as typed
  // This message appears as soon as the text changes, before any attempt to save.
  EXPECT_EQ(e->nameField()->error(), "不能包含控制字符（如回车、换行）");
  save(e);
  ASSERT_EQ(topEditor(), e);  // refused: still open
  EXPECT_EQ(e->nameField()->error(), "不能包含控制字符（如回车、换行）");
  EXPECT_EQ(h.ws->groups().size(), 3);
  // Mended, the message goes and the name is saved as written.
  field->setText(QStringLiteral("Rear Screen Wing"));
  EXPECT_EQ(e->nameField()->error(), "");
  save(e);
  ASSERT_TRUE(spinUntil([&] { return DialogFrame::openFrames().size() == 1; }));
  ASSERT_EQ(h.ws->groups().size(), 4);
  EXPECT_EQ(h.ws->groups().back().name, "Rear Screen Wing");
  EXPECT_EQ(h.ws->groups().back().oscAddress, "/group/rear-screen-wing");
}

TEST_F(GroupDialogsTest, EditingKeepsTheIdAndReturnsTheGroupAlreadyInTheWorkspace) {
  populate();
  auto result = std::make_shared<std::optional<std::optional<ProjectorGroup>>>();
  // The group is taken by value, since the list it comes from is replaced while the editor is
  // open.
  auto run = [](ProviderContainer& c, QWidget* w, ProjectorGroup g,
                std::shared_ptr<std::optional<std::optional<ProjectorGroup>>> out) -> QCoro::Task<> {
    auto saved = co_await showGroupEditorDialog(c, w, g);
    *out = saved;
  };
  // A colour outside the palette marks no swatch and is kept; the missing address is computed.
  run(h.container, &window, h.ws->groups()[2], result);
  GroupEditorDialog* e = topEditor();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->titleText(), "编辑分组");
  EXPECT_EQ(e->saveButton()->text(), "保存");
  EXPECT_EQ(e->nameField()->text(), "Old");
  for (QAbstractButton* s : e->swatches()) EXPECT_FALSE(s->isChecked());
  save(e);
  ASSERT_TRUE(spinUntil([&] { return result->has_value(); }));
  // Saving without a change still fills in the address, built from the name, and keeps the colour
  // that no swatch stands for.
  const ProjectorGroup expected{"g3", "Old", 0xFF123456, "/group/old"};
  EXPECT_EQ(**result, expected);
  EXPECT_EQ(h.ws->groups()[2], expected);

  // Only the colour changed: no conflict with itself.
  result->reset();
  run(h.container, &window, h.ws->groups()[0], result);
  e = topEditor();
  EXPECT_TRUE(e->swatches()[5]->isChecked());  // 0xFF2196F3
  QTest::mouseClick(e->swatches()[0], Qt::LeftButton);
  save(e);
  ASSERT_TRUE(spinUntil([&] { return result->has_value(); }));
  EXPECT_EQ(h.ws->groups()[0], (ProjectorGroup{"g1", "Main Stage", 0xFFF44336, "/group/main-stage"}));
  EXPECT_EQ(h.ws->groups().size(), 3);
}

TEST_F(GroupDialogsTest, TheListOpensTheEditorForARow) {
  populate();
  ManageGroupsDialog* d = openList();
  QTest::mouseClick(d->findChild<QToolButton*>("EditGroup:g2"), Qt::LeftButton);
  GroupEditorDialog* e = topEditor();
  ASSERT_TRUE(e);
  type(e, "Side Wings");
  save(e);
  // value() returns an empty text for a missing row, so polling is harmless while the rows are
  // being rebuilt.
  ASSERT_TRUE(spinUntil([&] { return rowTexts(d, "GroupName").value(1) == "Side Wings"; }));
  EXPECT_EQ(rowTexts(d, "GroupCount").value(1), "1 projector  ·  /group/side-wings");
}

TEST_F(GroupDialogsTest, DeleteAsksWithTheCountAndClearsTheMemberships) {
  populate();
  ManageGroupsDialog* d = openList();
  // The answer has to be scripted before the click that asks. Dismissing counts as no, and the
  // wait after it gives a wrong deletion time to show.
  questions->dismiss();
  QTest::mouseClick(d->findChild<QToolButton*>("DeleteGroup:g1"), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return questions->asked.size() == 1; }));
  EXPECT_EQ(questions->asked[0].title, "删除分组");
  EXPECT_EQ(questions->asked[0].text, "确定要删除 \"Main Stage\" 吗？\n将有 2 台投影机被取消分配。");
  spinUntil([] { return false; }, 20);
  EXPECT_EQ(h.ws->groups().size(), 3);

  questions->answer("confirm");
  QTest::mouseClick(d->findChild<QToolButton*>("DeleteGroup:g3"), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return h.ws->groups().size() == 2; }));
  // asked keeps every question, so this is the second one. A group without projectors leaves out
  // the line with the count.
  EXPECT_EQ(questions->asked[1].text, "确定要删除 \"Old\" 吗？");
  questions->answer("confirm");
  QTest::mouseClick(d->findChild<QToolButton*>("DeleteGroup:g1"), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return h.ws->groups().size() == 1; }));
  // p0 and p1 must have lost their membership; an empty groupId also differs from "g1".
  for (const ProjectorNode& n : h.ws->state()) EXPECT_NE(n.groupId, std::optional<QString>("g1"));
  ASSERT_TRUE(spinUntil([&] { return d->rows().size() == 1; }));
  EXPECT_EQ(rowTexts(d, "GroupName"), QStringList{"Side"});
}

}  // namespace
}  // namespace halvex
