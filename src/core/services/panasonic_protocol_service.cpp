#include "core/services/panasonic_protocol_service.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QObject>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <coroutine>
#include <optional>
#include <stop_token>
#include <utility>

#include "core/platform/ipv4_address.h"
#include "core/platform/stream_connection.h"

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
std::optional<quint32> parseAddress(const QString& ip) { return parseIpv4(ip); }

bool isValidPort(int port) { return port > 0 && port <= 65535; }

// One TCP connection of an exchange, with its own CR-framed receive buffer.
// The connection's events resume the waiting coroutine at once, as the last thing their
// handler does: a posted resume costs the loop an extra turn per step of an exchange. The
// coroutine may then finish and destroy the connection inside that handler, which the
// transport allows. Time-outs and stop requests still resume through the event loop: a stop
// may come from inside code that must not be re-entered.
class Connection : public QObject {
 public:
  explicit Connection(std::stop_token stop = {}) : _stream([this] { onStreamEvent(); }) {
    _deadline.setSingleShot(true);
    _deadline.setTimerType(Qt::PreciseTimer);
    connect(&_deadline, &QTimer::timeout, this, [this] {
      _expired = true;
      wake();
    });
    // A stop only marks the exchange failed; the waiting coroutine sees it through the event
    // loop, never inside the code that asked for the stop.
    _onStop.emplace(std::move(stop), StopHandler{this});
  }

  ~Connection() override { _onStop.reset(); }

  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Connects within timeoutMs; a refused port fails as soon as the refusal comes.
  QCoro::Task<bool> open(quint32 address, quint16 port, int timeoutMs) {
    if (_failed) co_return false;
    if (!_stream.connectTo(address, port)) {
      // Refused at once: the answer still comes from the loop, as a refusal on its way does.
      co_await WakeUp{this, true};
      co_return false;
    }
    if (_stream.state() == StreamConnection::State::connected) co_return true;
    arm(timeoutMs);
    for (;;) {
      const auto state = _stream.state();
      if (state == StreamConnection::State::connected) break;
      if (state == StreamConnection::State::unconnected || _failed || _expired) {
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
    ingest();
    if (auto line = takeLine()) co_return line;
    arm(timeoutMs);
    for (;;) {
      ingest();
      if (auto line = takeLine()) {
        _deadline.stop();
        co_return line;
      }
      // A closed stream cannot finish a line any more, so there is no point sitting out the wait.
      if (_failed || _overflow || _expired || _stream.state() != StreamConnection::State::connected) {
        _deadline.stop();
        co_return std::nullopt;
      }
      co_await WakeUp{this};
    }
  }

  // One turn of the event loop, for a result that came at once: callers count on the check's
  // answer arriving from the loop, after the call that started it has returned.
  QCoro::Task<> yieldToLoop() { co_await WakeUp{this, true}; }

  // A line of a few dozen bytes fits the kernel's buffer at once; what does not goes out as the
  // peer reads.
  bool send(const QByteArray& bytes) { return _stream.send(bytes) && !_failed; }

 private:
  // Suspends the coroutine until a handler calls wake(), or through the loop at once.
  struct WakeUp {
    Connection* connection;
    bool throughLoop = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) noexcept {
      connection->_waiter = handle;
      if (throughLoop) connection->wake();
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

  // The last act of the transport's handler: `this` may be gone once the coroutine resumes.
  void onStreamEvent() {
    ingest();
    if (const auto handle = std::exchange(_waiter, {})) handle.resume();
  }

  // Takes what the connection holds as one chunk. A chunk with a byte above 127 is not 7-bit
  // ASCII and is dropped whole.
  void ingest() {
    const QByteArray chunk = _stream.takeReceived();
    if (chunk.isEmpty()) return;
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

  StreamConnection _stream;
  QTimer _deadline;
  QByteArray _buffer;
  std::coroutine_handle<> _waiter;
  bool _wakePosted = false;
  bool _expired = false;
  bool _failed = false;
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
  if (connected) co_await connection.yieldToLoop();  // a failure came through the loop already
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
