#pragma once

#include <QString>

class QWidget;

namespace halvex {

struct ColorScheme;
struct StatusColors;

// The looks that Qt offers only through style sheets. The sheets are made here from the colour
// roles and set again at every step of a theme change, so no widget holds a sheet of its own
// with colours written into it: a widget asks for its look by name.
//
// Each sheet stands on the one widget that shows the look, never on a container or the
// application: a style sheet above a widget stops it from taking the palette of its parents
// (a dialog's card colour, for one), and a sheet on the application does so for every widget.
enum class SheetLook {
  underlinedTabs,  // a QTabBar: text tabs, the chosen one underlined in the primary colour
  filterTab,       // a checkable QToolButton of a row of filters: a tinted pill when checked
  compactSearch,   // a small QLineEdit with a rounded outline, the primary colour when focused
  quietNote,       // a QLabel saying there is nothing to show
  thinScrollBar,   // a vertical QScrollBar: a slim handle, no arrows, no groove
  headerTabs,      // a QTabBar in a dialog's header: roomier underlined tabs, hover in the primary colour
  primaryAccentTabs,  // a QTabBar whose chosen tab is bold on a thick line of the primary colour
  onlineAccentTabs,   // the same in the online colour (a tab that finds what is on the network)
  // A checkable QPushButton of a row of outlined segments; its `segment` property ("first",
  // "last") rounds the row's ends.
  outlinedSegment,
  // A QPushButton of a segmented selector (`segment` property "first", "middle" or "last"):
  // the segments share their borders.
  selectorSegment,
  compactSelectorSegment,  // the same, lower and narrower
};

// Gives `widget` the look, now and after every change of the theme. Asking again for another
// look replaces the first one.
void setSheetLook(QWidget* widget, SheetLook look);

// The sheet of a look in a scheme and with the status colours of a look.
QString styleSheetFor(SheetLook look, const ColorScheme& scheme, const StatusColors& status);
// The same with the status colours shown now.
QString styleSheetFor(SheetLook look, const ColorScheme& scheme);

}  // namespace halvex
