#pragma once

#include <QString>

namespace halvex {

// A text from a file or a peer as one line of plain text: line breaks and other control
// characters become blanks, so a painted name or reply never breaks or hides the layout.
QString singleLineText(const QString& text);

}  // namespace halvex
