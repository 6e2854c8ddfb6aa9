#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <vector>

#include "core/services/network_scan_service.h"
#include "core/services/stream_subscription.h"

namespace halvex {

// The computer scan a dialog binds to: the interface list, then one host scan at a time
// (the ARP cache cleared first, so the table read at the end holds only fresh entries).
// Progress, hits and the end arrive as signals; stopping it (or destroying the session) ends
// the probes under way, and nothing of that scan arrives afterwards.
class ComputerScanSession : public QObject {
  Q_OBJECT
 public:
  ComputerScanSession(int concurrency, std::chrono::milliseconds timeout, NetworkScannerPlatform platform,
                      QObject* parent = nullptr);
  ~ComputerScanSession() override;

  // Virtual so that a dialog's test can feed the list, the progress and the hits itself.
  // The list arrives through interfacesListed().
  virtual void loadInterfaces();
  // Ends a scan under way first.
  virtual void start(QStringList addresses);
  virtual void stop();

 Q_SIGNALS:
  void interfacesListed(const std::vector<NetworkInterfaceInfo>& list);
  void progressed(int scanned);
  void found(const NetworkScanHit& hit);
  // An empty error: the scan ran out. Otherwise it failed and is not done.
  void finished(const QString& error);

 private:
  void _run(quint64 run, QStringList addresses);

  int _concurrency;
  std::chrono::milliseconds _timeout;
  NetworkScannerPlatform _platform;
  NetworkScanner _scanner;
  quint64 _scanRun = 0;  // retires the callbacks of a scan once stopped or replaced
  std::unique_ptr<StreamSubscription<NetworkScanHit>> _listener;
};

}  // namespace halvex
