/*
 * Builds style sheet text for a look by filling colour roles into templates, and keeps a widget's
 * sheet in step with the theme. The widget itself carries the state: one property holds the look's
 * name, another its enum value. Setting a look the first time also connects the widget to the
 * theme's change signal; later calls just rewrite the properties and the sheet, and the one
 * connection reads whatever look is stored by then.
 */
#include "ui/theme/sheet_look.h"

#include <QWidget>

#include "ui/theme/app_theme.h"
#include "ui/theme/colors.h"

namespace halvex {

namespace {

// The name is what setSheetLook compares to tell whether a look is already set, so each look needs
// a name of its own: with a shared one, a switch between the two would be skipped.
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
    case SheetLook::headerTabs:
      return "headerTabs";
    case SheetLook::primaryAccentTabs:
      return "primaryAccentTabs";
    case SheetLook::onlineAccentTabs:
      return "onlineAccentTabs";
    case SheetLook::outlinedSegment:
      return "outlinedSegment";
    case SheetLook::selectorSegment:
      return "selectorSegment";
    case SheetLook::compactSelectorSegment:
      return "compactSelectorSegment";
  }
  return "";
}

// Hover before selected: a hovered chosen tab keeps the primary colour.
QString underlinedTabs(const ColorScheme& c, const QString& padding, const QColor& hover) {
  // The hover and selected rules weigh the same, so the later one wins where both match. The
  // selected line is as thick as the plain one, 2 px, so choosing a tab changes colours but not
  // its size.
  return QStringLiteral(
             "QTabBar::tab{background:transparent;color:%1;border:none;border-bottom:2px solid %2;"
             "padding:%5;font-size:14px;}"
             "QTabBar::tab:hover{color:%3;}"
             "QTabBar::tab:selected{color:%4;border-bottom:2px solid %4;}")
      .arg(c.onSurfaceVariant.name(), c.outlineVariant.name(), hover.name(), c.primary.name(), padding);
}

// Here the hover rule excludes the selected tab by itself, so its place after the selected rule
// does no harm to the accent colour. The caller picks the accent; the other colours come from the
// scheme.
QString accentTabs(const ColorScheme& c, const QColor& accent) {
  return QStringLiteral(
             "QTabBar::tab{background:transparent;color:%1;border:none;border-bottom:1px solid %2;"
             "padding:8px 16px;}"
             "QTabBar::tab:selected{color:%3;border-bottom:3px solid %3;font-weight:600;}"
             "QTabBar::tab:hover:!selected{color:%4;}")
      .arg(c.onSurfaceVariant.name(), c.outlineVariant.name(), accent.name(), c.onSurface.name());
}

// The sheet's heights leave out the border, so 2 is taken off for the 1 px lines above and below:
// compact is 26 + 2 = 28 high, the other 32 + 2 = 34. Half the full height as radius, 14 or 17,
// makes the row's ends half circles.
QString selectorSegments(const ColorScheme& c, bool compact) {
  const int height = compact ? 28 : 34;
  const int radius = height / 2;
  // Middle and last segments drop their left border, so one line, the right border of the segment
  // before, stands between neighbours. The checked rule comes after hover so that a checked
  // segment keeps its fill under the mouse. The hover colour has alpha 20 of 255, about 8 percent,
  // and needs the HexArgb form because the plain name leaves alpha out.
  return QStringLiteral(
             "QPushButton{background:transparent;color:%1;border:1px solid %2;padding:0 %3px;min-height:%4px;"
             "max-height:%4px;font-size:13px;}"
             "QPushButton[segment=\"first\"]{border-top-left-radius:%5px;border-bottom-left-radius:%5px;}"
             "QPushButton[segment=\"last\"]{border-top-right-radius:%5px;border-bottom-right-radius:%5px;}"
             "QPushButton[segment=\"middle\"],QPushButton[segment=\"last\"]{border-left:none;}"
             "QPushButton:hover{background:%6;}"
             "QPushButton:checked{background:%7;color:%8;}")
      .arg(c.onSurface.name(), c.outline.name(), QString::number(compact ? 12 : 16), QString::number(height - 2),
           QString::number(radius),
           QColor(c.onSurface.red(), c.onSurface.green(), c.onSurface.blue(), 20).name(QColor::HexArgb),
           c.secondaryContainer.name(), c.onSecondaryContainer.name());
}

}  // namespace

QString styleSheetFor(SheetLook look, const ColorScheme& c) { return styleSheetFor(look, c, AppTheme::status()); }

// Only onlineAccentTabs reads the status colours; the other looks depend on the scheme alone.
QString styleSheetFor(SheetLook look, const ColorScheme& c, const StatusColors& status) {
  switch (look) {
    case SheetLook::underlinedTabs:
      return underlinedTabs(c, QStringLiteral("8px 20px"), c.onSurface);
    case SheetLook::filterTab:
      // Hover is limited to unchecked buttons, so a checked one keeps its container colour under
      // the mouse.
      return QStringLiteral(
                 "QToolButton{border:none;border-radius:4px;padding:2px 8px;color:%1;background:transparent;"
                 "font-size:12px;}"
                 "QToolButton:hover:!checked{background:%2;}"
                 "QToolButton:checked{background:%3;color:%4;}")
          .arg(c.onSurfaceVariant.name(), withAlpha(c.onSurface, 0.08).name(QColor::HexArgb),
               c.secondaryContainer.name(), c.onSecondaryContainer.name());
    case SheetLook::compactSearch:
      // Focus changes just the border's colour, not its width, so the text does not shift.
      return QStringLiteral(
                 "QLineEdit{border:1px solid %1;border-radius:4px;padding:0 4px;background:%2;color:%3;"
                 "font-size:12px;}"
                 "QLineEdit:focus{border-color:%4;}")
          .arg(c.outlineVariant.name(), c.surfaceContainerLowest.name(), c.onSurface.name(), c.primary.name());
    case SheetLook::quietNote:
      return QStringLiteral("QLabel{color:%1;font-size:13px;}").arg(c.onSurfaceVariant.name());
    case SheetLook::thinScrollBar:
      // The 8 px bar less its 2 px right margin leaves a handle 6 px wide, and radius 3 rounds its
      // ends fully. Zero height removes the arrow buttons, and the minimum of 32 px keeps the
      // handle easy to grab in long content.
      return QStringLiteral(
                 "QScrollBar:vertical{background:transparent;width:8px;margin:2px 2px 2px 0;}"
                 "QScrollBar::handle:vertical{background:%1;border-radius:3px;min-height:32px;}"
                 "QScrollBar::handle:vertical:hover{background:%2;}"
                 "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
                 "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}")
          .arg(withAlpha(c.onSurfaceVariant, 0.45).name(QColor::HexArgb),
               withAlpha(c.onSurfaceVariant, 0.7).name(QColor::HexArgb));
    case SheetLook::headerTabs:
      return underlinedTabs(c, QStringLiteral("10px 18px"), c.primary);
    case SheetLook::primaryAccentTabs:
      return accentTabs(c, c.primary);
    case SheetLook::onlineAccentTabs:
      return accentTabs(c, status.online);
    case SheetLook::outlinedSegment:
      return QStringLiteral(
                 "QPushButton{background:transparent;color:%1;border:1px solid %2;padding:6px 18px;}"
                 "QPushButton[segment=\"first\"]{border-top-left-radius:17px;border-bottom-left-radius:17px;}"
                 "QPushButton[segment=\"last\"]{border-top-right-radius:17px;border-bottom-right-radius:17px;}"
                 "QPushButton:checked{background:%3;color:%4;}")
          .arg(c.onSurface.name(), c.outline.name(), c.secondaryContainer.name(), c.onSecondaryContainer.name());
    case SheetLook::selectorSegment:
      return selectorSegments(c, false);
    case SheetLook::compactSelectorSegment:
      return selectorSegments(c, true);
  }
  return {};
}

void setSheetLook(QWidget* widget, SheetLook look) {
  // An invalid value means the widget has never been given a look, and so has no connection to the
  // theme yet.
  const QVariant before = widget->property("halvexLook");
  const QString name = QString::fromLatin1(nameOf(look));
  if (before.toString() == name) return;
  widget->setProperty("halvexLook", name);
  // Stored before the early return below, since the existing connection reads it at the next theme
  // change.
  widget->setProperty("halvexLookValue", int(look));
  widget->setStyleSheet(styleSheetFor(look, AppTheme::current()));
  if (before.isValid()) return;  // the widget already follows the theme: the new look goes with it
  // Set again at every step: a widget with a sheet keeps the palette it had when the sheet was
  // set, so the new sheet also brings it the new palette.
  QObject::connect(&AppTheme::instance(), &AppTheme::changed, widget, [widget] {
    // Read from the widget rather than captured, so a look set later is the one refreshed. The
    // widget is also the connection's context, which ends the connection when it is destroyed.
    const auto shown = SheetLook(widget->property("halvexLookValue").toInt());
    widget->setStyleSheet(styleSheetFor(shown, AppTheme::current()));
  });
}

}  // namespace halvex
