#include "host_platform.h"

#include <QFileInfo>

#include <fontconfig/fontconfig.h>

namespace host_platform {

// Standard streams are already the terminal's, and there is no COM.
void prepareProcess() {}

QString executableFolder() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath(); }

// Parses fontconfig's files and maps its caches, which Qt's font database would otherwise do
// on the main thread when the first text is measured.
void loadFontConfiguration() { (void)FcInit(); }

// The window manager draws the title bar and follows the desktop's theme itself; there is no
// per-application setting to read, which is the "unreadable: change nothing" case.
void applyTitleBarTheme(QWidget*) {}

}  // namespace host_platform
