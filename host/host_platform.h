#pragma once

#include <QString>

class QWidget;

// The host's steps that only one operating system has (console, COM, title-bar theme).
namespace host_platform {

// Before anything else: attach to the parent's console, initialise COM, and so on.
void prepareProcess();

// The folder of the running executable, readable before the application object exists.
QString executableFolder();

// Reads the system's font configuration, where it has one of its own to read; safe on any thread.
void loadFontConfiguration();

// Connects to the desktop's message bus where the system has one that widgets use (Linux: the
// session bus, where Qt's accessibility bridge asks for the screen reader's bus when the first
// widget text is set); safe on any thread once the application object exists.
void connectDesktopBus();

// Lets the title bar follow the user's light or dark app theme, where the system has one that
// can be read; otherwise the title bar stays as the system draws it.
void applyTitleBarTheme(QWidget* window);

}  // namespace host_platform
