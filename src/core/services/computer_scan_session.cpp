#include "core/services/computer_scan_session.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <exception>

namespace halvex {

namespace {

QString failureText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    if (*e.what()) return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("unknown error");
}

}  // namespace

ComputerScanSession::ComputerScanSession(int concurrency, std::chrono::milliseconds timeout,
                                         NetworkScannerPlatform platform, QObject* parent)
    : QObject(parent),
      _concurrency(concurrency),
      _timeout(timeout),
      _platform(std::move(platform)),
      _scanner(_concurrency, _timeout, {}, _platform) {}

ComputerScanSession::~ComputerScanSession() { stop(); }

void ComputerScanSession::loadInterfaces() {
  // Delivered only while the session exists; the list task holds nothing of it.
  QCoro::connect(_scanner.listInterfaces(), this,
                 [this](std::vector<NetworkInterfaceInfo> list) { Q_EMIT interfacesListed(list); });
}

void ComputerScanSession::start(QStringList addresses) {
  stop();
  const quint64 run = _scanRun;
  QCoro::connect(_scanner.clearArpCache(), this, [this, run, list = std::move(addresses)](bool) {
    if (run == _scanRun) _run(run, list);
  });
}

void ComputerScanSession::stop() {
  ++_scanRun;
  _listener.reset();
}

void ComputerScanSession::_run(quint64 run, QStringList addresses) {
  QPointer<ComputerScanSession> self(this);
  NetworkScanner scanner(
      _concurrency, _timeout,
      [self, run](int scanned, int) {
        if (!self || self->_scanRun != run) return;
        Q_EMIT self->progressed(scanned);
      },
      _platform);
  // Destroying the listener destroys the stream. A stream may yield before the listener is
  // stored (nothing to wait for): the run number also retires a scan stopped from a callback.
  _listener = std::make_unique<StreamSubscription<NetworkScanHit>>(
      scanner.scanRange(std::move(addresses)),
      [this, run](const NetworkScanHit& hit) {
        if (run == _scanRun) Q_EMIT found(hit);
      },
      [this, run] {
        if (run == _scanRun) Q_EMIT finished(QString());
      },
      [this, run](std::exception_ptr error) {
        if (run == _scanRun) Q_EMIT finished(failureText(error));
      });
}

}  // namespace halvex
