#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace halvex {

// One network interface with the IPv4 addresses the dialogs offer.
struct NamedIpv4Interface {
  QString name;
  QStringList addresses;
  bool operator==(const NamedIpv4Interface&) const = default;
};

// Loopback (127.0.0.0/8) and link-local (169.254.0.0/16) addresses left out, and interfaces
// with no address left; in the system's order.
QList<NamedIpv4Interface> usableIpv4Interfaces(const QList<NamedIpv4Interface>& all);
// The machine's interfaces that are up, with all their IPv4 addresses.
QList<NamedIpv4Interface> systemIpv4Interfaces();

}  // namespace halvex
