/*
 * Collects the IPv4 addresses of the interfaces that are up through Qt alone, and leaves the
 * wireless test and the line format to interfaceListingLines.
 */
#include <QNetworkInterface>

#include "core/platform/network_interfaces.h"

namespace halvex {

namespace {
class LinuxInterfaceLister : public InterfaceLister {
 public:
  QCoro::Task<std::optional<QString>> listing() override {
    std::vector<RawInterfaceAddress> addresses;
    for (const QNetworkInterface& itf : QNetworkInterface::allInterfaces()) {
      if (!itf.flags().testFlag(QNetworkInterface::IsUp)) continue;
      for (const QNetworkAddressEntry& entry : itf.addressEntries()) {
        if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
        // An interface with two IPv4 addresses gives two entries under one name.
        addresses.push_back({itf.name(), entry.ip().toString(), entry.prefixLength()});
      }
    }
    // There is no failure path: with no address found this still gives a listing, not nullopt.
    co_return interfaceListingLines(addresses, QStringLiteral("/sys/class/net"));
  }
};
}  // namespace

std::shared_ptr<InterfaceLister> systemInterfaceLister(std::shared_ptr<ProcessRunner>) {
  return std::make_shared<LinuxInterfaceLister>();
}

}  // namespace halvex
