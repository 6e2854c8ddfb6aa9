#include "core/services/projector_scan_session.h"

namespace halvex {

ProjectorScanSession::ProjectorScanSession(ProtocolTimeouts timeouts, QObject* parent)
    : QObject(parent), _service(timeouts) {}

ProjectorScanSession::~ProjectorScanSession() { stop(); }

void ProjectorScanSession::start(const QString& prefix, int port, const QString& login, const QString& password) {
  _scan.reset();
  _scan = std::make_unique<StreamSubscription<FoundProjector>>(
      _service.scanNetwork(prefix, port, login, password), [this](const FoundProjector& hit) { Q_EMIT found(hit); },
      [this] {
        _scan.reset();
        Q_EMIT finished();
      });
}

void ProjectorScanSession::stop() { _scan.reset(); }

}  // namespace halvex
