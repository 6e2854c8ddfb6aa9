#include "app/my_app.h"

#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/widgets/event_log/event_log_panel.h"
#include "support/gui_main_screen_harness.h"
#include "support/temp_user_folder.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace halvex {
namespace {

// The program as it runs: the root element with the home screen, the event log panel open.
struct Running {
  test::ScreenFakes fakes;
  ProviderContainer container;
  std::unique_ptr<MyApp> app;

  Running() {
    fakes.install(container);
    app = std::make_unique<MyApp>(container, fakes.window);
    app->resize(1280, 720);
    app->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(app.get()));
  }
  ~Running() {
    app.reset();
    QTest::qWait(1);
  }

  EventLogPanel* panel() const { return app->findChild<EventLogPanel*>(); }
};

void writeSettings(const test::TempUserFolder& folder, const char* json) {
  ASSERT_TRUE(QDir().mkpath(folder.folder()));
  QFile f(folder.file(QStringLiteral("app_settings.json")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(json);
}

// Switches the running program's theme and waits for its transition to end.
void switchTheme(Running& r, ThemeMode mode) {
  const QPalette target = (mode == ThemeMode::light ? AppTheme::lightTheme() : AppTheme::darkTheme()).palette();
  r.container.read(appSettingsProvider).setThemeMode(mode);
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
  test::TempUserFolder folder;
  writeSettings(folder, R"({"themeMode":"dark","showLogs":true})");
  Running r;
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
    EventLogPanel built(r.container, 300);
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

bool insideWindowOrPanel(const QWidget* w, const QWidget* root) {
  for (const QWidget* p = w; p && p != root; p = p->parentWidget())
    if (p->isWindow() || qobject_cast<const EventLogPanel*>(p)) return true;
  return false;
}

// The widgets of `running` that look different from those of a screen built in the theme in
// effect: hidden tabs and views included; popups (laid out only when they open) and the event
// log panel (its rows are the log's own; its header is checked above) left out.
QStringList differingWidgets(Running& running, MainWorkspaceScreen& built) {
  const QWidget* root = running.app->home();
  const QList<QWidget*> a = running.app->home()->findChildren<QWidget*>();
  const QList<QWidget*> b = built.findChildren<QWidget*>();
  if (a.size() != b.size()) return {QStringLiteral("%1 widgets against %2").arg(a.size()).arg(b.size())};
  QStringList out;
  for (qsizetype i = 0; i < a.size(); ++i) {
    const QString path = pathOf(a[i], root);
    if (path != pathOf(b[i], &built)) return out << QStringLiteral("built differently at ") + path;
    if (a[i]->size().isEmpty() || a[i]->size() != b[i]->size() || insideWindowOrPanel(a[i], root)) continue;
    if (look(a[i]) != look(b[i])) out << path;
  }
  return out;
}

// Every widget follows a switch at once: what the running program shows in each view is what a
// program started in that theme shows.
TEST(ThemeSwitchTest, EveryViewLooksAsIfStartedInTheNewTheme) {
  const struct {
    const char* settings;
    ThemeMode to;
  } cases[] = {{R"({"themeMode":"dark","showLogs":true})", ThemeMode::light},
               {R"({"themeMode":"light","showLogs":true})", ThemeMode::dark}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    test::TempUserFolder folder;
    writeSettings(folder, c.settings);
    Running running;
    switchTheme(running, c.to);
    test::ScreenFakes fakes;
    ProviderContainer container;
    fakes.install(container);
    MainWorkspaceScreen built(container, fakes.window);
    built.resize(running.app->home()->size());
    built.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&built));
    for (WorkspaceView view : {WorkspaceView::controls, WorkspaceView::monitoring, WorkspaceView::computerManager}) {
      SCOPED_TRACE(workspaceViewName(view).toStdString());
      running.container.read(appSettingsProvider).setWorkspaceView(view);
      container.read(appSettingsProvider).setWorkspaceView(view);
      QTest::qWait(20);
      const QStringList differing = differingWidgets(running, built);
      EXPECT_TRUE(differing.isEmpty()) << differing.join(QLatin1Char('\n')).toStdString();
    }
  }
}

}  // namespace
}  // namespace halvex
