/*
 * Writes interface addresses as text, one line each with name, IP, prefix length and a wireless
 * flag separated by "|". Wireless is decided by a "wireless" entry under the given sysfs folder
 * or, failing that, by the name.
 */
#include "core/platform/network_interfaces.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace halvex {

bool hasWirelessName(const QString& name) {
  static const QRegularExpression rule(QStringLiteral("Wi-Fi|Wireless|WLAN|WIFI|无线"),
                                       QRegularExpression::CaseInsensitiveOption);
  return rule.match(name).hasMatch();
}

QString interfaceListingLines(const std::vector<RawInterfaceAddress>& addresses, const QString& sysClassNet) {
  QString out;
  for (const auto& a : addresses) {
    QString name = a.name;
    // A "|" or line break in a name would shift the fields or split the line. The lookups below
    // still use the unchanged name.
    name.replace(QLatin1Char('|'), QLatin1Char('_'))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    const bool wireless = QFileInfo::exists(sysClassNet + QLatin1Char('/') + a.name + QStringLiteral("/wireless")) ||
                          hasWirelessName(a.name);
    out += name + QLatin1Char('|') + a.ip + QLatin1Char('|') +
           (a.prefixLength >= 0 ? QString::number(a.prefixLength) : QString()) + QLatin1Char('|') +
           (wireless ? QStringLiteral("True") : QStringLiteral("False")) + QLatin1Char('\n');
  }
  return out;
}

}  // namespace halvex
