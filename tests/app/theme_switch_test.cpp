#include "app/my_app.h"

#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/widgets/event_log/event_log_panel.h"
#include "support/gui_main_screen_harness.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace halvex {
namespace {

// The program as it runs (the root element in the host's window; dark, as at a first start),
// with the event log panel open.
struct Running {
  test::MainScreenHarness h;

  Running() {
    h.container.read(appSettingsProvider).setShowLogs(true);
    EXPECT_TRUE(QTest::qWaitFor([this] { return panel() != nullptr; }, 2000));
  }

  MainWorkspaceScreen* home() const { return h.screen.get(); }
  EventLogPanel* panel() const { return home()->findChild<EventLogPanel*>(); }
};

// Switches the running program's theme and waits for its transition to end.
void switchTheme(Running& r, ThemeMode mode) {
  const QPalette target = (mode == ThemeMode::light ? AppTheme::lightTheme() : AppTheme::darkTheme()).palette();
  r.h.container.read(appSettingsProvider).setThemeMode(mode);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::palette() == target; }, 3000));
  QTest::qWait(20);  // repaints queued by the last step
}

// The colour that covers most of the image, other than `background`: the text of a label.
QRgb inkOf(const QImage& image, QRgb background) {
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb px = image.pixel(x, y) | 0xFF000000;
      if (px != (background | 0xFF000000)) ++counts[px];
    }
  QRgb best = background;
  int bestCount = 0;
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it.value() > bestCount) best = it.key(), bestCount = it.value();
  return best;
}

// A widget's look, as the program shows it.
QImage look(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// What `child` of `panel` shows, background included.
QImage shownIn(QWidget* panel, QWidget* child) {
  return panel->grab(QRect(child->mapTo(panel, QPoint(0, 0)), child->size()))
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

TEST(ThemeSwitchTest, TheEventLogHeaderFollowsAtOnce) {
  Running r;
  ASSERT_EQ(AppTheme::current().brightness, Brightness::dark);
  EventLogPanel* panel = r.panel();
  ASSERT_TRUE(panel);
  auto* title = panel->findChild<QLabel*>();
  ASSERT_TRUE(title);
  ASSERT_EQ(title->text(), QStringLiteral("事件日志"));
  auto* search = panel->findChild<QLineEdit*>(QStringLiteral("EventLogSearch"));
  ASSERT_TRUE(search);
  const QList<QToolButton*> tabs = panel->findChildren<QToolButton*>(QStringLiteral("EventLogTab"));
  ASSERT_EQ(tabs.size(), 5);

  for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
    SCOPED_TRACE(mode == ThemeMode::light ? "to light" : "to dark");
    switchTheme(r, mode);
    const ColorScheme want = (mode == ThemeMode::light ? AppTheme::lightTheme() : AppTheme::darkTheme()).colorScheme;
    ASSERT_EQ(r.panel(), panel);  // the same panel, not one built anew
    // The title in the new text colour on the panel's new background.
    const QImage shown = shownIn(panel, title);
    ASSERT_EQ(QColor(shown.pixel(0, 0)), want.surfaceContainerLow);
    const QColor ink(inkOf(shown, want.surfaceContainerLow.rgb()));
    EXPECT_LT(std::abs(ink.lightness() - want.onSurface.lightness()), 40)
        << ink.name().toStdString() << " for " << want.onSurface.name().toStdString();
    // The tabs and the search field as a panel built in this theme draws them.
    EventLogPanel built(r.h.container, 300);
    built.resize(panel->size());
    built.setFilter(panel->filter());
    auto* builtSearch = built.findChild<QLineEdit*>(QStringLiteral("EventLogSearch"));
    const QList<QToolButton*> builtTabs = built.findChildren<QToolButton*>(QStringLiteral("EventLogTab"));
    ASSERT_EQ(builtTabs.size(), tabs.size());
    built.show();
    QTest::qWait(1);
    EXPECT_TRUE(shownIn(panel, search) == shownIn(&built, builtSearch)) << "search field";
    for (int i = 0; i < tabs.size(); ++i)
      EXPECT_TRUE(shownIn(panel, tabs[i]) == shownIn(&built, builtTabs[i])) << "tab " << i;
  }
}

// Where a widget sits under `root`: class and name of each step.
QString pathOf(const QWidget* w, const QWidget* root) {
  QStringList parts;
  for (const QWidget* p = w; p && p != root; p = p->parentWidget())
    parts.prepend(QString::fromLatin1(p->metaObject()->className()) + QLatin1Char('#') + p->objectName());
  return parts.join(QLatin1Char('/'));
}

// Left out: popups (laid out only when they open), the event log panel (its rows are the log's
// own; its header is checked above) and what is hidden other than as a page of a stack (a
// collapsed section, never laid out). The views and tabs not shown are compared.
bool leftOut(const QWidget* w, const QWidget* root) {
  for (const QWidget* p = w; p && p != root; p = p->parentWidget()) {
    if (p->isWindow() || qobject_cast<const EventLogPanel*>(p)) return true;
    if (p->isHidden() && !qobject_cast<const QStackedWidget*>(p->parentWidget())) return true;
  }
  return false;
}

// Whether anything inside the two (same-built) widgets stands at another place.
bool laidOutDifferently(const QWidget* a, const QWidget* b) {
  const QList<QWidget*> inA = a->findChildren<QWidget*>(), inB = b->findChildren<QWidget*>();
  for (qsizetype i = 0; i < inA.size() && i < inB.size(); ++i)
    if (inA[i]->geometry() != inB[i]->geometry()) return true;
  return false;
}

// The widgets under `root` by where they sit; widgets at the same place keep their order.
// Matched by place rather than by position in one list: views built after the first frame may
// create their inner widgets in another order than a screen built while a view was shown.
QHash<QString, QList<QWidget*>> byPlace(const QWidget* root) {
  QHash<QString, QList<QWidget*>> out;
  for (QWidget* w : root->findChildren<QWidget*>()) out[pathOf(w, root)].append(w);
  return out;
}

// The widgets of `running` that look different from those of a screen built in the theme in
// effect.
QStringList differingWidgets(Running& running, MainWorkspaceScreen& built) {
  const QWidget* root = running.home();
  const QHash<QString, QList<QWidget*>> a = byPlace(root), b = byPlace(&built);
  QStringList out;
  for (auto it = a.begin(); it != a.end(); ++it)
    if (b.value(it.key()).size() != it.value().size())
      out << QStringLiteral("built differently at %1 (%2 against %3)")
                 .arg(it.key())
                 .arg(it.value().size())
                 .arg(b.value(it.key()).size());
  for (auto it = b.begin(); it != b.end(); ++it)
    if (!a.contains(it.key())) out << QStringLiteral("built differently at ") + it.key();
  if (!out.isEmpty()) return out;
  for (auto it = a.begin(); it != a.end(); ++it) {
    const QList<QWidget*>& mine = it.value();
    const QList<QWidget*>& theirs = b.value(it.key());
    for (qsizetype i = 0; i < mine.size(); ++i) {
      QWidget* w = mine[i];
      QWidget* ref = theirs[i];
      if (w->size().isEmpty() || w->size() != ref->size() || leftOut(w, root)) continue;
      if (w->findChild<EventLogPanel*>()) continue;  // holds the panel's rows
      if (laidOutDifferently(w, ref)) continue;      // a matter of layout, not of colours
      if (look(w) != look(ref)) out << it.key();
    }
  }
  return out;
}

// Every widget follows a switch at once: what the running program shows in each view is what a
// program started in that theme shows.
TEST(ThemeSwitchTest, EveryViewLooksAsIfStartedInTheNewTheme) {
  // Started dark: no switch (the comparison itself holds), to light, to light and back to dark.
  const std::vector<std::vector<ThemeMode>> cases = {{}, {ThemeMode::light}, {ThemeMode::light, ThemeMode::dark}};
  for (const auto& switches : cases) {
    SCOPED_TRACE(switches.size());
    Running running;
    for (ThemeMode mode : switches) switchTheme(running, mode);
    test::ScreenFakes fakes;
    ProviderContainer container;
    fakes.install(container);
    // The reference: the same screen built afresh while this theme is in effect.
    MainWorkspaceScreen built(container, fakes.window);
    built.resize(running.home()->size());
    built.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&built));
    for (WorkspaceView view : {WorkspaceView::controls, WorkspaceView::monitoring, WorkspaceView::computerManager}) {
      SCOPED_TRACE(workspaceViewName(view).toStdString());
      running.h.container.read(appSettingsProvider).setWorkspaceView(view);
      container.read(appSettingsProvider).setWorkspaceView(view);
      QTest::qWait(20);
      const QStringList differing = differingWidgets(running, built);
      EXPECT_TRUE(differing.isEmpty()) << differing.join(QLatin1Char('\n')).toStdString();
    }
  }
}

}  // namespace
}  // namespace halvex
