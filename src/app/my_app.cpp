#include "app/my_app.h"

#include "ui/theme/application_style.h"
#include "ui/theme/interface_font.h"

#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/screens/main_workspace_screen.h"

#include <QApplication>
#include <QLocale>
#include <QStyleFactory>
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

  auto& settings = _container.watch(appSettingsProvider, this);
  _themeMode = settings.state().themeMode;
  connect(&settings, &StateHolder::stateChanged, this, &MyApp::onSettingsChanged);

  _animation.setDuration(themeAnimationMs);
  _animation.setStartValue(0.0);
  _animation.setEndValue(1.0);
  connect(&_animation, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { QApplication::setPalette(blendPalettes(_from, _to, v.toDouble())); });
  connect(&_animation, &QVariantAnimation::finished, this, [this] { finishTheme(); });

  applyTheme(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  _home = new MainWorkspaceScreen(_container, std::move(window), this);
  layout->addWidget(_home);
}

void MyApp::onSettingsChanged() {
  auto* settings = _container.peek(appSettingsProvider);
  if (!settings || settings->state().themeMode == _themeMode) return;
  _themeMode = settings->state().themeMode;
  applyTheme(true);
}

void MyApp::applyTheme(bool animate) {
  const bool dark = _themeMode == ThemeMode::dark || (_themeMode == ThemeMode::system && systemPrefersDark());
  const ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
  _brightness = theme.colorScheme.brightness;
  AppTheme::setCurrent(theme.colorScheme);

  if (!_themed) {
    // Fusion draws every control from the palette, so the scheme shows as generated.
    if (auto* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
      QApplication::setStyle(withDeferredExtensionIcons(fusion));
    registerInterfaceFont();
    QFont font = QApplication::font();
    font.setFamilies(theme.font.families());
    QApplication::setFont(font);
    // The host window existed before this font, and Qt does not carry a later application
    // font into it: without its own font its widgets would draw with the system's.
    window()->setFont(font);
    _themed = true;
  }

  _animation.stop();
  _from = QApplication::palette();
  _to = theme.palette();
  if (animate) {
    _animation.start();
  } else {
    finishTheme();
  }
}

void MyApp::finishTheme() {
  QApplication::setPalette(_to);
  // A widget with a style sheet of its own keeps the palette it had when the sheet was set, and
  // so does everything under it: setting each sheet again makes them take the new one.
  for (QWidget* w : QApplication::allWidgets())
    if (!w->styleSheet().isEmpty()) w->setStyleSheet(w->styleSheet());
}

}  // namespace halvex
