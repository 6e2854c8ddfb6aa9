// The settings reader: any bytes give settings or none; settings it accepts write out and
// read back to the same file.
#include <cstdlib>

#include "features/workspace/domain/app_settings.h"
#include "fuzz_support.h"

using namespace halvex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<AppSettings> settings = AppSettings::fromJson(fuzz::bytesOf(data, size));
  if (!settings) return 0;
  const QByteArray written = settings->toJson();
  const std::optional<AppSettings> again = AppSettings::fromJson(written);
  if (!again || again->toJson() != written) std::abort();
  return 0;
}
