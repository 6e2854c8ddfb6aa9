#include <QApplication>

#include "first_frame_icon.h"
#include "font_warm_up.h"
#include "host_platform.h"
#include "host_program.h"
#include "module_preload.h"

int main(int argc, char** argv) {
  host_platform::prepareProcess();
  FontWarmUp fonts;
  const EngineProject project = EngineProject::forDataFolder(QStringLiteral("data"));
  ModulePreload module(host_platform::executableFolder() + QLatin1Char('/') + project.aotLibraryPath);
  // Taken before QApplication, which removes the options it knows from argv: the application
  // gets every argument after the program path.
  const QByteArrayList arguments = collectCommandLineArguments(argc, argv);
  QApplication app(argc, argv);
  fonts.startFontDatabase();
  // Only the destruction of the main window ends the program, not the last window closing.
  QApplication::setQuitOnLastWindowClosed(false);
  setWindowIconAfterFirstFrame(QStringLiteral(":/halvex/halvex_icon.svg"));
  const int code = runHost(arguments, QCoreApplication::applicationDirPath(), module.loader());
  fonts.wait();
  return code;
}
