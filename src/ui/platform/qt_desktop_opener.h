#pragma once

#include <memory>

#include "core/platform/desktop_opener.h"

namespace halvex {

// The desktop's own browser and file associations (QDesktopServices), for the application.
std::shared_ptr<DesktopOpener> qtDesktopOpener();

}  // namespace halvex
