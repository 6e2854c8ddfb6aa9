// Dialogs that change size while open stay centred over their window, and the number fields'
// filter keeps the digits of whatever is typed or pasted.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "ui/dialogs/dialog_frame.h"
#include "ui/controls/digits_validator.h"

namespace halvex {
namespace {

// Works from the widget's own area, without a window frame. QRect::center() drops half pixels,
// which is why the checks allow a distance of 2.
QPoint globalCentre(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).center(); }

TEST(DialogPlacementTest, ADialogThatGrowsOrShrinksStaysCentredOverItsWindow) {
  QWidget window;
  window.setGeometry(40, 30, 1000, 700);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* dialog = new DialogFrame(&window, QStringLiteral("标题"));
  auto* error = new QLabel(QStringLiteral("一行错误信息"), dialog);
  // Tall enough that showing or hiding it must change the dialog's height.
  error->setFixedHeight(120);
  error->hide();
  dialog->bodyLayout()->addWidget(new QLabel(QStringLiteral("内容"), dialog));
  dialog->bodyLayout()->addWidget(error);
  dialog->openModal();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  // The height with the error hidden, taken once the dialog is on screen and laid out; later
  // heights are compared with it.
  const int shortHeight = dialog->height();
  EXPECT_LE((globalCentre(dialog) - globalCentre(&window)).manhattanLength(), 2);

  struct Step {
    const char* what;
    bool errorShown;
  } steps[] = {{"an error line appears", true}, {"and goes again", false}};
  for (const Step& s : steps) {
    error->setVisible(s.errorShown);
    // Qt lays out again through posted events, so the new size and place are there only after
    // these have run.
    QCoreApplication::processEvents();
    // Checks both directions: taller with the error shown, and no taller than at first once it is
    // hidden.
    EXPECT_EQ(dialog->height() > shortHeight, s.errorShown) << s.what;
    EXPECT_LE((globalCentre(dialog) - globalCentre(&window)).manhattanLength(), 2) << s.what;
  }

  window.move(200, 120);  // the window moves: the dialog goes with it
  QCoreApplication::processEvents();
  EXPECT_LE((globalCentre(dialog) - globalCentre(&window)).manhattanLength(), 2);
  // Deleted while its window lives, which also takes it off the window's children, so it is not
  // deleted a second time.
  delete dialog;
}

// Here second hangs on a field inside first, which hangs on a widget inside the window. From any
// of these depths the answer is the window at the bottom, not the nearest dialog, and a null
// widget gives null.
TEST(DialogPlacementTest, HostWindowIsTheWindowUnderAStackOfDialogs) {
  QWidget window;
  auto* inside = new QWidget(&window);
  auto* first = new DialogFrame(inside, QStringLiteral("一"));
  auto* field = new QLineEdit(first);
  auto* second = new DialogFrame(field, QStringLiteral("二"));
  EXPECT_EQ(DialogFrame::hostWindow(inside), &window);
  EXPECT_EQ(DialogFrame::hostWindow(field), &window);
  EXPECT_EQ(DialogFrame::hostWindow(second), &window);
  EXPECT_EQ(DialogFrame::hostWindow(nullptr), nullptr);
}

// A limit of -1 means no limit. With a limit of 2, "12:30" first loses its colon and is then cut
// to "12". The characters 二〇 are not kept as digits, and an insert without digits leaves the shown
// text alone.
TEST(DigitsFilterTest, TypedAndPastedTextKeepsItsDigits) {
  struct Case {
    const char* shown;
    const char* inserted;
    int maxDigits;
    const char* result;
  } cases[] = {
      {"", "12:30", 2, "12"},        {"", "a1b", 2, "1"}, {"", "60 s", -1, "60"},    {"80", "x", -1, "80"},
      {"", "port 9000", -1, "9000"}, {"7", "8", 2, "78"}, {"", "二〇 25", -1, "25"}, {"", "", 2, ""},
  };
  for (const Case& c : cases) {
    QLineEdit edit;
    edit.setValidator(new DigitsValidator(&edit, c.maxDigits));
    edit.setText(QString::fromUtf8(c.shown));
    edit.end(false);
    edit.insert(QString::fromUtf8(c.inserted));  // what a paste does
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.result)) << c.shown << " + " << c.inserted;
  }
}

}  // namespace
}  // namespace halvex
