#include "module_preload.h"

#include <QLibrary>
#include <QThread>

ModulePreload::ModulePreload(const QString& modulePath) {
  // Qt takes the first thread that touches its thread data for its main thread, and the
  // preload's QLibrary is such a touch: were it first, the application object would be "not
  // created in the main() thread" and application-wide event filters (the window icon, the work
  // after the first frame) would never see an event. So the main thread touches it first.
  (void)QThread::currentThread();
  _thread = std::thread([modulePath] {
    // Never unloaded, as the host's own load; a failure is reported by that one.
    QLibrary library(modulePath);
    (void)library.load();
  });
}

ModulePreload::~ModulePreload() { wait(); }

void ModulePreload::wait() {
  if (_thread.joinable()) _thread.join();
}

ModuleLoader ModulePreload::loader(ModuleLoader next) {
  return [this, next = std::move(next)](const QString& modulePath, QString* error) {
    wait();
    return next(modulePath, error);
  };
}
