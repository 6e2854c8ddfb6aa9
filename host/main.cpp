#include "host_platform.h"
#include "host_program.h"

#include <QApplication>

int main(int argc, char** argv) {
  host_platform::prepareProcess();
  QApplication app(argc, argv);
  // Only the destruction of the main window ends the program, not the last window closing.
  QApplication::setQuitOnLastWindowClosed(false);
  return runHost(collectCommandLineArguments(argc, argv), QCoreApplication::applicationDirPath());
}
