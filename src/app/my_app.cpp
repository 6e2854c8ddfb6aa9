#include "app/my_app.h"

#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/screens/main_workspace_screen.h"

#include <QApplication>
#include <QLocale>
#include <QVBoxLayout>

namespace halvex {

bool MyApp::systemPrefersDark() {
  // The desktop's own palette, captured before this application replaces it.
  static const bool dark = QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
  return dark;
}

MyApp::MyApp(ProviderContainer& container, std::shared_ptr<WindowManagementService> window, QWidget* parent)
    : QWidget(parent), _container(container) {
  setObjectName(QStringLiteral("MyApp"));
  systemPrefersDark();
  // One supported locale: English (United States).
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // The menu bar stays in the window (TopMenuBar says so itself). Without this, a QMenuBar asks
  // the platform for a global menu bar as it is made, before it can be told no: on Linux a
  // question on the session bus, which the main thread waits for.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);

  auto& settings = _container.watch(appSettingsProvider, this);
  _themeMode = settings.state().themeMode;
  connect(&settings, &StateHolder::stateChanged, this, &MyApp::onSettingsChanged);

  applyTheme(false);
  // The host window existed before the interface font, and Qt does not carry a later
  // application font into it: without its own font its widgets would draw with the system's.
  QWidget::window()->setFont(QApplication::font());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  _home = new MainWorkspaceScreen(_container, std::move(window), this);
  layout->addWidget(_home);
}

void MyApp::onSettingsChanged() {
  auto* settings = _container.peek(appSettingsProvider);
  // Other settings may change too; comparing the mode keeps them from restarting the fade.
  if (!settings || settings->state().themeMode == _themeMode) return;
  _themeMode = settings->state().themeMode;
  applyTheme(true);
}

void MyApp::applyTheme(bool animate) {
  const bool dark = _themeMode == ThemeMode::dark || (_themeMode == ThemeMode::system && systemPrefersDark());
  const ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
  _brightness = theme.colorScheme.brightness;
  AppTheme::instance().apply(theme, animate);
}

}  // namespace halvex
