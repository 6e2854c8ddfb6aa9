#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <map>
#include <memory>

namespace halvex {

// IPv4 address -> hardware address, six upper-case hexadecimal pairs joined by ":".
using NeighbourMap = std::map<QString, QString>;

// The kernel's table in the form of /proc/net/arp. Only complete entries count: an entry the
// kernel is still resolving (flag ATF_COM clear, hardware address 00:00:00:00:00:00) is no hit.
NeighbourMap parseProcNetArp(const QByteArray& text);

// The listing of Windows "arp -a" ("  192.168.1.1   aa-bb-cc-dd-ee-ff   dynamic"); a later line
// for the same address replaces an earlier one.
NeighbourMap parseArpListing(const QByteArray& text);

// The hardware address in the normal form for "aa-bb-cc-dd-ee-ff" or "aa:bb:...", else "".
QString normalizeTableMac(QString mac);

// The operating system's neighbour (ARP) table.
class NeighbourTable {
 public:
  virtual ~NeighbourTable() = default;
  // The table as it is now; empty when it cannot be read.
  virtual QCoro::Task<NeighbourMap> read() = 0;
};

// Reads a table in the /proc/net/arp form from a file (tests point it at their own file).
class ProcNetArpTable : public NeighbourTable {
 public:
  explicit ProcNetArpTable(QString path = QStringLiteral("/proc/net/arp")) : _path(std::move(path)) {}
  QCoro::Task<NeighbourMap> read() override;
  NeighbourMap readNow() const;

 private:
  QString _path;
};

std::shared_ptr<NeighbourTable> systemNeighbourTable();

}  // namespace halvex
