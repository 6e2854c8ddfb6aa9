#include "core/services/panasonic_protocol_service.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QObject>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <coroutine>
#include <optional>
#include <stop_token>
#include <utility>

#include "core/platform/ipv4_address.h"
#include "core/platform/stream_send.h"

namespace halvex {

namespace {

const QString kTimeout = QStringLiteral("Timeout");
const QString kInvalidHandshake = QStringLiteral("Error: Invalid Handshake");
// The error report answers "ERRS2=" and its codes: that prefix is no projector error.
const QString kErrorsTag = QStringLiteral("ERRS2=");

// A greeting and a reply are a few dozen bytes; a peer that sends more than this without
// finishing the exchange is broken or hostile, and the exchange fails instead of growing.
constexpr qsizetype kMaxBufferedBytes = 4096;

// Control characters (CR and LF above all) would let a caller smuggle a second protocol line.
bool isPrintableAscii(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
  }
  return true;
}

// Only strict dotted IPv4: a host name would start a name lookup nobody asked for, and the
// loose forms QHostAddress reads ("127.1", "10.0.0.010") would mean another host.
std::optional<QHostAddress> parseAddress(const QString& ip) {
  const auto address = parseIpv4(ip);
  if (!address) return std::nullopt;
  return QHostAddress(*address);
}

bool isValidPort(int port) { return port > 0 && port <= 65535; }

// One TCP connection of an exchange, with its own CR-framed receive buffer.
// The socket's handlers resume the waiting coroutine at once, as the last thing they do: a
// posted resume costs the loop an extra turn per step of an exchange. The coroutine may then
// finish and destroy the connection inside the socket's own signal, so the socket then goes
// by deleteLater. Time-outs and stop requests still resume through the event loop: a stop may
// come from inside code that must not be re-entered.
class Connection : public QObject {
 public:
  explicit Connection(std::stop_token stop = {}) : _socket(new QTcpSocket) {
    _socket->setReadBufferSize(kMaxBufferedBytes);
    _deadline.setSingleShot(true);
    _deadline.setTimerType(Qt::PreciseTimer);
    connect(&_deadline, &QTimer::timeout, this, [this] {
      _expired = true;
      wake();
    });
    connect(_socket, &QAbstractSocket::stateChanged, this, [this] { resumeFromSocket(); });
    connect(_socket, &QIODevice::readyRead, this, [this] {
      ingest();
      resumeFromSocket();
    });
    connect(_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
      if (error == QAbstractSocket::RemoteHostClosedError) {
        _peerClosed = true;
      } else {
        _failed = true;
      }
      resumeFromSocket();
    });
    // A stop only marks the exchange failed; the waiting coroutine sees it through the event
    // loop, never inside the code that asked for the stop.
    _onStop.emplace(std::move(stop), StopHandler{this});
  }

  ~Connection() override {
    _onStop.reset();
    // Cut the handlers first: aborting emits signals into a half-destroyed object otherwise.
    QObject::disconnect(_socket, nullptr, this, nullptr);
    _socket->abort();
    if (!_inSocketSignal) {
      delete _socket;
      return;
    }
    // Qt still looks at the socket once the handler returns. Parented to the application as
    // well, so that a socket whose deferred delete never runs (no loop after it) still goes.
    if (auto* app = QCoreApplication::instance(); app && app->thread() == _socket->thread()) _socket->setParent(app);
    _socket->deleteLater();
  }

  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Connects within timeoutMs. Awaits the socket's state rather than QCoro's waitForConnected,
  // which sits out its whole time-out on a refused port.
  QCoro::Task<bool> open(const QHostAddress& address, quint16 port, int timeoutMs) {
    if (_failed) co_return false;
    arm(timeoutMs);
    _socket->connectToHost(address, port);
    for (;;) {
      const auto state = _socket->state();
      if (state == QAbstractSocket::ConnectedState) break;
      if (state == QAbstractSocket::UnconnectedState || _failed || _expired) {
        _deadline.stop();
        co_return false;
      }
      co_await WakeUp{this};
    }
    _deadline.stop();
    co_return true;
  }

  // The next CR-terminated line (CR removed), or none when the wait expires or the connection
  // cannot deliver one any more. The buffer is examined at once, so a line that came together
  // with the previous one is taken without waiting.
  QCoro::Task<std::optional<QString>> nextLine(int timeoutMs) {
    arm(timeoutMs);
    for (;;) {
      ingest();
      if (auto line = takeLine()) {
        _deadline.stop();
        co_return line;
      }
      // A closed stream cannot finish a line any more, so there is no point sitting out the wait.
      if (_failed || _overflow || _expired || _peerClosed || _socket->state() != QAbstractSocket::ConnectedState) {
        _deadline.stop();
        co_return std::nullopt;
      }
      co_await WakeUp{this};
    }
  }

  // Straight onto the connected descriptor: a line of a few dozen bytes fits the kernel's
  // buffer at once, where QTcpSocket's buffered write switches its write notifier on and off
  // around it (each switch wakes the event loop once more). What does not fit goes through the
  // socket.
  bool send(const QByteArray& bytes) {
    qsizetype sent = 0;
    if (_socket->bytesToWrite() == 0) {
      sent = sendWithoutBlocking(_socket->socketDescriptor(), bytes.constData(), bytes.size());
      if (sent < 0) return false;
    }
    if (sent == bytes.size()) return !_failed;
    const QByteArray rest = bytes.sliced(sent);
    if (_socket->write(rest) != rest.size()) return false;
    _socket->flush();
    return !_failed;
  }

 private:
  // Suspends the coroutine until a handler calls wake().
  struct WakeUp {
    Connection* connection;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) noexcept {
      connection->_waiter = handle;
      // Suspended again: whatever signal resumed it returns now, with the socket intact.
      connection->_inSocketSignal = false;
    }
    void await_resume() const noexcept {}
  };

  struct StopHandler {
    Connection* connection;
    void operator()() const {
      connection->_failed = true;
      connection->wake();
    }
  };

  void arm(int timeoutMs) {
    _expired = false;
    _deadline.start(std::max(0, timeoutMs));
  }

  void wake() {
    if (!_waiter || _wakePosted) return;
    _wakePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          _wakePosted = false;
          if (auto handle = std::exchange(_waiter, {})) handle.resume();
        },
        Qt::QueuedConnection);
  }

  // The last act of a socket handler: `this` may be gone once it returns.
  void resumeFromSocket() {
    const auto handle = std::exchange(_waiter, {});
    if (!handle) return;
    _inSocketSignal = true;
    handle.resume();
  }

  // Takes what the socket holds as one chunk. A chunk with a byte above 127 is not 7-bit
  // ASCII and is dropped whole.
  void ingest() {
    if (_socket->bytesAvailable() <= 0) return;
    const QByteArray chunk = _socket->readAll();
    for (const char byte : chunk) {
      if (static_cast<unsigned char>(byte) > 127) return;
    }
    _buffer.append(chunk);
    if (_buffer.size() > kMaxBufferedBytes) _overflow = true;
  }

  std::optional<QString> takeLine() {
    const qsizetype end = _buffer.indexOf('\r');
    if (end < 0) return std::nullopt;
    QString line = QString::fromLatin1(_buffer.constData(), end);
    _buffer.remove(0, end + 1);
    return line;
  }

  QTcpSocket* _socket;  // owned; see the destructor
  QTimer _deadline;
  QByteArray _buffer;
  std::coroutine_handle<> _waiter;
  bool _wakePosted = false;
  bool _inSocketSignal = false;
  bool _expired = false;
  bool _failed = false;
  bool _peerClosed = false;
  bool _overflow = false;
  std::optional<std::stop_callback<StopHandler>> _onStop;
};

QByteArray authenticationPrefix(bool protectedMode, const QString& greeting, const QString& login,
                                const QString& password) {
  static const QRegularExpression kToken(QStringLiteral("NTCONTROL\\s1\\s([0-9a-fA-F]{8})"));
  if (!protectedMode) return QByteArrayLiteral("00");
  const auto match = kToken.match(greeting);
  if (!match.hasMatch()) return QByteArrayLiteral("00");
  const QByteArray secret = (login + u':' + password + u':' + match.captured(1)).toUtf8();
  return QCryptographicHash::hash(secret, QCryptographicHash::Md5).toHex() + QByteArrayLiteral("00");
}

QString normaliseReply(const QString& raw) {
  QString reply = raw.trimmed();
  if (reply.size() > 2 && reply.startsWith(QStringLiteral("00"))) reply.remove(0, 2);
  return reply;
}

// The send operations' failure rule.
bool isSendFailure(const QString& reply) {
  return reply == kTimeout || reply.startsWith(QStringLiteral("ER")) || reply == kInvalidHandshake;
}

bool isFailedQuery(const QString& key, const QString& reply) {
  return key == QLatin1String("errors") ? isFailedErrorReport(reply) : isFailedReply(reply);
}

}  // namespace

QCoro::Task<ExchangeResult> PanasonicProtocolService::sendSingleCommandEx(QString ip, int port, QString login,
                                                                           QString password, QString command,
                                                                           std::stop_token stop) const {
  // Copied before the first suspension: the service may be gone before the exchange ends
  // (a dialog closing while its set commands are still on their way).
  const ProtocolTimeouts timeouts = _timeouts;
  const ExchangeResult failed{kTimeout, false};
  const auto address = parseAddress(ip);
  if (!address || !isValidPort(port) || !isPrintableAscii(command)) co_return failed;

  Connection connection(std::move(stop));
  if (!co_await connection.open(*address, static_cast<quint16>(port), timeouts.connectMs)) co_return failed;

  const auto greeting = co_await connection.nextLine(timeouts.greetingMs);
  if (!greeting) co_return failed;
  if (!greeting->startsWith(QStringLiteral("NTCONTROL"))) co_return ExchangeResult{kInvalidHandshake, false};

  const bool protectedMode = greeting->contains(QStringLiteral(" 1 "));
  const QByteArray line = authenticationPrefix(protectedMode, *greeting, login, password) + command.toLatin1() + '\r';
  if (!connection.send(line)) co_return failed;

  const auto reply = co_await connection.nextLine(timeouts.replyMs);
  if (!reply) co_return failed;
  co_return ExchangeResult{normaliseReply(*reply), protectedMode};
}

QCoro::Task<QString> PanasonicProtocolService::_sendSingleCommand(QString ip, int port, QString login, QString password,
                                                                  QString command) const {
  const auto result =
      co_await sendSingleCommandEx(std::move(ip), port, std::move(login), std::move(password), std::move(command));
  co_return result.reply;
}

QCoro::Task<std::optional<QString>> PanasonicProtocolService::sendRawCommand(QString ip, int port, QString login,
                                                                             QString password, QString command) const {
  QString reply =
      co_await _sendSingleCommand(std::move(ip), port, std::move(login), std::move(password), std::move(command));
  if (isSendFailure(reply)) co_return std::nullopt;
  co_return reply;
}

QCoro::Task<bool> PanasonicProtocolService::sendCommand(QString ip, int port, QString login, QString password,
                                                        QString command) const {
  const auto reply =
      co_await sendRawCommand(std::move(ip), port, std::move(login), std::move(password), std::move(command));
  co_return reply.has_value();
}

QCoro::Task<bool> PanasonicProtocolService::checkConnection(QString ip, int port) const {
  const auto address = parseAddress(ip);
  const int timeoutMs = _timeouts.checkConnectionMs;
  if (!address || !isValidPort(port)) co_return false;
  Connection connection;
  const bool connected = co_await connection.open(*address, static_cast<quint16>(port), timeoutMs);
  co_return connected;
}

QCoro::Task<ProbeResult> PanasonicProtocolService::probeProjector(QString ip, int port, QString login,
                                                                  QString password) const {
  const QString command = QStringLiteral("QID");
  const ExchangeResult result =
      co_await sendSingleCommandEx(std::move(ip), port, std::move(login), std::move(password), command);
  co_return classifyProbe(result);
}

QCoro::Task<std::optional<ProjectorTelemetry>> PanasonicProtocolService::pollProjectorTelemetry(
    QString ip, int port, QString login, QString password) const {
  static const std::pair<const char*, const char*> kQueries[] = {
      {"serialNumber", "QSN"},    {"power", "QPW"},         {"shutter", "QSH"},      {"input", "QIN"},
      {"signal", "QVX:NSGS1"},    {"runtime", "QVX:RTMS1"}, {"intakeTemp", "QTM:0"}, {"exhaustTemp", "QTM:1"},
      {"acVoltage", "QVX:VMOI2"}, {"errors", "QVX:ERRS2"},
  };
  const PanasonicProtocolService self(_timeouts);  // outlives this instance if need be
  const QString model = co_await self._sendSingleCommand(ip, port, login, password, QStringLiteral("QID"));
  if (model == kTimeout || model.contains(QStringLiteral("Error")) || model.contains(QStringLiteral("ERRA")))
    co_return std::nullopt;

  ProjectorTelemetry telemetry;
  telemetry.insert(QStringLiteral("modelName"), model);
  bool answered = false;
  for (const auto& [key, command] : kQueries) {
    const QString name = QString::fromLatin1(key);
    QString reply = co_await self._sendSingleCommand(ip, port, login, password, QString::fromLatin1(command));
    answered = answered || !isFailedQuery(name, reply);
    telemetry.insert(name, std::move(reply));
  }
  // A peer that answers the model query and nothing else (or stopped answering right after
  // it) tells nothing about the projector: no use showing it connected with empty values.
  if (!answered) co_return std::nullopt;
  co_return telemetry;
}

ProbeResult classifyProbe(const ExchangeResult& result) {
  const QString& reply = result.reply;
  if (reply == kTimeout || reply.contains(QStringLiteral("Error")) || reply.isEmpty()) return ProbeResult::offline;
  if (reply == QStringLiteral("ERRA")) return ProbeResult::unauthorized;
  if (reply.startsWith(QStringLiteral("ER"))) return ProbeResult::offline;
  return result.protectedMode ? ProbeResult::online : ProbeResult::unprotected;
}

bool isFailedReply(const QString& reply) {
  return reply.isEmpty() || reply == kTimeout || reply.contains(QStringLiteral("Error")) ||
         reply.startsWith(QStringLiteral("ER"));
}

bool isFailedErrorReport(const QString& reply) {
  if (!reply.startsWith(kErrorsTag)) return isFailedReply(reply);
  const QString codes = QString(reply).remove(kErrorsTag).trimmed();
  return !codes.isEmpty() && isFailedReply(codes);
}

std::optional<PowerStatus> powerFromReply(const QString& reply) {
  if (isFailedReply(reply)) return std::nullopt;
  return reply == QStringLiteral("001") ? PowerStatus::on : PowerStatus::standby;
}

std::optional<ShutterStatus> shutterFromReply(const QString& reply) {
  if (isFailedReply(reply)) return std::nullopt;
  return reply == QStringLiteral("1") ? ShutterStatus::closed : ShutterStatus::open;
}

}  // namespace halvex
