#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/platform/process_runner.h"

namespace halvex {

// The machine's IPv4 interfaces as listing lines "alias|address|prefix length|True or False"
// (one per address, LF-separated), the form the network scanner reads on every system.
class InterfaceLister {
 public:
  virtual ~InterfaceLister() = default;
  // None when the interfaces cannot be read at all.
  virtual QCoro::Task<std::optional<QString>> listing() = 0;
};

// Windows runs a PowerShell script through `processes`; Linux reads QNetworkInterface and
// needs no process.
std::shared_ptr<InterfaceLister> systemInterfaceLister(std::shared_ptr<ProcessRunner> processes);

// One IPv4 address of an interface as the system reports it.
struct RawInterfaceAddress {
  QString name;
  QString ip;
  int prefixLength = -1;  // -1: unknown
  bool operator==(const RawInterfaceAddress&) const = default;
};

// The listing lines for `addresses`; wireless when `<sysClassNet>/<name>/wireless` exists or
// the name looks wireless. A "|" or line break inside a name is replaced so the line stays
// readable.
QString interfaceListingLines(const std::vector<RawInterfaceAddress>& addresses, const QString& sysClassNet);

// The wireless name rule of the Windows listing (case-insensitive, as PowerShell's -match).
bool hasWirelessName(const QString& name);

}  // namespace halvex
