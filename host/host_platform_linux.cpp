#include "host_platform.h"

namespace host_platform {

// Standard streams are already the terminal's, and there is no COM.
void prepareProcess() {}

// The window manager draws the title bar and follows the desktop's theme itself; there is no
// per-application setting to read, which is the "unreadable: change nothing" case.
void applyTitleBarTheme(QWidget*) {}

}  // namespace host_platform
