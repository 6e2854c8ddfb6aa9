#include "core/services/osc_service.h"

#include <QDebug>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QPointer>
#include <QUdpSocket>
#include <algorithm>

#include "core/platform/ipv4_address.h"
#include "core/services/osc_path_table.h"

namespace halvex {

namespace {

const QString kAllPrefix = QStringLiteral("/tovan/all/");
const QString kGroupPrefix = QStringLiteral("/tovan/group/");
const QString kCustomPrefix = QStringLiteral("custom/");
const QString kStatusAddress = QStringLiteral("/tovan/status");

void debugOut(const QString& text) { qDebug().noquote() << text; }

// Received addresses go to the debug output; a control character in them (a newline, an
// escape sequence) must not forge or garble log lines.
QString escapeControls(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    if (ch.category() == QChar::Other_Control)
      out += QStringLiteral("\\x%1").arg(static_cast<uint>(ch.unicode()), 2, 16, QLatin1Char('0'));
    else
      out += ch;
  }
  return out;
}

// The service may be gone when the command ends (the holder disposed meanwhile).
QCoro::Task<> reportCommandOutcome(QPointer<OscService> service, QCoro::Task<std::optional<QString>> command,
                                   std::function<void()> finished) {
  const std::optional<QString> error = co_await std::move(command);
  if (error) debugOut(QStringLiteral("OSC command error: ") + *error);
  if (service) finished();
}

bool validPort(int port) { return port >= 1 && port <= 65535; }

// QHostAddress alone takes "10.1" as 10.0.0.1, "0177.0.0.1" as octal and "4294967295" as the
// broadcast address: a typing slip would bind or send somewhere else. Only a plain dotted IPv4
// address or an IPv6 address is taken.
std::optional<QHostAddress> parseIpAddress(const QString& text) {
  if (const auto v4 = parseIpv4(text)) return QHostAddress(*v4);
  if (!text.contains(u':') || text.trimmed() != text) return std::nullopt;
  const QHostAddress v6(text);
  if (v6.protocol() != QAbstractSocket::IPv6Protocol) return std::nullopt;
  return v6;
}

}  // namespace

OscService::OscService(OscServiceSettings settings, QObject* parent)
    : QObject(parent), _settings(std::move(settings)) {}

OscService::~OscService() = default;

quint16 OscService::localPort() const { return _socket ? _socket->localPort() : 0; }

bool OscService::start(const QString& deviceAddress, int receivePort, const QString& sendAddress, int sendPort) {
  stop();
  _sendIp = sendAddress;
  _sendPort = sendPort;
  _lastOnline.reset();
  _lastOffline.reset();
  _lastWarning.reset();

  auto fail = [](const QString& why) {
    debugOut(QStringLiteral("OSC: Failed to start — ") + why);
    return false;
  };

  QHostAddress bindAddress(QHostAddress::AnyIPv4);
  if (!deviceAddress.isEmpty()) {
    const auto parsed = parseIpAddress(deviceAddress);
    if (!parsed)
      return fail(QStringLiteral("invalid network device address \"%1\"").arg(escapeControls(deviceAddress)));
    bindAddress = *parsed;
  }
  // A port outside the range would otherwise be wrapped to some other port by the cast.
  if (!validPort(receivePort)) return fail(QStringLiteral("receive port %1 is outside 1 to 65535").arg(receivePort));

  auto* socket = new QUdpSocket(this);
  // Exclusive: with address reuse a second server, or another program, could bind the same
  // port beside this one and take its datagrams while both report that they listen.
  if (!socket->bind(bindAddress, static_cast<quint16>(receivePort), QAbstractSocket::DontShareAddress)) {
    const QString why = socket->errorString();
    delete socket;
    return fail(why);
  }
  socket->setSocketOption(QAbstractSocket::MulticastTtlOption, 1);
  connect(socket, &QUdpSocket::readyRead, this, &OscService::readPendingDatagrams);
  _socket = socket;
  _isRunning = true;
  debugOut(QStringLiteral("OSC: Listening on %1:%2 → sending to %3:%4")
               .arg(bindAddress.toString())
               .arg(receivePort)
               .arg(escapeControls(_sendIp))
               .arg(_sendPort));
  return true;
}

void OscService::stop() {
  if (_socket) {
    // stop() may run from inside the socket's own readyRead; let the event loop delete it.
    _socket->disconnect(this);
    _socket->close();
    _socket->deleteLater();
    _socket = nullptr;
  }
  _isRunning = false;
  _lastReceived.clear();
  // Commands already running finish; those still waiting were for the server now stopped.
  _waiting.clear();
}

void OscService::readPendingDatagrams() {
  // One read event can stand for many datagrams; take them all, or the rest would wait for
  // a later datagram to trigger the next event.
  while (_socket && _socket->hasPendingDatagrams()) {
    const QNetworkDatagram datagram = _socket->receiveDatagram();
    if (!datagram.isValid()) break;
    ++_datagramsReceived;
    _handleDatagram(datagram.data());
  }
}

void OscService::_handleDatagram(const QByteArray& datagram) {
  const OscDecodeResult decoded = decodeOscMessage(datagram);
  if (!decoded.message) {
    debugOut(QStringLiteral("OSC: Failed to parse message — ") + decoded.error);
    return;
  }
  _processMessage(*decoded.message);
}

bool OscService::acceptAfterDebounce(const QByteArray& address) {
  const qint64 now = _settings.clock->monotonicUs();
  // Entries older than the window decide nothing any more; drop them once per window so the
  // table stays as small as the traffic of the last two windows.
  if (now - _lastPruneUs >= _settings.debounceUs) {
    for (auto it = _lastReceived.begin(); it != _lastReceived.end();)
      it = now - it.value() >= _settings.debounceUs ? _lastReceived.erase(it) : std::next(it);
    _lastPruneUs = now;
  }
  const auto it = _lastReceived.constFind(address);
  if (it != _lastReceived.cend() && now - it.value() < _settings.debounceUs) return false;
  _lastReceived.insert(address, now);
  return true;
}

void OscService::_processMessage(const OscMessage& message) {
  if (!acceptAfterDebounce(message.address)) return;
  const QString a = QString::fromUtf8(message.address);

  if (a.startsWith(kAllPrefix)) {
    resolveAndRun(a, a.mid(kAllPrefix.size()), std::nullopt, true);
    return;
  }
  if (a.startsWith(kGroupPrefix)) {
    const QString r = a.mid(kGroupPrefix.size());
    const qsizetype slash = r.indexOf(u'/');
    if (slash < 0) {
      debugOut(QStringLiteral("OSC: Missing command after group name: ") + escapeControls(a));
      return;
    }
    const QString groupAddress = QStringLiteral("/group/") + r.left(slash);
    const std::optional<QString> groupId = resolveGroupId ? resolveGroupId(groupAddress) : std::nullopt;
    if (!groupId) {
      debugOut(QStringLiteral("OSC: No group found for address: ") + escapeControls(groupAddress));
      return;
    }
    resolveAndRun(a, r.mid(slash + 1), groupId, false);
    return;
  }
  if (a == kStatusAddress) {
    sendStatusForced();
    return;
  }
  debugOut(QStringLiteral("OSC: Unrecognized address: ") + escapeControls(a));
}

void OscService::resolveAndRun(const QString& address, const QString& path, const std::optional<QString>& groupId,
                               bool all) {
  if (path.startsWith(kCustomPrefix)) {
    const QString slug = path.mid(kCustomPrefix.size());
    const std::optional<QString> command = resolveCustomCommand ? resolveCustomCommand(slug) : std::nullopt;
    if (command)
      runCommand({address, *command, groupId, all});
    else
      debugOut(QStringLiteral("OSC: Unknown custom command slug: ") + escapeControls(slug));
    return;
  }
  if (const OscPathEntry* entry = findOscPath(path))
    runCommand({address, entry->command.wireText(), groupId, all});
  else
    debugOut(QStringLiteral("OSC: Unknown command path: ") + escapeControls(path));
}

void OscService::runCommand(PendingCommand command) {
  if (!onCommand) return;
  if (_commandsRunning >= std::max(1, _settings.maxCommandsRunning)) {
    _waiting.append(std::move(command));
    if (_waiting.size() > std::max(0, _settings.maxCommandsWaiting)) {
      const PendingCommand dropped = _waiting.takeFirst();
      debugOut(QStringLiteral("OSC: Too many commands waiting, dropped the oldest: ") +
               escapeControls(dropped.address));
    }
    return;
  }
  ++_commandsRunning;
  // Not awaited: the next datagram is handled while the projectors are being addressed.
  reportCommandOutcome(this, onCommand(command.command, command.groupId, command.all), [this] { commandFinished(); });
}

void OscService::commandFinished() {
  --_commandsRunning;
  if (!_waiting.isEmpty()) runCommand(_waiting.takeFirst());
}

void OscService::sendStatusIfActive() { sendCounts(true); }

void OscService::sendStatusForced() { sendCounts(false); }

void OscService::sendCounts(bool onlyChanged) {
  if (!_isRunning || !_socket || !getStatusCounts) return;
  const OscStatusCounts counts = getStatusCounts();
  const struct {
    const char* address;
    int value;
    std::optional<int>& last;
  } items[] = {
      {"/tovan/status/online", counts.online, _lastOnline},
      {"/tovan/status/offline", counts.offline, _lastOffline},
      {"/tovan/status/warning", counts.warning, _lastWarning},
  };
  for (const auto& item : items) {
    if (onlyChanged && item.last == item.value) continue;
    _sendMessage(QString::fromLatin1(item.address), item.value);
    // Recorded even when the send failed: a failing destination is not retried on every poll.
    item.last = item.value;
  }
}

void OscService::_sendMessage(const QString& address, int value) {
  auto fail = [&](const QString& why) {
    debugOut(QStringLiteral("OSC: Failed to send ") + address + QStringLiteral(" — ") + why);
  };
  if (!_socket) return fail(QStringLiteral("no socket"));
  const std::optional<QHostAddress> destination = parseIpAddress(_sendIp);
  if (!destination) return fail(QStringLiteral("invalid send address \"%1\"").arg(escapeControls(_sendIp)));
  if (!validPort(_sendPort)) return fail(QStringLiteral("send port %1 is outside 1 to 65535").arg(_sendPort));
  const QByteArray bytes = encodeOscInt32Message(address.toUtf8(), value);
  if (bytes.isEmpty()) return fail(QStringLiteral("could not encode the message"));
  if (_socket->writeDatagram(bytes, *destination, static_cast<quint16>(_sendPort)) != bytes.size())
    fail(_socket->errorString());
}

}  // namespace halvex
