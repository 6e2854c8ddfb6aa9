#pragma once

#include <memory>

#include "core/platform/file_opener.h"

namespace halvex {

// The desktop's own file association (QDesktopServices), for the application.
std::shared_ptr<FileOpener> desktopFileOpener();

}  // namespace halvex
