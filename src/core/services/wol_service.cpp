/*
 * Turns a typed hardware address into a wake-up datagram and sends it twice from a coroutine. The
 * text is first reduced to one canonical form, and the byte parser and the packet builder rely on
 * that form without checking it again.
 */
#include "core/services/wol_service.h"

#include <QCoro/QCoroTimer>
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

QByteArray WolService::_buildMagicPacket(const QString& normalizedMac) {
  const auto mac = _parseMacToBytes(normalizedMac);
  QByteArray packet(6, '\xFF');
  // 6 bytes of 0xFF and 16 copies of the 6-byte address make 6 + 96 = 102 bytes, the packetSize.
  for (int i = 0; i < 16; ++i) packet.append(reinterpret_cast<const char*>(mac.data()), 6);
  return packet;
}

QCoro::Task<bool> WolService::wakeOnLan(QString mac) const {
  const auto normalized = normalizeMac(mac);
  if (!normalized) co_return false;
  const QByteArray packet = _buildMagicPacket(*normalized);
  // Copied: the owner may be gone when the timer fires.
  const WolSettings settings = _settings;

  QUdpSocket socket;
  if (!socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0,
                   QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
    co_return false;
  // Qt enables SO_BROADCAST on every UDP socket, which the limited broadcast needs.
  if (socket.writeDatagram(packet, settings.destination, settings.port) != packet.size()) co_return false;

  QTimer delay;
  delay.setSingleShot(true);
  delay.setTimerType(Qt::PreciseTimer);
  delay.start(settings.repeatDelayMs);
  // Suspends without blocking the event loop. The socket and the timer live in the coroutine's
  // frame, so they last across the wait.
  co_await qCoro(delay).waitForTimeout();

  const bool second = socket.writeDatagram(packet, settings.destination, settings.port) == packet.size();
  socket.close();
  co_return second;
}

}  // namespace halvex
