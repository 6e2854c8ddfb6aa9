#include <QApplication>
#include <QIcon>

#include "host_platform.h"
#include "host_program.h"

int main(int argc, char** argv) {
  host_platform::prepareProcess();
  // Taken before QApplication, which removes the options it knows from argv: the application
  // gets every argument after the program path.
  const QByteArrayList arguments = collectCommandLineArguments(argc, argv);
  QApplication app(argc, argv);
  // Only the destruction of the main window ends the program, not the last window closing.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/halvex/halvex_icon.svg")));
  return runHost(arguments, QCoreApplication::applicationDirPath());
}
