#include "app/app_entry.h"

#include "app/app_main.h"
#include "ui/platform/qt_screen_information_service.h"
#include "ui/platform/qt_window_management_service.h"

#include <QWidget>

#include <cstdio>
#include <exception>

// The application module's one entry. Builds the two platform services over the host's
// window (screen information first) and runs the application's main. Nothing is thrown across.
extern "C" Q_DECL_EXPORT int halvexAppMain(const HalvexHostContext* context) {
  if (!context || context->structSize < sizeof(HalvexHostContext) || !context->window) return 1;
  try {
    // The arguments are passed on but not used.
    halvex::AppStart start;
    start.hostWindow = context->window;
    start.screens = std::make_shared<halvex::QtScreenInformationService>();
    start.window = std::make_shared<halvex::QtWindowManagementService>(context->window);
    start.devicePixelRatio = context->window->devicePixelRatioF();
    return halvex::main(std::move(start)).value_or(halvexAppRunning);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Halvex: the application could not start: %s\n", e.what());
  } catch (...) {
    std::fputs("Halvex: the application could not start\n", stderr);
  }
  return 1;
}
