/*
 * Collects the IPv4 addresses of the machine's network interfaces and, as a separate step, filters
 * such a list down to the usable ones. The filter works on plain data, so it needs no real
 * network.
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
    // An interface without IPv4 addresses is still listed here; usableIpv4Interfaces() drops it.
    out << named;
  }
  return out;
}

}  // namespace halvex
