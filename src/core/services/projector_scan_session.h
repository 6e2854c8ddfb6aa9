#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "core/services/panasonic_protocol_service.h"
#include "core/services/stream_subscription.h"

namespace halvex {

// One discovery scan at a time over a /24, for a dialog to bind to: hits arrive through
// found() in the scan's order, finished() once the scan ran out by itself. Stopping it (or
// destroying the session) ends the exchanges in flight, and nothing arrives afterwards.
class ProjectorScanSession : public QObject {
  Q_OBJECT
 public:
  explicit ProjectorScanSession(ProtocolTimeouts timeouts, QObject* parent = nullptr);
  ~ProjectorScanSession() override;

  // Scans prefix.1 to prefix.254, ending a running scan first.
  // Virtual so that a dialog's test can feed the hits itself.
  virtual void start(const QString& prefix, int port, const QString& login, const QString& password);
  virtual void stop();
  virtual bool isScanning() const { return _scan != nullptr; }

 Q_SIGNALS:
  void found(const FoundProjector& hit);
  void finished();

 private:
  PanasonicProtocolService _service;
  std::unique_ptr<StreamSubscription<FoundProjector>> _scan;
};

}  // namespace halvex
