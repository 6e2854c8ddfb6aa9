/*
 * Drives the projector edit dialog with key presses and clicks against a workspace harness, then
 * checks the stored nodes and the undo state. Input is validated when save is pressed: a bad
 * address keeps the dialog open with a message, a good one closes it, stores the values and adds
 * an undo step. Cancelling or dismissing leaves the workspace as it was.
 */
#include "features/workspace/presentation/widgets/dialogs/projector/edit_projector_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ui/theme/app_theme.h"
#include "features/workspace/presentation/providers/workspace_harness.h"
#include "features/workspace/presentation/widgets/dialogs/projector/form_field.h"
#include "features/workspace/presentation/widgets/dialogs/projector/projector_dialogs.h"

namespace halvex {
namespace {

using test::spinUntil;

class EditProjectorDialogTest : public ::testing::Test {
 protected:
  // Node a shares its address with c, while b has another, which gives the tests both an allowed
  // duplicate and a forbidden one. Setting the nodes leaves nothing to undo, so canUndo later
  // speaks for the dialog.
  void SetUp() override {
    window.resize(1000, 700);
    window.show();
    ProjectorNode a = test::node("a").copyWith({.ipAddress = QString("127.0.0.1"),
                                                .port = 1,  // nothing listens: the re-check fails fast
                                                .login = QString("admin"),
                                                .password = QString("s3cret"),
                                                .connectionStatus = ConnectionStatus::connected});
    ProjectorNode b = test::node("b").copyWith({.ipAddress = QString("127.0.0.2"), .port = 1});
    ProjectorNode c = test::node("c").copyWith({.ipAddress = QString("127.0.0.1"), .port = 1});  // shares a's
    h.ws->setNodes({a, b, c});
  }
  void TearDown() override {
    while (!DialogFrame::openFrames().isEmpty()) DialogFrame::openFrames().last()->reject();
    spinUntil([] { return false; }, 20);
  }

  // The id must be one of the nodes from SetUp, since the lookup is dereferenced unchecked.
  EditProjectorDialog* open(const QString& id = "a") {
    showEditProjectorDialog(h.container, &window, *h.byId(id));
    return qobject_cast<EditProjectorDialog*>(DialogFrame::openFrames().value(0));
  }
  // Clears first, so the text replaces the old value; an empty text just leaves the field blank.
  // Real key presses pass through whatever input limits the field has.
  static void type(FormField* field, const QString& text) {
    field->edit()->clear();
    QTest::keyClicks(field->edit(), text);
  }
  static void save(EditProjectorDialog* d) { QTest::mouseClick(d->saveButton(), Qt::LeftButton); }

  // Declared before the window and so destroyed after it, keeping the container alive for the
  // dialogs.
  test::WorkspaceHarness h;
  QWidget window;
};

TEST_F(EditProjectorDialogTest, ShowsTheProjectorsValuesWithThePasswordMasked) {
  EditProjectorDialog* d = open();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->titleText(), "编辑投影机");
  EXPECT_EQ(d->width(), 400);
  EXPECT_EQ(d->ipField()->text(), "127.0.0.1");
  EXPECT_EQ(d->loginField()->text(), "admin");
  // The field still returns the plain text; only its display is masked.
  EXPECT_EQ(d->passwordField()->text(), "s3cret");
  EXPECT_EQ(d->passwordField()->edit()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(d->ipField()->labelText(), "IP 地址");
}

TEST_F(EditProjectorDialogTest, TheAddressRuleIsCheckedOnlyOnSaveAndItsMessageStaysUntilTheNextPress) {
  EditProjectorDialog* d = open();
  struct Case {
    QString ip;
    QString message;
  };
  // Empty, too few parts, a trailing space that is not trimmed, a leading zero, and the address of
  // b.
  const std::vector<Case> cases = {
      {"", "IP 地址是必需的"},           {"127.0.0", "IP 地址格式无效"},      {"127.0.0.3 ", "IP 地址格式无效"},
      {"127.0.0.02", "IP 地址格式无效"}, {"127.0.0.2", "此 IP 地址已被使用"},
  };
  const QLabel* label = d->ipField()->findChild<QLabel*>("FieldLabel");
  EXPECT_EQ(label->palette().color(QPalette::WindowText), AppTheme::current().primary);
  // All cases run in one dialog, so each refused save must leave it open for the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ip.toStdString());
    type(d->ipField(), c.ip);
    save(d);
    EXPECT_EQ(d->ipField()->error(), c.message);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), AppTheme::current().error);
    EXPECT_FALSE(DialogFrame::openFrames().isEmpty());
  }
  type(d->ipField(), "127.0.0.9");
  EXPECT_EQ(d->ipField()->error(), "此 IP 地址已被使用");  // typing checks nothing
  EXPECT_FALSE(h.ws->canUndo());
  // Login and password may be empty; only the address is required.
  type(d->loginField(), "");
  type(d->passwordField(), "");
  save(d);
  EXPECT_TRUE(DialogFrame::openFrames().isEmpty());
  const ProjectorNode a = *h.byId("a");
  EXPECT_EQ(a.ipAddress, "127.0.0.9");
  EXPECT_EQ(a.login, "");
  EXPECT_EQ(a.password, "");
  // Node a began as connected and reads offline right after the save, before the test spins the
  // event loop.
  EXPECT_EQ(a.connectionStatus, ConnectionStatus::offline);
  EXPECT_TRUE(h.ws->canUndo());
}

TEST_F(EditProjectorDialogTest, TheOwnAddressSharedWithAnotherIsAcceptedAndUnchangedValuesStillSave) {
  // Its address is also used by c, yet leaving it unchanged must not count as a duplicate.
  EditProjectorDialog* d = open();
  type(d->loginField(), " admin ");
  save(d);
  EXPECT_TRUE(DialogFrame::openFrames().isEmpty());
  EXPECT_EQ(h.byId("a")->login, " admin ");  // as typed
  EXPECT_EQ(h.byId("a")->ipAddress, "127.0.0.1");
  EXPECT_TRUE(h.ws->canUndo());
  // Takes back the step of the first save, so that canUndo below speaks for the save of b.
  h.ws->undo();
  // An untouched save still records a step and re-checks the projector.
  d = open("b");
  save(d);
  EXPECT_TRUE(h.ws->canUndo());
  EXPECT_EQ(h.byId("b")->connectionStatus, ConnectionStatus::offline);
}

TEST_F(EditProjectorDialogTest, CancelAndAClickBesideChangeNothing) {
  const QList<ProjectorNode> before = h.ws->state();
  EditProjectorDialog* d = open();
  type(d->ipField(), "127.0.9.9");
  QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
  EXPECT_TRUE(DialogFrame::openFrames().isEmpty());
  d = open();
  // This address is valid and unused, so a save would have accepted it; the closing alone discards
  // it.
  type(d->ipField(), "127.0.9.9");
  DialogFrame::dismissTop();
  EXPECT_TRUE(DialogFrame::openFrames().isEmpty());
  // Compares the whole nodes, so a changed connection status would show up as well as a changed
  // address.
  EXPECT_EQ(h.ws->state(), before);
  EXPECT_FALSE(h.ws->canUndo());
}

}  // namespace
}  // namespace halvex
