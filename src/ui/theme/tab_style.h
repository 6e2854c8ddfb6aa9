#pragma once

class QTabWidget;

namespace halvex {

// A dialog's tabs as text with the chosen one underlined in the primary colour. The look
// follows the theme by itself; calling again changes nothing.
void styleTabs(QTabWidget* tabs);

}  // namespace halvex
