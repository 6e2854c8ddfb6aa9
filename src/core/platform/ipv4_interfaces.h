#pragma once

#include <QHostAddress>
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

// A broadcast that leaves by one interface: its directed broadcast address (the limited
// broadcast when it has none, as on a point-to-point link) and the interface's index (0: the
// routing table chooses).
struct Ipv4BroadcastRoute {
  QString interfaceName;
  int interfaceIndex = 0;
  QHostAddress broadcast;
  bool operator==(const Ipv4BroadcastRoute&) const = default;
};
// One route per distinct broadcast of every up, non-loopback interface with an IPv4 address.
QList<Ipv4BroadcastRoute> systemIpv4BroadcastRoutes();

}  // namespace halvex
