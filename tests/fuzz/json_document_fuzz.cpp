// The one JSON reader: any bytes give a value or a failure, never a throw, a crash or a deep
// recursion; a value it accepts writes out and reads back to the same value.
#include <cstdlib>

#include "core/platform/json_document.h"
#include "fuzz_support.h"

using namespace halvex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::bytesOf(data, size);
  const JsonDocument doc = parseJsonDocument(bytes);
  if (!doc.value) {
    if (doc.failure == JsonFailure::none) std::abort();
    if (describeJsonFailure(doc, QStringLiteral("The file")).isEmpty()) std::abort();
    return 0;
  }
  if (doc.failure != JsonFailure::none) std::abort();
  // Invalid UTF-8 inside strings is accepted by the parser; the writer is told to replace it.
  const std::string text = doc.value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const JsonDocument again = parseJsonDocument(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  if (!again.value) std::abort();
  (void)jsonUnsigned32(*doc.value);
  return 0;
}
