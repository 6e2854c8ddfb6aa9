#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace halvex {

// The product version for the about box. It comes from the one version of the CMake project,
// embedded in every build; read once per process, "0.0.0" when it cannot be read.
class AppVersionService {
 public:
  static QString currentVersion();

  // The embedded version, or none when the build carries none.
  static std::optional<QString> readVersion();

  // The caching rule, over any reader: the cache filled on the first call (the fallback too).
  static QString cachedVersion(std::optional<QString>& cache, const std::function<std::optional<QString>()>& read);
};

}  // namespace halvex
