#pragma once

#include "core/platform/desktop_opener.h"
#include "core/platform/process_runner.h"
#include "core/state/provider_container.h"

#include <memory>

namespace halvex {

// What the main window's own actions reach of the operating system: the process runner that
// shuts this computer down and the desktop opener for the OSC reference page and a projector's
// web page. The application installs the desktop's opener; tests put fakes in their places.
class DesktopServicesHolder : public StateHolder {
  Q_OBJECT
 public:
  explicit DesktopServicesHolder(ProviderContainer& c,
                                 std::shared_ptr<ProcessRunner> processRunner = systemProcessRunner(),
                                 std::shared_ptr<DesktopOpener> opener = nullptr)
      : StateHolder(c), _processRunner(std::move(processRunner)), _opener(std::move(opener)) {}

  const std::shared_ptr<ProcessRunner>& processRunner() const { return _processRunner; }
  // None until the application installs one: then no file or web page opens.
  const std::shared_ptr<DesktopOpener>& opener() const { return _opener; }

 private:
  std::shared_ptr<ProcessRunner> _processRunner;
  std::shared_ptr<DesktopOpener> _opener;
};

inline const Provider<DesktopServicesHolder> desktopServicesProvider{"desktopServices", true};

}  // namespace halvex
