// The ping output parser: any output gives a whole number of milliseconds of at least 1, or none.
#include <cstdlib>

#include "core/platform/ping.h"
#include "fuzz_support.h"

using namespace halvex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<qint64> ms = parsePingLatency(fuzz::bytesOf(data, size));
  if (ms && *ms < 1) std::abort();
  return 0;
}
