// A change of theme moves everything together: at each step of the transition the colour
// roles that painted widgets read and the palette that Qt's controls draw from are the same
// blend, and widgets on screen show it. The transition is driven by setting its clock, not by
// waiting for it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "ui/custom_tooltip.h"
#include "ui/dialogs/dialog_frame.h"
#include "ui/dialogs/notices.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/sheet_look.h"

namespace halvex {
namespace {

// The theme at the start of a switch from dark to light, its clock stopped at `ms`.
struct Switching {
  QSignalSpy steps{&AppTheme::instance(), &AppTheme::changed};

  explicit Switching(int ms) {
    AppTheme::instance().apply(AppTheme::darkTheme(), false);
    AppTheme::instance().apply(AppTheme::lightTheme(), true);
    QVariantAnimation& clock = AppTheme::instance().transition();
    clock.pause();
    steps.clear();
    clock.setCurrentTime(ms);
    // Widgets take a new application palette at the next turn of the event loop.
    QCoreApplication::processEvents();
  }
  ~Switching() { AppTheme::instance().apply(AppTheme::darkTheme(), false); }
};

QColor pixelAt(QWidget* w, QPoint at) { return QColor(w->grab().toImage().pixel(at)); }

TEST(ThemeTransitionTest, RolesAndPaletteAreTheSameBlendAtEachStep) {
  const ColorScheme dark = AppTheme::darkTheme().colorScheme, light = AppTheme::lightTheme().colorScheme;
  for (int ms : {0, 50, 100, 150}) {
    SCOPED_TRACE(ms);
    Switching s(ms);
    const double t = double(ms) / AppTheme::transitionMs;
    const ColorScheme& shown = AppTheme::current();
    EXPECT_EQ(shown.surface, blendColors(dark.surface, light.surface, t));
    EXPECT_EQ(shown.primary, blendColors(dark.primary, light.primary, t));
    EXPECT_EQ(AppTheme::status().error, blendColors(StatusColors::forBrightness(Brightness::dark).error,
                                                    StatusColors::forBrightness(Brightness::light).error, t));
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Window), shown.surface);
    EXPECT_EQ(palette.color(QPalette::Button), shown.surfaceContainerHigh);
    EXPECT_EQ(palette.color(QPalette::Highlight), shown.primary);
    EXPECT_EQ(palette, shown.palette());
    EXPECT_EQ(AppTheme::instance().target().surface, light.surface);
    if (ms > 0) {
      EXPECT_GE(s.steps.count(), 1);
    }
  }
  // The end: the light scheme exactly, and the palette a light theme gives.
  Switching end(AppTheme::transitionMs);
  EXPECT_EQ(AppTheme::current().surface, light.surface);
  EXPECT_EQ(QApplication::palette(), AppTheme::lightTheme().palette());
}

// A widget painted from the roles (the dialog's card) and one Qt draws from the palette (a
// label filling its background) show the same colours part way through.
TEST(ThemeTransitionTest, PaintedAndPaletteDrawnWidgetsShowTheSameStep) {
  QWidget window;
  window.resize(600, 400);
  auto* filled = new QLabel(&window);
  filled->setAutoFillBackground(true);
  filled->setBackgroundRole(QPalette::Button);
  filled->setGeometry(10, 10, 40, 40);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* dialog = new DialogFrame(&window, QStringLiteral("标题"), QSize(300, 200));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->openModal();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));

  const QColor dark = AppTheme::darkTheme().colorScheme.surfaceContainerHigh;
  const QColor light = AppTheme::lightTheme().colorScheme.surfaceContainerHigh;
  QColor previous;
  for (int ms : {40, 100, 160}) {
    SCOPED_TRACE(ms);
    Switching s(ms);
    const QColor card = pixelAt(dialog, QPoint(dialog->width() / 2, dialog->height() - 4));
    const QColor palette = pixelAt(filled, QPoint(20, 20));
    EXPECT_EQ(card, palette) << card.name().toStdString() << " against " << palette.name().toStdString();
    EXPECT_EQ(card.rgb(), AppTheme::current().surfaceContainerHigh.rgb());
    // Strictly between the two looks, and further along than the step before.
    EXPECT_NE(card.rgb(), dark.rgb());
    EXPECT_NE(card.rgb(), light.rgb());
    if (previous.isValid()) {
      EXPECT_GT(card.lightness(), previous.lightness());
    }
    previous = card;
  }
  dialog->close();
}

// A switch that starts while one runs turns back from the colours shown, without a jump.
TEST(ThemeTransitionTest, ASwitchDuringASwitchStartsFromWhatIsShown) {
  Switching s(100);
  const QColor halfway = AppTheme::current().surface;
  AppTheme::instance().apply(AppTheme::darkTheme(), true);
  QVariantAnimation& clock = AppTheme::instance().transition();
  clock.pause();
  clock.setCurrentTime(0);
  EXPECT_EQ(AppTheme::current().surface, halfway);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), halfway);
  clock.setCurrentTime(AppTheme::transitionMs);
  EXPECT_EQ(AppTheme::current().surface, AppTheme::darkTheme().colorScheme.surface);
}

// The looks only style sheets give are made from the shown roles: a widget that asks for one
// follows each step, and takes the palette of the step with it.
TEST(ThemeTransitionTest, SheetLooksFollowTheSteps) {
  QWidget window;
  auto* note = new QLabel(QStringLiteral("没有事件"), &window);
  setSheetLook(note, SheetLook::quietNote);
  window.resize(200, 60);
  note->setGeometry(window.rect());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (int ms : {60, 140}) {
    SCOPED_TRACE(ms);
    Switching s(ms);
    EXPECT_EQ(note->styleSheet(), styleSheetFor(SheetLook::quietNote, AppTheme::current()));
    EXPECT_EQ(note->palette().color(QPalette::Window), AppTheme::current().surface);
    EXPECT_EQ(note->palette().color(QPalette::WindowText).rgb(), AppTheme::current().onSurfaceVariant.rgb());
  }
}

// A widget whose look changes (a tab bar taking the accent of its chosen tab) follows the theme
// in the look it shows now, not in the first one.
TEST(ThemeTransitionTest, ALookAskedForAgainReplacesTheFirst) {
  QWidget window;
  auto* tabs = new QWidget(&window);
  setSheetLook(tabs, SheetLook::primaryAccentTabs);
  setSheetLook(tabs, SheetLook::onlineAccentTabs);
  setSheetLook(tabs, SheetLook::primaryAccentTabs);
  setSheetLook(tabs, SheetLook::onlineAccentTabs);
  Switching s(100);
  EXPECT_EQ(tabs->styleSheet(), styleSheetFor(SheetLook::onlineAccentTabs, AppTheme::current()));
  EXPECT_EQ(tabs->styleSheet(),
            styleSheetFor(SheetLook::onlineAccentTabs, AppTheme::current(), AppTheme::status()));
  EXPECT_NE(tabs->styleSheet(), styleSheetFor(SheetLook::primaryAccentTabs, AppTheme::current()));
}

// Notices and tooltips paint their card from the roles and keep their text in the inverse
// colour of the step shown, also when they were opened before the change.
TEST(ThemeTransitionTest, NoticesAndTooltipsFollowTheSteps) {
  AppTheme::instance().apply(AppTheme::darkTheme(), false);
  QWidget window;
  window.resize(600, 400);
  auto* target = new QWidget(&window);
  target->setGeometry(200, 200, 40, 20);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  showNotice(&window, QStringLiteral("已复制"), NoticeKind::success, 60'000);
  auto* tooltip = new CustomTooltip(target, QStringLiteral("提示"));
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(target, &enter);
  ASSERT_TRUE(tooltip->isShown());
  QLabel* notice = nullptr;
  for (QLabel* l : window.findChildren<QLabel*>())
    if (l->objectName() == QStringLiteral("Notice")) notice = l;
  ASSERT_TRUE(notice);
  auto* tooltipText = tooltip->bubble()->findChild<QLabel*>();
  ASSERT_TRUE(tooltipText);
  for (int ms : {50, 150}) {
    SCOPED_TRACE(ms);
    Switching s(ms);
    const ColorScheme& shown = AppTheme::current();
    EXPECT_EQ(notice->palette().color(QPalette::WindowText), shown.onInverseSurface);
    EXPECT_EQ(tooltipText->palette().color(QPalette::WindowText), shown.onInverseSurface);
    EXPECT_EQ(pixelAt(tooltip->bubble(), QPoint(2, tooltip->bubble()->height() / 2)).rgb(), shown.inverseSurface.rgb());
    EXPECT_EQ(pixelAt(notice, QPoint(notice->width() - 3, notice->height() / 2)).rgb(), shown.inverseSurface.rgb());
  }
}

}  // namespace
}  // namespace halvex
