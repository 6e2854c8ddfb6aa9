#pragma once

class QTabWidget;

namespace halvex {

// A dialog's tabs as text with the chosen one underlined in the primary colour; call again
// after a theme change.
void styleTabs(QTabWidget* tabs);

}  // namespace halvex
