#include "host_program.h"

#include <QApplication>
#include <QPointer>
#include <QStringDecoder>

QByteArrayList collectCommandLineArguments(int argc, const char* const* argv) {
  QByteArrayList out;
  for (int i = 1; i < argc; ++i) {
    const QByteArray raw(argv[i]);
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(raw));
    out << (utf8.hasError() ? QByteArray() : raw);
  }
  return out;
}

int runHost(const QByteArrayList& arguments, const QString& executableFolder, ModuleLoader loader) {
  EngineProject project = EngineProject::forDataFolder(QStringLiteral("data"));
  project.dartEntrypointArguments = arguments;

  auto* window = new HostWindow(project, executableFolder, std::move(loader));
  if (!window->createNativeWindow(QStringLiteral("Halvex"), QPoint(10, 10), QSize(1280, 720))) {
    delete window;
    return 1;
  }
  if (const auto code = window->exitRequested()) {
    delete window;
    return *code;
  }
  window->setQuitWhenClosed(true);
  const QPointer<HostWindow> alive = window;
  const int code = QApplication::exec();
  // The loop can also end with the window still there (the application ended it with a code):
  // the window object, and the application in it, go before the program returns.
  delete alive.data();
  return code;
}
