/*
 * Shares one table over the default /proc/net/arp path between callers.
 */
#include "core/platform/neighbour_table.h"

namespace halvex {

std::shared_ptr<NeighbourTable> systemNeighbourTable() {
  static auto table = std::make_shared<ProcNetArpTable>();
  return table;
}

}  // namespace halvex
