#pragma once

#include "core/platform/window_management_service.h"
#include "core/state/provider_container.h"
#include "ui/theme/app_theme.h"
#include "features/workspace/domain/app_settings.h"
#include "features/workspace/presentation/screens/main_workspace_screen.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace halvex {

// The root element: has the theme object apply the theme that the saved theme mode asks for
// (watching only that setting) and holds the home screen. Watching the settings keeps their
// holder for the run.
class MyApp : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* title = "Halvex";
  static constexpr int themeAnimationMs = AppTheme::transitionMs;

  MyApp(ProviderContainer& container, std::shared_ptr<WindowManagementService> window, QWidget* parent = nullptr);

  ThemeMode themeMode() const { return _themeMode; }
  Brightness brightness() const { return _brightness; }
  MainWorkspaceScreen* home() const { return _home; }

  // Whether the desktop asks for a dark look (read once, before the theme first changes it).
  static bool systemPrefersDark();

 private:
  void onSettingsChanged();
  void applyTheme(bool animate);

  ProviderContainer& _container;
  QPointer<MainWorkspaceScreen> _home;
  ThemeMode _themeMode;
  Brightness _brightness = Brightness::dark;
};

}  // namespace halvex
