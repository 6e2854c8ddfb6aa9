#pragma once

#include <memory>

#include "core/platform/url_opener.h"

namespace halvex {

// The desktop's own browser (QDesktopServices), for the application.
std::shared_ptr<UrlOpener> desktopUrlOpener();

}  // namespace halvex
