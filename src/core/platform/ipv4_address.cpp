/*
 * Converts between dotted IPv4 text and a 32-bit number with the first part in the highest byte,
 * refusing loose spellings instead of repairing them.
 */
#include "core/platform/ipv4_address.h"

#include <QList>

namespace halvex {

std::optional<quint32> parseIpv4(const QString& text) {
  const auto parts = QStringView(text).split(u'.');
  if (parts.size() != 4) return std::nullopt;
  quint32 address = 0;
  for (const auto part : parts) {
    // Three digits at most keep the value within 999, so it cannot overflow before the range
    // check.
    if (part.isEmpty() || part.size() > 3) return std::nullopt;
    if (part.size() > 1 && part.front() == u'0') return std::nullopt;
    quint32 value = 0;
    for (const QChar c : part) {
      if (c < u'0' || c > u'9') return std::nullopt;
      value = value * 10 + static_cast<quint32>(c.unicode() - u'0');
    }
    if (value > 255) return std::nullopt;
    address = (address << 8) | value;
  }
  return address;
}

bool isValidIpv4(const QString& text) { return parseIpv4(text).has_value(); }

QString formatIpv4(quint32 address) {
  return QStringLiteral("%1.%2.%3.%4")
      .arg((address >> 24) & 0xFF)
      .arg((address >> 16) & 0xFF)
      .arg((address >> 8) & 0xFF)
      .arg(address & 0xFF);
}

}  // namespace halvex
