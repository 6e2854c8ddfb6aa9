/*
 * Compares table cells as plain text or as dotted numbers, giving -1, 0 or 1.
 */
#include "ui/table_order.h"

#include <QStringList>
#include <algorithm>

namespace halvex {

int compareCodeUnits(const QString& a, const QString& b) {
  const auto r =
      std::lexicographical_compare_three_way(a.utf16(), a.utf16() + a.size(), b.utf16(), b.utf16() + b.size());
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// "7.x.30" gives {7, 0, 30, 0}.
std::array<qint64, 4> dottedAddressParts(const QString& address) {
  std::array<qint64, 4> parts{0, 0, 0, 0};
  const QStringList split = address.split(QLatin1Char('.'));
  for (qsizetype i = 0; i < split.size() && i < 4; ++i) {
    bool ok = false;
    const qint64 v = split[i].toLongLong(&ok, 10);
    parts[static_cast<size_t>(i)] = ok ? v : 0;
  }
  return parts;
}

// "1.9" sorts before "1.10", since 9 < 10 as numbers; "1.2" and "1.2.0" compare equal.
int compareDottedAddresses(const QString& a, const QString& b) {
  const auto pa = dottedAddressParts(a), pb = dottedAddressParts(b);
  return pa < pb ? -1 : pb < pa ? 1 : 0;
}

}  // namespace halvex
