#include "ui/theme/sheet_look.h"

#include <QWidget>

#include "ui/theme/app_theme.h"
#include "ui/theme/colors.h"

namespace halvex {

namespace {

const char* nameOf(SheetLook look) {
  switch (look) {
    case SheetLook::underlinedTabs:
      return "underlinedTabs";
    case SheetLook::filterTab:
      return "filterTab";
    case SheetLook::compactSearch:
      return "compactSearch";
    case SheetLook::quietNote:
      return "quietNote";
    case SheetLook::thinScrollBar:
      return "thinScrollBar";
  }
  return "";
}

}  // namespace

QString styleSheetFor(SheetLook look, const ColorScheme& c) {
  switch (look) {
    case SheetLook::underlinedTabs:
      return QStringLiteral(
                 "QTabBar::tab{background:transparent;color:%1;border:none;border-bottom:2px solid %2;"
                 "padding:8px 20px;font-size:14px;}"
                 "QTabBar::tab:hover{color:%3;}"
                 "QTabBar::tab:selected{color:%4;border-bottom:2px solid %4;}")
          .arg(c.onSurfaceVariant.name(), c.outlineVariant.name(), c.onSurface.name(), c.primary.name());
    case SheetLook::filterTab:
      return QStringLiteral(
                 "QToolButton{border:none;border-radius:4px;padding:2px 8px;color:%1;background:transparent;"
                 "font-size:12px;}"
                 "QToolButton:hover:!checked{background:%2;}"
                 "QToolButton:checked{background:%3;color:%4;}")
          .arg(c.onSurfaceVariant.name(), withAlpha(c.onSurface, 0.08).name(QColor::HexArgb),
               c.secondaryContainer.name(), c.onSecondaryContainer.name());
    case SheetLook::compactSearch:
      return QStringLiteral(
                 "QLineEdit{border:1px solid %1;border-radius:4px;padding:0 4px;background:%2;color:%3;"
                 "font-size:12px;}"
                 "QLineEdit:focus{border-color:%4;}")
          .arg(c.outlineVariant.name(), c.surfaceContainerLowest.name(), c.onSurface.name(), c.primary.name());
    case SheetLook::quietNote:
      return QStringLiteral("QLabel{color:%1;font-size:13px;}").arg(c.onSurfaceVariant.name());
    case SheetLook::thinScrollBar:
      return QStringLiteral(
                 "QScrollBar:vertical{background:transparent;width:8px;margin:2px 2px 2px 0;}"
                 "QScrollBar::handle:vertical{background:%1;border-radius:3px;min-height:32px;}"
                 "QScrollBar::handle:vertical:hover{background:%2;}"
                 "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
                 "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}")
          .arg(withAlpha(c.onSurfaceVariant, 0.45).name(QColor::HexArgb),
               withAlpha(c.onSurfaceVariant, 0.7).name(QColor::HexArgb));
  }
  return {};
}

void setSheetLook(QWidget* widget, SheetLook look) {
  const QString name = QString::fromLatin1(nameOf(look));
  if (widget->property("halvexLook").toString() == name) return;
  widget->setProperty("halvexLook", name);
  widget->setStyleSheet(styleSheetFor(look, AppTheme::current()));
  // Set again at every step: a widget with a sheet keeps the palette it had when the sheet was
  // set, so the new sheet also brings it the new palette.
  QObject::connect(&AppTheme::instance(), &AppTheme::changed, widget,
                   [widget, look] { widget->setStyleSheet(styleSheetFor(look, AppTheme::current())); });
}

}  // namespace halvex
