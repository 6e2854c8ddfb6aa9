#include "features/computer_manager/presentation/widgets/dialogs/add_computer_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "features/computer_manager/presentation/widgets/dialogs/add_computer_validation.h"
#include "features/computer_manager/presentation/widgets/dialogs/computer_dialogs.h"

namespace halvex {
namespace {

using namespace add_computer;

TEST(AddComputerValidation, AddressCheck) {
  const QStringList existing = {"10.0.0.5", "10.0.0.6"};
  struct Case {
    const char* text;
    bool editMode;
    const char* message;
  };
  const Case cases[] = {
      {"", false, "请输入IP地址"},
      {"10.0.0", false, "IP地址格式错误"},
      {"10.0.0.1.2", false, "IP地址格式错误"},
      {"10.0.0.256", false, "IP地址格式错误"},
      {"10.0.a.1", false, "IP地址格式错误"},
      {"10..0.1", false, "IP地址格式错误"},
      {"127.0.0.010", false, "IP地址格式错误"},  // a leading zero would be read as octal by the tools
      {"010.0.0.1", false, "IP地址格式错误"},
      {"10.0. 0.1", false, "IP地址格式错误"},  // no blanks inside
      {"+10.0.0.1", false, "IP地址格式错误"},
      {"   ", false, "IP地址格式错误"},
      {"10.0.0.1", false, ""},
      {"0.0.0.0", false, ""},
      {"255.255.255.255", false, ""},
      {" 10.0.0.1 ", false, ""},  // blanks at the ends are trimmed away
      {"10.0.0.5", false, "该IP已存在"},
      {" 10.0.0.6\t", false, "该IP已存在"},  // compared once trimmed
      {"10.0.0.5", true, ""},                // editing: another computer's address is accepted
  };
  for (const auto& c : cases)
    EXPECT_EQ(validateIp(c.text, existing, c.editMode), QString::fromUtf8(c.message)) << '"' << c.text << '"';
  EXPECT_EQ(validateIp("10.0.0.5", std::nullopt, false), "") << "no list: no duplicate check";
}

TEST(AddComputerValidation, HardwareAddressAndNameChecks) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "请输入MAC地址"},
      {"00:11:22:33:44:55", ""},
      {"00-11-22-33-44-55", ""},
      {"001122334455", ""},
      {"aa:bb:cc:dd:ee:ff", ""},
      {"aa.bb.cc.dd.ee.ff", ""},
      {"00:11:22:33:44", "MAC地址格式错误"},
      {"00:11:22:33:44:55:66", "MAC地址格式错误"},
      {"   ", "MAC地址格式错误"},
  };
  for (const auto& c : cases) EXPECT_EQ(validateMac(c.text), QString::fromUtf8(c.message)) << c.text;
  EXPECT_EQ(validateName(""), "请输入名称");
  EXPECT_EQ(validateName("  "), "") << "blanks pass";
}

TEST(AddComputerValidation, SubmissionIsTrimmedAndNormalised) {
  // Each text loses the blanks and line breaks at its ends, while the blank inside "Office 1"
  // stays. The hardware address is also put in upper case with colons, whatever separators were
  // typed.
  const Submission s = normalizedSubmission("  Office 1 ", " 10.0.0.1 ", " aa-bb-cc-dd-ee-0f ", " front desk \n");
  EXPECT_EQ(s.name, "Office 1");
  EXPECT_EQ(s.ipAddress, "10.0.0.1");
  EXPECT_EQ(s.macAddress, "AA:BB:CC:DD:EE:0F");
  EXPECT_EQ(s.notes, "front desk");
  EXPECT_EQ(normalizedSubmission("   ", "10.0.0.1", "001122334455", "").name, "");
}

// One call of the submit callback, with the fields in the order of its arguments.
struct Submitted {
  QString name, ip, mac, notes;
};

class AddComputerDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void TearDown() override {
    for (auto* d : DialogFrame::openFrames()) d->reject();
  }
  AddComputerDialog* recording(AddComputerDialog* dialog) {
    QObject::connect(dialog, &AddComputerDialog::submitted, &window,
                     [this](const QString& n, const QString& i, const QString& m, const QString& o) {
                       submitted.append({n, i, m, o});
                     });
    return dialog;
  }
  AddComputerDialog* openAdd(QStringList existing = {}) {
    recording(showAddComputerDialog(container, &window, std::move(existing)));
    EXPECT_EQ(DialogFrame::openFrames().size(), 1);
    return qobject_cast<AddComputerDialog*>(DialogFrame::openFrames().value(0));
  }

  ProviderContainer container;
  QWidget window;
  QList<Submitted> submitted;
};

TEST_F(AddComputerDialogTest, EmptyFormShowsEveryMessageAndStaysOpen) {
  AddComputerDialog* d = openAdd();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->titleText(), "添加电脑");
  EXPECT_EQ(d->submitButton()->text(), "添加");
  EXPECT_EQ(d->nameField()->placeholderText(), "例如: 办公电脑1");
  EXPECT_EQ(d->ipField()->placeholderText(), "例如: 192.168.1.100");
  EXPECT_EQ(d->macField()->placeholderText(), "例如: 00:11:22:33:44:55");
  EXPECT_EQ(d->shownMessages(), (QStringList{"", "", ""})) << "checks run only on submit";
  QTest::mouseClick(d->submitButton(), Qt::LeftButton);
  EXPECT_EQ(d->shownMessages(), (QStringList{"请输入名称", "请输入IP地址", "请输入MAC地址"}));
  EXPECT_TRUE(d->isVisible());
  EXPECT_TRUE(submitted.isEmpty());

  // The messages stay until the next press.
  d->nameField()->setText("PC");
  d->ipField()->setText("10.0.0.5");
  EXPECT_EQ(d->shownMessages(), (QStringList{"请输入名称", "请输入IP地址", "请输入MAC地址"}));
  // The second press judges all fields anew: name and address now pass and lose their messages,
  // and the untouched hardware address keeps its own.
  QTest::mouseClick(d->submitButton(), Qt::LeftButton);
  EXPECT_EQ(d->shownMessages(), (QStringList{"", "", "请输入MAC地址"}));
}

// The dialog fits what it shows: no empty band where messages of an earlier press stood.
TEST_F(AddComputerDialogTest, TheDialogShrinksWhenMessagesGo) {
  AddComputerDialog* d = openAdd();
  ASSERT_TRUE(d);
  QTest::qWait(1);
  const int bare = d->height();
  QTest::mouseClick(d->submitButton(), Qt::LeftButton);
  QTest::qWait(1);
  const int three = d->height();
  EXPECT_GT(three, bare);
  d->nameField()->setText("PC");
  d->ipField()->setText("10.0.0.5");
  QTest::mouseClick(d->submitButton(), Qt::LeftButton);
  QTest::qWait(1);
  ASSERT_EQ(d->shownMessages(), (QStringList{"", "", "请输入MAC地址"}));
  const int one = d->height();
  EXPECT_LT(one, three);
  EXPECT_EQ(one - bare, (three - bare) / 3) << bare << " " << one << " " << three;
}

TEST_F(AddComputerDialogTest, ValidAddSubmitsNormalisedValuesAndCloses) {
  AddComputerDialog* d = openAdd({"10.0.0.5"});
  ASSERT_TRUE(d);
  d->nameField()->setText("   ");
  d->ipField()->setText(" 10.0.0.5 ");
  d->macField()->setText("aa-bb-cc-dd-ee-ff");
  // The blanks around the address do not hide the duplicate. The name of blanks raises no message,
  // so the address alone holds the dialog open.
  QTest::mouseClick(d->submitButton(), Qt::LeftButton);
  EXPECT_EQ(d->shownMessages(), (QStringList{"", "该IP已存在", ""}));
  d->ipField()->setText(" 10.0.0.50 ");
  QTest::mouseClick(d->submitButton(), Qt::LeftButton);
  // A single entry shows that the first, refused press did not reach the callback.
  ASSERT_EQ(submitted.size(), 1);
  EXPECT_EQ(submitted[0].name, "") << "a name of blanks is saved empty";
  EXPECT_EQ(submitted[0].ip, "10.0.0.50");
  EXPECT_EQ(submitted[0].mac, "AA:BB:CC:DD:EE:FF");
  EXPECT_EQ(submitted[0].notes, "");
  EXPECT_TRUE(DialogFrame::openFrames().isEmpty());
}

TEST_F(AddComputerDialogTest, EditModeShowsTheRecordAndAcceptsItsAddress) {
  const ComputerNode record{
      .id = "7", .name = "Render", .ipAddress = "10.0.0.5", .macAddress = "00:11:22:33:44:55", .notes = "left rack"};
  AddComputerDialog* d = recording(showEditComputerDialog(container, &window, record));
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->isEditMode());
  EXPECT_EQ(d->titleText(), "编辑电脑");
  EXPECT_EQ(d->submitButton()->text(), "保存");
  EXPECT_EQ(d->nameField()->text(), "Render");
  EXPECT_EQ(d->ipField()->text(), "10.0.0.5");
  EXPECT_EQ(d->macField()->text(), "00:11:22:33:44:55");
  EXPECT_EQ(d->notesField()->toPlainText(), "left rack");
  QTest::mouseClick(d->submitButton(), Qt::LeftButton);
  ASSERT_EQ(submitted.size(), 1);
  EXPECT_EQ(submitted[0].notes, "left rack");
}

TEST_F(AddComputerDialogTest, CancelAndClickBesideCloseWithoutSubmitting) {
  AddComputerDialog* d = openAdd();
  // All three fields hold valid values, so it is the cancelling that prevents a submission and not
  // a failed check.
  d->nameField()->setText("PC");
  d->ipField()->setText("10.0.0.1");
  d->macField()->setText("001122334455");
  QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
  EXPECT_TRUE(DialogFrame::openFrames().isEmpty());
  // openAdd expects exactly one open frame, which also confirms that the cancelled dialog has left
  // the list.
  openAdd();
  // Takes the place of a click beside the dialog.
  DialogFrame::dismissTop();
  EXPECT_TRUE(DialogFrame::openFrames().isEmpty());
  EXPECT_TRUE(submitted.isEmpty());
}

}  // namespace
}  // namespace halvex
