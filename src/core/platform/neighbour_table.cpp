/*
 * Turns two textual forms of the neighbour table, the kernel's file and the "arp -a" listing, into
 * the same address map. Both parsers check the IP strictly, bring the hardware address to one form
 * and skip unresolved entries, so lookups work alike whichever source was read. Lines that do not
 * fit are passed over without an error.
 */
#include "core/platform/neighbour_table.h"

#include <QRegularExpression>

#include "core/platform/file_io.h"
#include "core/platform/ipv4_address.h"

namespace halvex {

namespace {
constexpr unsigned completeFlag = 0x2;  // ATF_COM
}  // namespace

// "aa-bb-cc-dd-ee-ff" becomes "AA:BB:CC:DD:EE:FF"; both parsers compare with the zero address only
// after this step.
QString normalizeTableMac(QString mac) {
  static const QRegularExpression form(QStringLiteral("^[0-9A-Fa-f]{2}([-:][0-9A-Fa-f]{2}){5}$"));
  if (!form.match(mac).hasMatch()) return {};
  return mac.replace(u'-', u':').toUpper();
}

NeighbourMap parseProcNetArp(const QByteArray& text) {
  NeighbourMap table;
  const auto lines = QString::fromLatin1(text).split(u'\n');
  // The first line is the column header.
  for (qsizetype i = 1; i < lines.size(); ++i) {
    // Columns are padded with runs of spaces; skipping empty parts keeps the IP at 0, the flags at
    // 2 and the hardware address at 3.
    const auto fields = lines[i].split(u' ', Qt::SkipEmptyParts);
    if (fields.size() < 4) continue;
    const QString& ip = fields[0];
    bool ok = false;
    // Base 16 also accepts the "0x" prefix, so "0x2" reads as 2.
    const unsigned flags = fields[2].toUInt(&ok, 16);
    if (!ok || !(flags & completeFlag) || !isValidIpv4(ip)) continue;
    const QString mac = normalizeTableMac(fields[3]);
    if (mac.isEmpty() || mac == QLatin1String("00:00:00:00:00:00")) continue;
    table[ip] = mac;
  }
  return table;
}

NeighbourMap parseArpListing(const QByteArray& text) {
  // The look-behind stops a match from starting inside a longer number: "1192.168.1.1" is not
  // taken for 192.168.1.1.
  static const QRegularExpression entry(QStringLiteral(
      R"((?<![\d.])(\d{1,3}(?:\.\d{1,3}){3})\s+([0-9A-Fa-f]{2}[-:][0-9A-Fa-f]{2}[-:][0-9A-Fa-f]{2}[-:][0-9A-Fa-f]{2}[-:][0-9A-Fa-f]{2}[-:][0-9A-Fa-f]{2}))"));
  NeighbourMap table;
  auto it = entry.globalMatch(QString::fromLocal8Bit(text));
  while (it.hasNext()) {
    const auto m = it.next();
    // Only strict dotted addresses ("09.0.0.1" or "300.1.1.1" would never match a host).
    if (!isValidIpv4(m.captured(1))) continue;
    const QString mac = normalizeTableMac(m.captured(2));
    // An entry still being resolved shows the zero address, as in the kernel's table.
    if (mac == QLatin1String("00:00:00:00:00:00")) continue;
    table[m.captured(1)] = mac;
  }
  return table;
}

NeighbourMap ProcNetArpTable::readNow() const {
  const auto bytes = readWholeFile(_path);
  // An unreadable file gives an empty map, the same as a table without entries.
  return bytes ? parseProcNetArp(*bytes) : NeighbourMap{};
}

QCoro::Task<NeighbourMap> ProcNetArpTable::read() { co_return readNow(); }

}  // namespace halvex
