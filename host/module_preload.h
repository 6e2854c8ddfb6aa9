#pragma once

#include "host_window.h"

#include <QString>

#include <thread>

// Loads the application module on a thread of its own from the top of main: mapping and
// relocating it and the libraries it brings (the network stack among them) then overlaps with
// making the application object and the window, and the host's own load finds it loaded.
class ModulePreload {
 public:
  explicit ModulePreload(const QString& modulePath);
  // Waits for the thread.
  ~ModulePreload();
  ModulePreload(const ModulePreload&) = delete;
  ModulePreload& operator=(const ModulePreload&) = delete;

  // A loader that waits for the preload first, then loads through `next` (which reports any
  // failure as it always does).
  ModuleLoader loader(ModuleLoader next = loadAppModule);

 private:
  void wait();

  std::thread _thread;
};
