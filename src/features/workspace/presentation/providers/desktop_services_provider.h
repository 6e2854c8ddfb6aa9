#pragma once

#include "core/platform/file_opener.h"
#include "core/platform/process_runner.h"
#include "core/platform/url_opener.h"
#include "core/state/provider_container.h"

#include <memory>

namespace halvex {

// What the main window's own actions reach of the operating system: the process runner that
// shuts this computer down, the desktop's file opener for the OSC reference page and its URL
// opener for a projector's web page. The application installs the desktop's openers; tests put
// fakes in their places.
class DesktopServicesHolder : public StateHolder {
  Q_OBJECT
 public:
  explicit DesktopServicesHolder(ProviderContainer& c, std::shared_ptr<ProcessRunner> processRunner = systemProcessRunner(),
                                 std::shared_ptr<FileOpener> fileOpener = nullptr,
                                 std::shared_ptr<UrlOpener> urlOpener = nullptr)
      : StateHolder(c),
        _processRunner(std::move(processRunner)),
        _fileOpener(std::move(fileOpener)),
        _urlOpener(std::move(urlOpener)) {}

  const std::shared_ptr<ProcessRunner>& processRunner() const { return _processRunner; }
  // None until the application installs one: opening files then does nothing.
  const std::shared_ptr<FileOpener>& fileOpener() const { return _fileOpener; }
  // Likewise: none opens no web page.
  const std::shared_ptr<UrlOpener>& urlOpener() const { return _urlOpener; }

 private:
  std::shared_ptr<ProcessRunner> _processRunner;
  std::shared_ptr<FileOpener> _fileOpener;
  std::shared_ptr<UrlOpener> _urlOpener;
};

inline const Provider<DesktopServicesHolder> desktopServicesProvider{"desktopServices", true};

}  // namespace halvex
