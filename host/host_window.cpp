/*
 * Creates the hidden top-level window, loads the application module and calls its entry with that
 * window. createNativeWindow ends in onCreated, where the entry's result selects between running,
 * refusal and an exit code. The first child widget polished inside becomes the content and follows
 * the window's size.
 */
#include "host_window.h"

#include "host_platform.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <cstdio>

HalvexAppMainFunction loadAppModule(const QString& modulePath, QString* error) {
  // Never unloaded: the module's code runs until the process ends.
  QLibrary library(modulePath);
  if (!library.load()) {
    if (error) *error = library.errorString();
    return nullptr;
  }
  auto entry = reinterpret_cast<HalvexAppMainFunction>(library.resolve(halvexAppEntryName));
  if (!entry && error) *error = library.errorString();
  return entry;
}

HostWindow::HostWindow(EngineProject project, QString baseFolder, ModuleLoader loader)
    : _project(std::move(project)), _baseFolder(std::move(baseFolder)), _loader(std::move(loader)) {
  // A close that the application does not prevent destroys the window, as on the original
  // platform, and so ends the event loop.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("HostWindow"));
}

HostWindow::~HostWindow() {
  // Still false when runHost deletes a window that did not start, so no exit is posted on that
  // path.
  if (_quitWhenClosed) QCoreApplication::exit(0);
}

bool HostWindow::createNativeWindow(const QString& title, QPoint origin, QSize size) {
  setWindowTitle(title);
  setGeometry(QRect(origin, size));
  winId();  // the native window, still hidden
  host_platform::applyTitleBarTheme(this);
  return onCreated();
}

bool HostWindow::onCreated() {
  const QString modulePath = QDir(_baseFolder).filePath(_project.aotLibraryPath);
  QString error;
  // Calling an empty std::function would throw, so an empty loader counts as a failed load.
  const HalvexAppMainFunction entry = _loader ? _loader(modulePath, &error) : nullptr;
  if (!entry) {
    std::fprintf(stderr, "Halvex: cannot load %s: %s\n", qPrintable(modulePath), qPrintable(error));
    return false;
  }
  _arguments = _project.dartEntrypointArguments;
  _argv.clear();
  // These pointers lead into the byte arrays of _arguments, so that list must stay unchanged while
  // the module reads argv. The closing null is not counted: two arguments give three entries and
  // an argc of 2.
  for (const QByteArray& a : _arguments) _argv.push_back(a.constData());
  _argv.push_back(nullptr);
  const HalvexHostContext context{sizeof(HalvexHostContext), this, int(_arguments.size()), _argv.data()};
  const int result = entry(&context);
  if (result == halvexAppRunning) return true;
  // After -1 (running) is handled, another negative such as -2 is a refusal; 0 or more becomes the
  // exit code, so 0 ends the process successfully without the event loop.
  if (result < 0) return false;
  _exitRequested = result;
  return true;
}

bool HostWindow::event(QEvent* e) {
  // Polishing comes after the child's construction, when the cast to QWidget works; at ChildAdded
  // it may not yet. Child dialogs are windows and are passed over. _content turns null when its
  // widget is deleted, so a later child can take its place.
  if (e->type() == QEvent::ChildPolished && !_content) {
    auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child());
    if (child && !child->isWindow()) attachContent(child);
  }
  return QWidget::event(e);
}

void HostWindow::attachContent(QWidget* child) {
  _content = child;
  child->setGeometry(rect());
  child->setFocus();
}

void HostWindow::resizeEvent(QResizeEvent* e) {
  if (_content) _content->setGeometry(rect());
  QWidget::resizeEvent(e);
}
