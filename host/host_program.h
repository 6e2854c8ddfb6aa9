#pragma once

#include "host_window.h"

#include <QByteArrayList>

// The arguments after the program path, each as UTF-8; one that is not valid UTF-8 becomes "".
QByteArrayList collectCommandLineArguments(int argc, const char* const* argv);

// The host program once the application object exists: builds the project of the "data" folder
// beside the executable, creates the hidden window (which starts the application module) and
// runs the event loop until the window is destroyed. 0 then, or the application's own exit
// code; 1 when the window or the module cannot be created or loaded (nothing is shown).
int runHost(const QByteArrayList& arguments, const QString& executableFolder, ModuleLoader loader = loadAppModule);
