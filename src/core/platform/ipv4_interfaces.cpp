/*
 * Asks Qt for the machine's network interfaces afresh on each call and keeps no state between
 * calls. The address filter works only on the list it is given, such as the result of
 * systemIpv4Interfaces, while the broadcast routes come from a separate query with its own checks.
 */
#include "core/platform/ipv4_interfaces.h"

#include <QNetworkInterface>

namespace halvex {

QList<NamedIpv4Interface> usableIpv4Interfaces(const QList<NamedIpv4Interface>& all) {
  QList<NamedIpv4Interface> out;
  for (const NamedIpv4Interface& itf : all) {
    NamedIpv4Interface kept{itf.name, {}};
    for (const QString& a : itf.addresses)
      if (!a.startsWith(QLatin1String("127.")) && !a.startsWith(QLatin1String("169.254."))) kept.addresses << a;
    if (!kept.addresses.isEmpty()) out << kept;
  }
  return out;
}

QList<NamedIpv4Interface> systemIpv4Interfaces() {
  QList<NamedIpv4Interface> out;
  for (const QNetworkInterface& itf : QNetworkInterface::allInterfaces()) {
    if (!itf.flags().testFlag(QNetworkInterface::IsUp)) continue;
    NamedIpv4Interface named{itf.humanReadableName(), {}};
    for (const QNetworkAddressEntry& e : itf.addressEntries())
      if (e.ip().protocol() == QAbstractSocket::IPv4Protocol) named.addresses << e.ip().toString();
    // Added even with no IPv4 address; usableIpv4Interfaces drops such entries.
    out << named;
  }
  return out;
}

QList<Ipv4BroadcastRoute> systemIpv4BroadcastRoutes() {
  QList<Ipv4BroadcastRoute> out;
  for (const QNetworkInterface& itf : QNetworkInterface::allInterfaces()) {
    const auto flags = itf.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack)) continue;
    for (const QNetworkAddressEntry& e : itf.addressEntries()) {
      // Also skips a 127.x address set on an interface not flagged as loopback.
      if (e.ip().protocol() != QAbstractSocket::IPv4Protocol || e.ip().isLoopback()) continue;
      const QHostAddress broadcast = e.broadcast().isNull() ? QHostAddress(QHostAddress::Broadcast) : e.broadcast();
      // name() is the system's identifier and can differ from the humanReadableName() used above,
      // so don't match the two lists by name.
      const Ipv4BroadcastRoute route{itf.name(), itf.index(), broadcast};
      if (!out.contains(route)) out << route;
    }
  }
  return out;
}

}  // namespace halvex
