#pragma once

#include <QString>

class QWidget;

namespace halvex {

struct ColorScheme;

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
};

// Gives `widget` the look, now and after every change of the theme.
void setSheetLook(QWidget* widget, SheetLook look);

// The sheet of a look in a scheme.
QString styleSheetFor(SheetLook look, const ColorScheme& scheme);

}  // namespace halvex
