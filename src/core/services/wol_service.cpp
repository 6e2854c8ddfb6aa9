#include "core/services/wol_service.h"

#include <QCoro/QCoroTimer>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

namespace halvex {

std::optional<QString> WolService::normalizeMac(const QString& text) {
  QString digits;
  for (const QChar c : text.toUpper())
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) digits.append(c);
  // Separators are gone by now: 1a-2b-3c-4d-5e-6f leaves 12 digits and passes, while one digit
  // more or less gives none.
  if (digits.size() != 12) return std::nullopt;
  QStringList pairs;
  for (int i = 0; i < 12; i += 2) pairs.append(digits.mid(i, 2));
  return pairs.join(u':');
}

std::array<quint8, 6> WolService::_parseMacToBytes(const QString& normalizedMac) {
  std::array<quint8, 6> bytes{};
  const auto pairs = normalizedMac.split(u':');
  for (int i = 0; i < 6 && i < pairs.size(); ++i) bytes[i] = static_cast<quint8>(pairs[i].toUInt(nullptr, 16));
  return bytes;
}

QByteArray WolService::buildMagicPacket(const QString& normalizedMac) {
  const auto mac = _parseMacToBytes(normalizedMac);
  QByteArray packet(6, '\xFF');
  for (int i = 0; i < 16; ++i) packet.append(reinterpret_cast<const char*>(mac.data()), 6);
  return packet;
}

namespace {

// True when at least one destination took the whole packet: on a network without a gateway
// the limited broadcast fails while an interface's own broadcast goes out.
bool sendToEach(QUdpSocket& socket, const QByteArray& packet, const QList<Ipv4BroadcastRoute>& routes, quint16 port) {
  bool sent = false;
  for (const Ipv4BroadcastRoute& route : routes) {
    QNetworkDatagram datagram(packet, route.broadcast, port);
    if (route.interfaceIndex > 0) datagram.setInterfaceIndex(static_cast<uint>(route.interfaceIndex));
    if (socket.writeDatagram(datagram) == packet.size()) sent = true;
  }
  return sent;
}

}  // namespace

QCoro::Task<bool> WolService::wakeOnLan(QString mac) const {
  const auto normalized = normalizeMac(mac);
  if (!normalized) co_return false;
  const QByteArray packet = buildMagicPacket(*normalized);
  // Copied: the owner may be gone when the timer fires.
  const WolSettings settings = _settings;
  QList<Ipv4BroadcastRoute> routes{{QString(), 0, settings.destination}};
  if (settings.interfaceRoutes)
    for (const Ipv4BroadcastRoute& r : settings.interfaceRoutes())
      if (!routes.contains(r)) routes << r;

  QUdpSocket socket;
  if (!socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0,
                   QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
    co_return false;
  // Qt enables SO_BROADCAST on every UDP socket, which the broadcasts need.
  if (!sendToEach(socket, packet, routes, settings.port)) co_return false;

  QTimer delay;
  delay.setSingleShot(true);
  delay.setTimerType(Qt::PreciseTimer);
  delay.start(settings.repeatDelayMs);
  co_await qCoro(delay).waitForTimeout();

  const bool second = sendToEach(socket, packet, routes, settings.port);
  socket.close();
  co_return second;
}

}  // namespace halvex
