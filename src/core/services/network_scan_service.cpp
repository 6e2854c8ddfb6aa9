#include "core/services/network_scan_service.h"

#include <QCoro/QCoroSignal>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <algorithm>

#include "core/platform/arp_cache.h"
#include "core/platform/ipv4_address.h"
#include "core/platform/ping.h"
#include "core/services/task_batch.h"

namespace halvex {

namespace {

constexpr int kArpClearTimeoutMs = 10000;

QString invalidAddress(const QString& text) { return QStringLiteral("Invalid IPv4 address: \"%1\"").arg(text); }

QString rangeTooLarge(qint64 count) {
  return QStringLiteral("Range too large: %1 addresses, at most %2 can be scanned at once")
      .arg(count)
      .arg(kMaxScanAddresses);
}

// The scan runs on its own copy of the scanner, shared with the probes it starts: the listener
// may drop the stream (or the scanner that started it) in the middle of a batch, and a probe
// still under way then finishes against that copy, not against the destroyed frame.
QCoro::AsyncGenerator<NetworkScanHit> runScan(std::shared_ptr<const NetworkScanner> scanner,
                                                  QStringList addresses) {
  const qsizetype total = addresses.size();
  if (total > kMaxScanAddresses) throw ScanRangeError(rangeTooLarge(total));
  const qsizetype batchSize = std::max(1, scanner->concurrency);
  std::vector<NetworkScanHit> hits;
  for (qsizetype begin = 0; begin < total; begin += batchSize) {
    const qsizetype end = std::min(total, begin + batchSize);
    TaskBatch<std::optional<NetworkScanHit>> batch;
    const std::stop_token stop = batch.stopToken();
    for (qsizetype i = begin; i < end; ++i)
      batch.start([scanner, ip = addresses[i], stop] { return scanner->probeIp(ip, stop); });
    // All probes of the batch run at once; the results come in address order.
    std::vector<std::optional<NetworkScanHit>> results = co_await batch.all();
    for (auto& hit : results)
      if (hit) hits.push_back(std::move(*hit));
    if (scanner->onProgress) scanner->onProgress(static_cast<int>(end), static_cast<int>(total));
  }
  TaskBatch<NeighbourMap> arpRead;
  arpRead.start([scanner] { return scanner->_readArpTable(); });
  const std::vector<NeighbourMap> tables = co_await arpRead.all();
  const NeighbourMap& arp = tables.front();
  for (auto& hit : hits) {
    const auto mac = arp.find(hit.ip);
    if (mac != arp.end()) hit.mac = mac->second;
    co_yield hit;
  }
}

}  // namespace

std::vector<NetworkInterfaceInfo> parseInterfaceListing(const QString& listing) {
  std::vector<NetworkInterfaceInfo> result;
  for (const QString& raw : listing.split(QLatin1Char('\n'))) {
    const QStringList fields = raw.trimmed().split(QLatin1Char('|'));
    // The fields are name, address, prefix length and wireless flag; a shorter line is skipped,
    // and fields after the fourth are ignored.
    if (fields.size() < 4) continue;
    const QString ip = fields[1].trimmed();
    if (ip.isEmpty() || ip.startsWith(QStringLiteral("127.")) || ip.startsWith(QStringLiteral("169.254."))) continue;
    bool ok = false;
    const int prefix = fields[2].trimmed().toInt(&ok);
    // Only an unreadable prefix becomes 24; a number such as 40 passes here and is refused by
    // interfaceToRange().
    result.push_back({.name = fields[0].trimmed(),
                      .ip = ip,
                      .prefixLength = ok ? prefix : 24,
                      .isWireless = fields[3].trimmed().toLower() == QStringLiteral("true")});
  }
  return result;
}

NetworkScanner::NetworkScanner(int concurrency, std::chrono::milliseconds timeout, Progress onProgress,
                               NetworkScannerPlatform platform)
    : concurrency(concurrency), timeout(timeout), onProgress(std::move(onProgress)), _platform(std::move(platform)) {
  // Comes first because the default interface lister is built on it.
  if (!_platform.processes) _platform.processes = systemProcessRunner();
  if (!_platform.interfaces) _platform.interfaces = systemInterfaceLister(_platform.processes);
  if (!_platform.neighbours) _platform.neighbours = systemNeighbourTable();
}

QCoro::Task<std::vector<NetworkInterfaceInfo>> NetworkScanner::listInterfaces() const {
  const auto lister = _platform.interfaces;
  const std::optional<QString> listing = co_await lister->listing();
  if (!listing) co_return {};
  co_return parseInterfaceListing(*listing);
}

HostRange NetworkScanner::interfaceToRange(const NetworkInterfaceInfo& info) {
  const auto address = ipToInt(info.ip);
  if (!address) return {.error = invalidAddress(info.ip)};
  if (info.prefixLength < 0 || info.prefixLength > 32)
    return {.error = QStringLiteral("Invalid prefix length: %1").arg(info.prefixLength)};
  const int hostBits = 32 - info.prefixLength;
  const std::uint64_t block = std::uint64_t{1} << hostBits;
  const std::uint64_t network = *address & ~(block - 1);
  // A /32 is one host and a /31 two (point-to-point), with no network or broadcast address.
  if (hostBits <= 1)
    return {.first = intToIp(static_cast<std::uint32_t>(network)),
            .last = intToIp(static_cast<std::uint32_t>(network + block - 1))};
  return {.first = intToIp(static_cast<std::uint32_t>(network + 1)),
          .last = intToIp(static_cast<std::uint32_t>(network + block - 2))};
}

AddressList NetworkScanner::parseRange(const QString& start, const QString& end) {
  const auto first = ipToInt(start);
  if (!first) return {.error = invalidAddress(start)};
  const auto last = ipToInt(end);
  if (!last) return {.error = invalidAddress(end)};
  if (*last < *first) return {.error = QStringLiteral("Start IP must be less than or equal to end IP")};
  const qint64 count = qint64{*last} - qint64{*first} + 1;
  if (count > kMaxScanAddresses) return {.error = rangeTooLarge(count)};
  AddressList result;
  result.addresses.reserve(count);
  for (qint64 value = *first; value <= *last; ++value)
    result.addresses.push_back(intToIp(static_cast<std::uint32_t>(value)));
  return result;
}

QCoro::AsyncGenerator<NetworkScanHit> NetworkScanner::scanRange(QStringList addresses) const {
  return runScan(std::make_shared<const NetworkScanner>(*this), std::move(addresses));
}

QCoro::Task<int> NetworkScanner::tcpProbe(QString ip, int port, std::stop_token stop) const {
  if (!ipToInt(ip) || port < 1 || port > 65535 || stop.stop_requested()) co_return -1;
  QElapsedTimer stopwatch;
  stopwatch.start();
  const QDeadlineTimer deadline(timeout, Qt::PreciseTimer);
  QTcpSocket socket;
  // The state change of the abort ends the wait below.
  const std::stop_callback onStop(stop, [&socket] { socket.abort(); });
  socket.connectToHost(ip, static_cast<quint16>(port));
  // A refused port ends in UnconnectedState at once; waitForConnected would sit out the time-out.
  while (socket.state() != QAbstractSocket::ConnectedState && socket.state() != QAbstractSocket::UnconnectedState) {
    const auto left = deadline.remainingTimeAsDuration();
    if (left <= std::chrono::nanoseconds::zero()) break;
    co_await qCoro(&socket, &QAbstractSocket::stateChanged,
                   std::max(std::chrono::milliseconds(1), std::chrono::ceil<std::chrono::milliseconds>(left)));
  }
  const bool connected = socket.state() == QAbstractSocket::ConnectedState;
  const int elapsed = static_cast<int>(stopwatch.elapsed());
  socket.abort();
  co_return connected ? elapsed : -1;
}

QCoro::Task<int> NetworkScanner::ping(QString ip, std::stop_token stop) const {
  // The frame keeps its own reference, so the runner lives through the wait even if the scanner
  // does not.
  const auto processes = _platform.processes;
  const auto ms = co_await pingHost(*processes, ip, static_cast<int>(timeout.count()), std::move(stop));
  co_return ms ? static_cast<int>(*ms) : -1;
}

QCoro::Task<bool> NetworkScanner::clearArpCache() const {
  const auto processes = _platform.processes;
  const ArpCacheClearCommand command = arpCacheClearCommand();
  const ProcessResult r = co_await processes->run(command.program, command.arguments, kArpClearTimeoutMs);
  co_return r.started && !r.timedOut && r.exitCode == 0;
}

QCoro::Task<std::optional<NetworkScanHit>> NetworkScanner::probeIp(QString ip, std::stop_token stop) const {
  if (_platform.prober) {
    auto hit = co_await _platform.prober(ip);
    co_return hit;
  }
  // Nothing that is not a strict dotted address reaches a socket or a process.
  if (!ipToInt(ip)) co_return std::nullopt;
  const std::vector<int> ports = _platform.tcpPorts;
  for (const int port : ports) {
    if (stop.stop_requested()) co_return std::nullopt;
    const int ms = co_await tcpProbe(ip, port, stop);
    if (ms >= 0) co_return NetworkScanHit{.ip = ip, .latencyMs = ms};
  }
  if (stop.stop_requested()) co_return std::nullopt;
  const int ms = co_await ping(ip, stop);
  if (ms >= 0) co_return NetworkScanHit{.ip = ip, .latencyMs = ms};
  co_return std::nullopt;
}

QCoro::Task<NeighbourMap> NetworkScanner::_readArpTable() const {
  const auto neighbours = _platform.neighbours;
  NeighbourMap table = co_await neighbours->read();
  co_return table;
}

std::optional<std::uint32_t> NetworkScanner::ipToInt(const QString& ip) { return parseIpv4(ip); }

QString NetworkScanner::intToIp(std::uint32_t value) { return formatIpv4(value); }

}  // namespace halvex
