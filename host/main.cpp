#include <QApplication>

#include "desktop_bus_warm_up.h"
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
  // The application gets every argument after the program path.
  const QByteArrayList arguments = collectCommandLineArguments(argc, argv);
  // The toolkit gets the program's name only: it would act on options of its own (-reverse
  // mirrors the interface, -style, -stylesheet, -platform, ...), and the program has none.
  // Its environment variables (QT_QPA_PLATFORM, ...) still apply.
  int toolkitArgc = argc > 0 ? 1 : 0;
  char* toolkitArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
  QApplication app(toolkitArgc, toolkitArgv);
  fonts.startFontDatabase();
  const DesktopBusWarmUp bus;
  // Only the destruction of the main window ends the program, not the last window closing.
  QApplication::setQuitOnLastWindowClosed(false);
  setWindowIconAfterFirstFrame(QStringLiteral(":/halvex/halvex_icon.svg"));
  const int code = runHost(arguments, QCoreApplication::applicationDirPath(), module.loader());
  fonts.wait();
  return code;
}
