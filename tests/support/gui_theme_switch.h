#pragma once

#include <QCoreApplication>
#include <QWidget>

#include "ui/theme/app_theme.h"
#include "ui/theme/sheet_look.h"

namespace halvex::test {

// The light theme in effect for a scope (widgets built before it were built in the dark one,
// the tests' default), the dark one again after it.
struct LightThemeForScope {
  LightThemeForScope() {
    AppTheme::instance().apply(AppTheme::lightTheme(), false);
    // Widgets take a new application palette at the next turn of the event loop.
    QCoreApplication::processEvents();
  }
  ~LightThemeForScope() {
    AppTheme::instance().apply(AppTheme::darkTheme(), false);
    QCoreApplication::processEvents();
  }
};

// Whether `widget` shows `look` in the roles shown now (a sheet kept from another theme does not).
inline bool showsSheetLook(const QWidget* widget, SheetLook look) {
  return widget->styleSheet() == styleSheetFor(look, AppTheme::current());
}

}  // namespace halvex::test
