#pragma once

#include <QString>
#include <QStringList>

namespace halvex {

struct ArpCacheClearCommand {
  QString program;
  QStringList arguments;
};

// The system's command that empties the ARP cache; it exits with 0 only when the cache was
// cleared (on Linux that needs CAP_NET_ADMIN).
ArpCacheClearCommand arpCacheClearCommand();

}  // namespace halvex
