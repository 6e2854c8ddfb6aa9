#pragma once

#include <QString>

class QStyle;

namespace halvex {

// The application's style: `base` as it is, except that the overflow buttons' standard icons
// (the menu bar's and a tool bar's extension arrow) are read from their pictures when first
// drawn rather than when the button is made. Reading the first PNG loads every image-format
// plug-in, and those buttons are made at start but shown only in a window too narrow for its
// menus. Takes ownership of `base`.
QStyle* withDeferredExtensionIcons(QStyle* base);

// The name of the style the application draws with, for a style made to match it (the one
// above has no name of its own).
QString applicationStyleName();

}  // namespace halvex
