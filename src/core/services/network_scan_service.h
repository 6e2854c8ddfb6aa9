#pragma once

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <vector>

#include "core/platform/neighbour_table.h"
#include "core/platform/network_interfaces.h"
#include "core/platform/process_runner.h"

namespace halvex {

// One IPv4 interface of this machine.
struct NetworkInterfaceInfo {
  QString name;
  QString ip;
  int prefixLength = 24;
  bool isWireless = false;
  bool operator==(const NetworkInterfaceInfo&) const = default;
};

// One scan hit.
struct NetworkScanHit {
  QString ip;
  std::optional<QString> mac;  // upper case, ":" between the pairs; none when the ARP table lacks it
  int latencyMs = 0;
  bool operator==(const NetworkScanHit&) const = default;
};

// The first and last host of an interface's network, or the reason there is none.
struct HostRange {
  QString first;
  QString last;
  QString error;
  bool ok() const { return error.isEmpty(); }
};

// The addresses of a range in order, or the reason it was refused.
struct AddressList {
  QStringList addresses;
  QString error;
  bool ok() const { return error.isEmpty(); }
};

// Larger ranges are refused: a /8 would take days at 50 addresses per 2.4 s.
inline constexpr qint64 kMaxScanAddresses = 65536;

// What `scanRange` raises, at the listener's first step, for a list it refuses.
class ScanRangeError : public std::runtime_error {
 public:
  explicit ScanRangeError(const QString& message) : std::runtime_error(message.toStdString()), _message(message) {}
  const QString& message() const { return _message; }

 private:
  QString _message;
};

// The interface listing's lines "alias|address|prefix length|wireless" read into interfaces;
// loopback and link-local addresses are left out.
std::vector<NetworkInterfaceInfo> parseInterfaceListing(const QString& listing);

struct NetworkScannerPlatform {
  std::shared_ptr<ProcessRunner> processes = systemProcessRunner();
  std::shared_ptr<InterfaceLister> interfaces;  // none: the system's, over `processes`
  std::shared_ptr<NeighbourTable> neighbours;   // none: the system's
  // Ports tried in order before the ping; tests point them at loopback listeners.
  std::vector<int> tcpPorts = {445, 135};
  // Replaces `probeIp` when set (batching and progress tests).
  std::function<QCoro::Task<std::optional<NetworkScanHit>>(QString ip)> prober;
};

// Finds the hosts of a local IPv4 network: interfaces, ranges, TCP and ping probes, ARP table.
class NetworkScanner {
 public:
  using Progress = std::function<void(int scanned, int total)>;

  int concurrency = 50;
  std::chrono::milliseconds timeout{800};
  Progress onProgress;

  NetworkScanner(int concurrency = 50, std::chrono::milliseconds timeout = std::chrono::milliseconds(800),
                 Progress onProgress = {}, NetworkScannerPlatform platform = {});

  QCoro::Task<std::vector<NetworkInterfaceInfo>> listInterfaces() const;
  static HostRange interfaceToRange(const NetworkInterfaceInfo& info);
  static AddressList parseRange(const QString& start, const QString& end);
  // The hosts that answered, in the order given, with their hardware addresses; emitted
  // only once every address has been probed. A list of more than kMaxScanAddresses raises
  // ScanRangeError. Destroying the generator at any moment ends the scan: probes in flight
  // are cut short (sockets aborted, pings killed) and nothing is reported afterwards.
  // `onProgress` runs inside the scan and must not destroy the generator.
  QCoro::AsyncGenerator<NetworkScanHit> scanRange(QStringList addresses) const;
  // A stop request ends these early with -1.
  QCoro::Task<int> tcpProbe(QString ip, int port, std::stop_token stop = {}) const;
  QCoro::Task<int> ping(QString ip, std::stop_token stop = {}) const;
  QCoro::Task<bool> clearArpCache() const;

  // After a stop request no further port or ping is tried.
  QCoro::Task<std::optional<NetworkScanHit>> probeIp(QString ip, std::stop_token stop = {}) const;
  QCoro::Task<NeighbourMap> _readArpTable() const;
  // Strict dotted IPv4 only; none for anything else.
  static std::optional<std::uint32_t> ipToInt(const QString& ip);
  static QString intToIp(std::uint32_t value);

 private:
  NetworkScannerPlatform _platform;
};

}  // namespace halvex
