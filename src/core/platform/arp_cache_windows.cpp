/*
 * Describes the netsh command that deletes the ARP cache, one word per argument, without running
 * it.
 */
#include "core/platform/arp_cache.h"

namespace halvex {

ArpCacheClearCommand arpCacheClearCommand() {
  return {QStringLiteral("netsh"),
          {QStringLiteral("interface"), QStringLiteral("ip"), QStringLiteral("delete"), QStringLiteral("arpcache")}};
}

}  // namespace halvex
