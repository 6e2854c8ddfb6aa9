#pragma once

#include <memory>

#include "core/platform/url_opener.h"
#include "core/state/provider_container.h"

namespace halvex {

// The desktop's own browser (QDesktopServices), for the application.
std::shared_ptr<UrlOpener> desktopUrlOpener();

// Where screens find the URL opener; tests install a fake.
class UrlOpenerHolder : public StateHolder {
  Q_OBJECT
 public:
  explicit UrlOpenerHolder(ProviderContainer& c, std::shared_ptr<UrlOpener> opener = desktopUrlOpener())
      : StateHolder(c), _opener(std::move(opener)) {}
  const std::shared_ptr<UrlOpener>& opener() const { return _opener; }

 private:
  std::shared_ptr<UrlOpener> _opener;
};

inline const Provider<UrlOpenerHolder> urlOpenerProvider{"urlOpener", true};

}  // namespace halvex
