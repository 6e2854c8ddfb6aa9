#pragma once

#include <thread>

// Connects to the desktop's message bus on a thread of its own while the interface is built.
// Qt's accessibility bridge connects as the first widget text is set and the main thread waits
// for that: a few milliseconds where no session bus runs and one is looked for, since the
// bus library then tries to start one.
class DesktopBusWarmUp {
 public:
  // Starts the connection; call once the application object exists.
  DesktopBusWarmUp();
  // Waits for the thread: the application object must outlive it.
  ~DesktopBusWarmUp();
  DesktopBusWarmUp(const DesktopBusWarmUp&) = delete;
  DesktopBusWarmUp& operator=(const DesktopBusWarmUp&) = delete;

 private:
  std::thread _thread;
};
