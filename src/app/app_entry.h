#pragma once

// The contract between the host program and the application module: the module exports one
// C entry, halvexAppMain, that the host resolves by name and calls once with its window.

class QWidget;

extern "C" {

struct HalvexHostContext {
  // sizeof(HalvexHostContext) as the host knows it; the module refuses a smaller one.
  unsigned long structSize;
  // The host's hidden top-level window; the application shows it when ready.
  QWidget* window;
  // The command-line arguments after the program path, as UTF-8 ("" for one that was not).
  int argc;
  const char* const* argv;
};

// Returned while the application runs in the window (the host then runs its event loop until
// the window is destroyed); any other value is the exit code to end the process with at once.
enum { halvexAppRunning = -1 };

typedef int (*HalvexAppMainFunction)(const HalvexHostContext* context);
}

inline constexpr const char* halvexAppEntryName = "halvexAppMain";
