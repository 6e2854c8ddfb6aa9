#include "module_preload.h"

#include <QLibrary>

ModulePreload::ModulePreload(const QString& modulePath)
    : _thread([modulePath] {
        // Never unloaded, as the host's own load; a failure is reported by that one.
        QLibrary library(modulePath);
        (void)library.load();
      }) {}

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
