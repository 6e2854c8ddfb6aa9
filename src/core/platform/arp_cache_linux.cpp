/*
 * Describes the command that flushes the neighbour table, without running it.
 */
#include "core/platform/arp_cache.h"

namespace halvex {

ArpCacheClearCommand arpCacheClearCommand() {
  return {QStringLiteral("ip"), {QStringLiteral("neigh"), QStringLiteral("flush"), QStringLiteral("all")}};
}

}  // namespace halvex
