// The shared ground of every dialog and the main window: the modal frame with its barrier, the
// question service, notices and the tooltip.
#include "core/state/provider_container.h"
#include "ui/custom_tooltip.h"
#include "ui/dialogs/dialog_frame.h"
#include "ui/dialogs/notices.h"
#include "ui/dialogs/question_service.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// A window like the main one: its notice host sits inside its content.
struct Window {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  QWidget* content = new QWidget(window.get());
  QPushButton* inside = new QPushButton(QStringLiteral("inside"), content);
  NoticeHost* notices = nullptr;

  Window() {
    window->resize(900, 600);
    auto* l = new QVBoxLayout(window.get());
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(content);
    notices = new NoticeHost(content);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  ~Window() {
    for (DialogFrame* f : DialogFrame::openFrames()) delete f;
  }

  QWidget* barrier() const { return window->findChild<QWidget*>(QStringLiteral("ModalBarrier")); }
  // A click on the window beside the dialog, through the window system as a real one comes.
  void clickBeside() const { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20)); }
};

TEST(DialogFrameTest, AClickBesideTheDialogClosesItAsCancel) {
  Window w;
  auto* dialog = new DialogFrame(w.inside, QStringLiteral("标题"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  bool accepted = false;
  QObject::connect(dialog->addButton(QStringLiteral("确定"), ButtonStyle::filled), &QPushButton::clicked, dialog,
                   [&] { accepted = true; dialog->accept(); });
  std::optional<int> result;
  auto task = dialog->run();
  QCoro::connect(std::move(task), w.window.get(), [&](int r) { result = r; });
  ASSERT_EQ(DialogFrame::openFrames().size(), 1);
  ASSERT_NE(w.barrier(), nullptr);
  EXPECT_TRUE(w.barrier()->isVisible());
  EXPECT_EQ(w.barrier()->geometry(), w.window->rect());

  w.clickBeside();
  ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 1000));
  EXPECT_EQ(*result, QDialog::Rejected);
  EXPECT_FALSE(accepted);
  EXPECT_TRUE(DialogFrame::openFrames().isEmpty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.barrier() == nullptr; }, 1000));
}

TEST(DialogFrameTest, TheClickClosesOnlyTheTopDialogAndKeysStayAwayFromTheWindow) {
  Window w;
  int insidePressed = 0;
  QObject::connect(w.inside, &QPushButton::clicked, [&] { ++insidePressed; });
  auto* first = new DialogFrame(w.inside, QStringLiteral("一"));
  first->openModal();
  auto* second = new DialogFrame(first, QStringLiteral("二"));
  second->openModal();
  ASSERT_EQ(DialogFrame::openFrames(), (QList<DialogFrame*>{first, second}));
  w.clickBeside();
  EXPECT_EQ(DialogFrame::openFrames(), QList<DialogFrame*>{first});
  // The window behind takes no click and no key while a dialog stands over it.
  QTest::mouseClick(w.window->windowHandle(), Qt::LeftButton, {}, w.inside->mapTo(w.window.get(), QPoint(5, 5)));
  EXPECT_EQ(insidePressed, 0);
  EXPECT_TRUE(DialogFrame::openFrames().isEmpty());
  QPointer<DialogFrame> inner(second);
  delete first;  // the dialog opened from it goes with it
  EXPECT_TRUE(inner.isNull());
}

TEST(DialogFrameTest, ADialogThatIsNotDismissibleStaysOpen) {
  Window w;
  auto* dialog = new DialogFrame(w.inside, QStringLiteral("标题"));
  dialog->setDismissible(false);
  dialog->openModal();
  w.clickBeside();
  QTest::keyClick(dialog, Qt::Key_Escape);
  EXPECT_EQ(DialogFrame::openFrames(), QList<DialogFrame*>{dialog});
  EXPECT_TRUE(dialog->isVisible());
  delete dialog;
  EXPECT_TRUE(DialogFrame::openFrames().isEmpty());
  EXPECT_EQ(w.barrier(), nullptr);
}

TEST(QuestionServiceTest, DialogAnswersWithTheButtonAndOnlyADismissibleOneClosesBeside) {
  Window w;
  ProviderContainer container;
  for (const bool dismissible : {true, false}) {
    Question q;
    q.title = QStringLiteral("未保存的更改");
    q.text = QStringLiteral("<b>not bold</b>");
    q.dismissible = dismissible;
    q.buttons = {{QStringLiteral("cancel"), QStringLiteral("取消")}, {QStringLiteral("save"), QStringLiteral("保存")}};
    std::optional<QuestionOutcome> outcome;
    QCoro::connect(askQuestion(container, w.inside, q), w.window.get(),
                   [&](const QuestionOutcome& o) { outcome = o; });
    ASSERT_EQ(DialogFrame::openFrames().size(), 1);
    DialogFrame* dialog = DialogFrame::openFrames().front();
    // Texts stand as they are written.
    auto* text = dialog->findChild<QLabel*>(QStringLiteral("QuestionText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    w.clickBeside();
    if (dismissible) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 1000));
      EXPECT_FALSE(outcome->answer.has_value());
      EXPECT_FALSE(outcome->failed());
      continue;
    }
    QTest::qWait(20);
    EXPECT_FALSE(outcome.has_value());
    ASSERT_EQ(DialogFrame::openFrames().size(), 1);
    auto* save = dialog->findChild<QPushButton*>(QStringLiteral("answer:save"));
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 1000));
    EXPECT_EQ(outcome->answer, QStringLiteral("save"));
  }
}

TEST(NoticesTest, ANoticeRaisedByADialogJustBeforeItClosesStays) {
  Window w;
  auto* dialog = new DialogFrame(w.inside, QStringLiteral("复制"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QPushButton* copy = dialog->addButton(QStringLiteral("复制"));
  QObject::connect(copy, &QPushButton::clicked, dialog, [dialog, copy] {
    showNotice(copy, QStringLiteral("已复制"));
    dialog->accept();
  });
  dialog->openModal();
  QTest::mouseClick(copy, Qt::LeftButton);
  QTest::qWait(50);
  EXPECT_TRUE(DialogFrame::openFrames().isEmpty());
  // The window's own host took it, not a second one of the dialog's.
  EXPECT_EQ(w.notices->texts(), QStringList{QStringLiteral("已复制")});
  EXPECT_EQ(w.window->findChildren<NoticeHost*>().size(), 1);
  EXPECT_EQ(NoticeHost::of(w.inside), w.notices);
}

// A dialog is a window of its own over the main one: a notice painted inside the main window
// stands behind it, where only a sliver under the dialog's edge shows.
TEST(NoticesTest, ANoticeRaisedWhileADialogIsOpenIsAWindowAboveItAndFollowsTheMainWindow) {
  Window w;
  w.window->move(100, 80);
  auto* dialog = new DialogFrame(w.inside, QStringLiteral("添加电脑"), QSize(460, 560));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QPushButton* add = dialog->addButton(QStringLiteral("添加"));
  dialog->openModal();
  QTest::qWait(5);
  const QString text = QStringLiteral("起始和结束 IP 必须在同一子网（前3段相同）");
  showNotice(add, text, NoticeKind::error);

  const auto labels = w.notices->findChildren<QLabel*>(QStringLiteral("Notice"));
  ASSERT_EQ(labels.size(), 1);
  QLabel* notice = labels.front();
  EXPECT_EQ(notice->text(), text);
  EXPECT_TRUE(notice->isVisible());
  // Of the kind that stays above the program's other windows; clicks go through to the dialog,
  // and the dialog keeps the keyboard.
  EXPECT_TRUE(notice->isWindow());
  EXPECT_NE(notice->window(), w.window.get());
  EXPECT_EQ(notice->windowType(), Qt::ToolTip);
  EXPECT_TRUE(notice->windowFlags().testFlag(Qt::WindowTransparentForInput));
  EXPECT_EQ(QApplication::activeWindow(), dialog);
  // At the main window's bottom centre, in full.
  const QRect main(w.window->mapToGlobal(QPoint(0, 0)), w.window->size());
  EXPECT_TRUE(main.contains(notice->geometry())) << notice->geometry().x() << "," << notice->geometry().y();
  EXPECT_LE(std::abs(notice->geometry().center().x() - main.center().x()), 1);
  EXPECT_GT(notice->geometry().top(), main.center().y());
  EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()));

  // The main window moves: the notice goes with it.
  const QPoint before = notice->pos();
  w.window->move(160, 120);
  QTest::qWait(5);
  EXPECT_EQ(notice->pos() - before, QPoint(60, 40));
  dialog->reject();
}

TEST(NoticesTest, ANoticeGoesAfterItsTimeAndTextsArePlain) {
  Window w;
  showNotice(w.inside, QStringLiteral("<img src=x>"), NoticeKind::info, 40);
  showNotice(w.inside, QStringLiteral("second"), NoticeKind::error, 400);
  EXPECT_EQ(w.notices->texts(), (QStringList{QStringLiteral("<img src=x>"), QStringLiteral("second")}));
  for (auto* label : w.notices->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.notices->texts() == QStringList{QStringLiteral("second")}; }, 1000));
  EXPECT_EQ(NoticeHost::defaultDurationMs, 4000);
}

// --- tooltip ----------------------------------------------------------------------------------

struct TooltipWindow {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  TooltipWindow() {
    window->resize(600, 400);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  QPushButton* target(QRect geometry) {
    auto* b = new QPushButton(QStringLiteral("t"), window.get());
    b->setGeometry(geometry);
    b->show();
    return b;
  }
  QList<QWidget*> bubbles() const { return window->findChildren<QWidget*>(QStringLiteral("CustomTooltip")); }
  static void enter(QWidget* w) {
    QEnterEvent e(QPointF(2, 2), w->mapTo(w->window(), QPointF(2, 2)), w->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(w, &e);
  }
  static void leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
  }
};

TEST(CustomTooltipTest, PlacementAboveTheTargetKeptEightInsideTheWindow) {
  struct Case {
    const char* name;
    QRect target;
    QSize size;
    int windowWidth;
    QRect want;
  } cases[] = {
      {"centred above", {200, 100, 40, 20}, {100, 30}, 600, {170, 64, 100, 30}},
      {"at the left border", {0, 100, 20, 20}, {100, 30}, 600, {8, 64, 100, 30}},
      {"at the right border", {580, 100, 20, 20}, {100, 30}, 600, {492, 64, 100, 30}},
      {"at the top: cut off above, never below", {200, 0, 40, 20}, {100, 30}, 600, {170, -36, 100, 30}},
      {"wider than the window: at most W - 16", {10, 100, 20, 20}, {700, 30}, 600, {8, 64, 584, 30}},
  };
  for (const auto& c : cases) EXPECT_EQ(CustomTooltip::place(c.target, c.size, c.windowWidth), c.want) << c.name;
}

TEST(CustomTooltipTest, ShownOnceWhileHoveredAndGoneOnLeave) {
  TooltipWindow w;
  QPushButton* b = w.target({200, 200, 40, 24});
  auto* tip = new CustomTooltip(b, QStringLiteral("复制可见事件到剪贴板"));
  TooltipWindow::enter(b);
  TooltipWindow::enter(b);  // entering again without leaving
  EXPECT_EQ(w.bubbles().size(), 1);
  ASSERT_TRUE(tip->isShown());
  const QRect g = tip->shownGeometry();
  EXPECT_EQ(g.bottom() + 1 + CustomTooltip::gap, 200);
  EXPECT_NEAR(g.center().x(), 220, 1);
  EXPECT_TRUE(tip->bubble()->testAttribute(Qt::WA_TransparentForMouseEvents));
  TooltipWindow::leave(b);
  EXPECT_FALSE(tip->isShown());
  QTest::qWait(10);
  EXPECT_TRUE(w.bubbles().isEmpty());
}

TEST(CustomTooltipTest, EdgesOfTheWindow) {
  TooltipWindow w;
  QPushButton* left = w.target({0, 200, 20, 20});
  QPushButton* right = w.target({580, 200, 20, 20});
  QPushButton* top = w.target({300, 0, 20, 20});
  const QString text = QStringLiteral("a rather long text for a tooltip");
  for (auto* b : {left, right, top}) new CustomTooltip(b, text);
  auto tipOf = [](QWidget* b) { return b->findChild<CustomTooltip*>(); };
  TooltipWindow::enter(left);
  EXPECT_EQ(tipOf(left)->shownGeometry().left(), 8);
  TooltipWindow::enter(right);
  EXPECT_EQ(tipOf(right)->shownGeometry().right() + 1, 600 - 8);
  TooltipWindow::enter(top);
  EXPECT_LT(tipOf(top)->shownGeometry().top(), 0);
  EXPECT_EQ(tipOf(top)->shownGeometry().bottom() + 1 + CustomTooltip::gap, 0);
}

TEST(CustomTooltipTest, LinesAfterTheFirstAreItalicAndTextIsPlain) {
  TooltipWindow w;
  QPushButton* two = w.target({100, 200, 40, 20});
  QPushButton* one = w.target({300, 200, 40, 20});
  auto* tipTwo = new CustomTooltip(two, QStringLiteral("测试图\nCtrl+点击移除"));
  auto* tipOne = new CustomTooltip(one, QStringLiteral("<b>bold?</b>"));
  TooltipWindow::enter(two);
  TooltipWindow::enter(one);
  const auto labels = tipTwo->bubble()->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 2);
  EXPECT_EQ(labels[0]->text(), QStringLiteral("测试图"));
  EXPECT_FALSE(labels[0]->font().italic());
  EXPECT_TRUE(labels[1]->font().italic());
  for (auto* l : labels) EXPECT_EQ(l->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
  const auto single = tipOne->bubble()->findChildren<QLabel*>();
  ASSERT_EQ(single.size(), 1);
  EXPECT_FALSE(single[0]->font().italic());
  EXPECT_EQ(single[0]->textFormat(), Qt::PlainText);
}

TEST(CustomTooltipTest, DisposingTheTargetWhileShownRemovesTheTooltip) {
  TooltipWindow w;
  QPushButton* b = w.target({100, 200, 40, 20});
  new CustomTooltip(b, QStringLiteral("x"));
  TooltipWindow::enter(b);
  ASSERT_EQ(w.bubbles().size(), 1);
  delete b;
  QTest::qWait(10);
  EXPECT_TRUE(w.bubbles().isEmpty());
}

}  // namespace
}  // namespace halvex
