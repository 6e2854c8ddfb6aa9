#include "host_platform.h"

#include <QDBusConnection>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>
#include <malloc.h>

namespace host_platform {

// Standard streams are already the terminal's, and there is no COM. The start-up threads (font
// warm-up, module preload) allocate from the main heap: each would otherwise get an arena of its
// own, whose pages stay resident, mostly empty, once the thread is gone (about 350 KiB at the
// first frame). The later threads (probe worker, project reads) share it too: one lock per
// allocation costs little next to their work.
void prepareProcess() { mallopt(M_ARENA_MAX, 1); }

QString executableFolder() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath(); }

// Parses fontconfig's files and maps its caches, which Qt's font database would otherwise do
// on the main thread when the first text is measured.
void loadFontConfiguration() { (void)FcInit(); }

// Qt keeps the connection for the process; the next caller gets it, or waits for this one.
void connectDesktopBus() { (void)QDBusConnection::sessionBus(); }

// The window manager draws the title bar and follows the desktop's theme itself; there is no
// per-application setting to read, which is the "unreadable: change nothing" case.
void applyTitleBarTheme(QWidget*) {}

}  // namespace host_platform
