#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "core/platform/ipv4_interfaces.h"

namespace halvex {

struct WolSettings {
  // The limited broadcast (255.255.255.255). Linux sends it only by the default route's
  // interface, so a network without a gateway is reached through `interfaceRoutes` alone.
  QHostAddress destination = QHostAddress(QHostAddress::Broadcast);
  quint16 port = 9;
  int repeatDelayMs = 100;  // between the two sends
  // The broadcast of every interface besides, read at each wake; empty: `destination` only.
  std::function<QList<Ipv4BroadcastRoute>()> interfaceRoutes = systemIpv4BroadcastRoutes;
};

// Wakes a computer with a magic packet, and owns the one rule for reading hardware addresses.
class WolService {
 public:
  static constexpr int packetSize = 102;

  explicit WolService(WolSettings settings = {}) : _settings(std::move(settings)) {}

  // Six upper-case hexadecimal pairs joined by ":", or none. Every character other than 0-9
  // and A-F (after upper-casing) is dropped first, so any separators are accepted.
  static std::optional<QString> normalizeMac(const QString& text);
  static bool isValidMac(const QString& text) { return normalizeMac(text).has_value(); }

  // Sends the packet twice, repeatDelayMs apart, each time to the limited broadcast and to
  // every interface's broadcast. True when each time at least one of them went out whole;
  // an invalid address gives false without opening a socket.
  QCoro::Task<bool> wakeOnLan(QString mac) const;

  static std::array<quint8, 6> _parseMacToBytes(const QString& normalizedMac);
  static QByteArray buildMagicPacket(const QString& normalizedMac);

 private:
  WolSettings _settings;
};

}  // namespace halvex
