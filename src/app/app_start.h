#pragma once

#include "core/platform/screen_information_service.h"
#include "core/platform/window_management_service.h"
#include "core/services/single_instance_service.h"

#include <functional>
#include <memory>

class QWidget;

namespace halvex {

class ProviderContainer;

// What the application starts from: the host's window and services, and the hooks through which
// the host, tests and the screenshot tool wire it.
struct AppStart {
  // The host's top-level window; the root element goes in as its content.
  QWidget* hostWindow = nullptr;
  std::shared_ptr<WindowManagementService> window;
  std::shared_ptr<ScreenInformationService> screens;
  double devicePixelRatio = 1.0;
  std::function<SingleInstanceResult()> acquireSingleInstance = [] { return SingleInstanceService::acquire(); };
  // Ends the running application with an exit code (when the window cannot be shown).
  std::function<void(int)> endProcess;
  // Called with the new container before anything is built in it: tests and the screenshot
  // tool put fakes there (short timings, a fake clock, fake processes).
  std::function<void(ProviderContainer&)> prepareContainer;
};

}  // namespace halvex
