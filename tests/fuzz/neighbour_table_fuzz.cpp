// The neighbour-table parsers (/proc/net/arp and the Windows listing): any text gives a map of
// strict IPv4 addresses to normalised hardware addresses, never an incomplete entry.
#include <cstdlib>

#include "core/platform/ipv4_address.h"
#include "core/platform/neighbour_table.h"
#include "fuzz_support.h"

using namespace halvex;

namespace {
void check(const NeighbourMap& map) {
  for (const auto& [ip, mac] : map) {
    if (!parseIpv4(ip)) std::abort();
    if (mac.size() != 17 || normalizeTableMac(mac) != mac) std::abort();
    if (mac == QStringLiteral("00:00:00:00:00:00")) std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray text = fuzz::bytesOf(data, size);
  check(parseProcNetArp(text));
  check(parseArpListing(text));
  const QString mac = normalizeTableMac(QString::fromUtf8(text));
  if (!mac.isEmpty() && normalizeTableMac(mac) != mac) std::abort();
  return 0;
}
