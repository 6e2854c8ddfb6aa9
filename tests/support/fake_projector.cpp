/*
 * Plays a projector on a TCP port for tests: it greets a client, reads one command line, checks
 * its login digest and answers from a table. A connection passes through onNewConnection,
 * onReadyRead, handleLine and onClosed, with a Session holding its state in between. A fault set
 * by the test changes the greeting or the reply on the way. Sessions and sockets are used without
 * a lock and belong to the projector's own thread, while replies, counters and received bytes sit
 * behind a mutex for tests on other threads. FakeProjectorThread gives the projector such a
 * thread.
 */
#include "support/fake_projector.h"

#include <QCryptographicHash>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace halvex::test {

namespace {

// Frames a reply for the wire: "PT-RZ120" becomes "00PT-RZ120" plus the carriage return that ends
// a line.
QByteArray withPrefix(const QByteArray& reply) { return QByteArrayLiteral("00") + reply + '\r'; }

// Eight hex digits holding both cases, so a client that changes the case is caught.
QString randomToken() {
  static const char kDigits[] = "0123456789abcdefABCDEF";
  for (;;) {
    QString token;
    // bounded(22) gives 0 to 21, one index for each character of kDigits, so the bound has to
    // follow the length of the table.
    for (int i = 0; i < 8; ++i) token += QChar::fromLatin1(kDigits[QRandomGenerator::global()->bounded(22)]);
    bool lower = false;
    bool upper = false;
    for (const QChar c : token) {
      lower |= c >= u'a' && c <= u'f';
      upper |= c >= u'A' && c <= u'F';
    }
    // A token such as 12ab34cd has no capital letter and is drawn again; 12aB34cd passes.
    if (lower && upper) return token;
  }
}

}  // namespace

// State of one connection, created on accept and deleted by either onClosed or stop().
struct FakeProjector::Session {
  QTcpSocket* socket = nullptr;
  // Position of this connection's bytes in `_received`, fixed on accept.
  int index = 0;
  QByteArray buffer;
  // Stays empty when no token was sent; handleLine then expects a bare "00" before the command.
  QString token;
  bool answered = false;
  bool held = false;
  QByteArray heldReply;
};

FakeProjector::FakeProjector() : FakeProjector(Options{}) {}

// The server is a child of this object, so moveToThread takes it along to the new thread.
FakeProjector::FakeProjector(Options options) : _server(new QTcpServer(this)), _options(std::move(options)) {
  const auto defaults = defaultReplies();
  for (auto it = defaults.begin(); it != defaults.end(); ++it) _replies.insert(it.key(), withPrefix(it.value()));
  connect(_server, &QTcpServer::newConnection, this, &FakeProjector::onNewConnection);
}

FakeProjector::~FakeProjector() { stop(); }

QHash<QString, QByteArray> FakeProjector::defaultReplies() {
  return {
      {QStringLiteral("QID"), "PT-RZ120"},
      {QStringLiteral("QSN"), "SH1234567"},
      {QStringLiteral("QPW"), "001"},
      {QStringLiteral("QSH"), "0"},
      {QStringLiteral("QIN"), "HD1"},
      {QStringLiteral("QVX:NSGS1"), "NSGS1=1080/60p"},
      {QStringLiteral("QVX:RTMS1"), "RTMS1=01234"},
      {QStringLiteral("QTM:0"), "+025.0/077.0"},
      {QStringLiteral("QTM:1"), "+035.5/095.9"},
      {QStringLiteral("QVX:VMOI2"), "VMOI2=+00230"},
      {QStringLiteral("QVX:ERRS2"), "ERRS2="},
  };
}

// Builds what a protected client must put before its command: the MD5 of "login:password:token" as
// 32 lower-case hex digits, then "00". The command thus starts at byte 34. The token is hashed as
// sent, so a change of case gives another digest.
QByteArray FakeProjector::loginPrefix(const QString& login, const QString& password, const QString& token) {
  const QByteArray secret = (login + u':' + password + u':' + token).toUtf8();
  return QCryptographicHash::hash(secret, QCryptographicHash::Md5).toHex() + QByteArrayLiteral("00");
}

bool FakeProjector::start() {
  // Tests talk to loopback only, or to the hosts of their own network namespaces.
  // The namespaces use the benchmarking range 198.18.0.0/15, which no real network routes.
  const bool namespaced =
      _options.inTestNamespace && _options.address.isInSubnet(QHostAddress(QStringLiteral("198.18.0.0")), 15);
  if (!_options.address.isLoopback() && !namespaced) return false;
  if (!_server->listen(_options.address, _options.port)) return false;
  QMutexLocker lock(&_mutex);
  // Read back from the server because port 0 in the options lets the system choose a free one.
  _ip = _server->serverAddress().toString();
  _port = _server->serverPort();
  return true;
}

void FakeProjector::stop() {
  _server->close();
  const auto sessions = std::exchange(_sessions, {});
  for (Session* session : sessions) {
    // Has to come before abort(), which would otherwise emit disconnected and let onClosed delete
    // the session that is deleted here. As onClosed is bypassed, `_open` is set to zero by hand
    // below.
    QObject::disconnect(session->socket, nullptr, this, nullptr);
    session->socket->abort();
    delete session->socket;
    delete session;
  }
  QMutexLocker lock(&_mutex);
  _open = 0;
}

QString FakeProjector::ip() const {
  QMutexLocker lock(&_mutex);
  return _ip;
}

int FakeProjector::port() const {
  QMutexLocker lock(&_mutex);
  return _port;
}

void FakeProjector::setReply(const QString& command, const QString& reply) {
  setRawReply(command, withPrefix(reply.toLatin1()));
}

// Stores the bytes as given, so a malformed reply can be scripted. setReply adds the "00" and the
// carriage return before it comes here.
void FakeProjector::setRawReply(const QString& command, const QByteArray& bytes) {
  QMutexLocker lock(&_mutex);
  _replies.insert(command, bytes);
}

// An empty array removes the override, since greetingFor tests for emptiness.
void FakeProjector::setGreeting(const QByteArray& bytes) {
  QMutexLocker lock(&_mutex);
  _greetingOverride = bytes;
}

void FakeProjector::setFault(Fault fault) {
  QMutexLocker lock(&_mutex);
  _options.fault = fault;
}

void FakeProjector::setHoldReplies(bool on) {
  QMutexLocker lock(&_mutex);
  _holdReplies = on;
}

// Sends the waiting replies, oldest connection first, and returns how many went out. A negative
// count releases them all; with three waiting and a count of 2, the third stays held. It loops
// over a copy because closing a socket can lead to onClosed, which changes `_sessions`.
int FakeProjector::releaseHeld(int count) {
  int released = 0;
  const auto sessions = _sessions;  // in accept order
  for (Session* session : sessions) {
    if (count >= 0 && released >= count) break;
    if (!session->held || !_sessions.contains(session)) continue;
    session->held = false;
    session->socket->write(std::exchange(session->heldReply, {}));
    session->socket->disconnectFromHost();
    ++released;
  }
  return released;
}

int FakeProjector::heldCount() const {
  int n = 0;
  for (const Session* session : _sessions) n += session->held;
  return n;
}

void FakeProjector::setProtectedMode(bool on) {
  QMutexLocker lock(&_mutex);
  _options.protectedMode = on;
}

void FakeProjector::setCredentials(const QString& login, const QString& password) {
  QMutexLocker lock(&_mutex);
  _options.login = login;
  _options.password = password;
}

QList<QByteArray> FakeProjector::received() const {
  QMutexLocker lock(&_mutex);
  return _received;
}

QByteArray FakeProjector::lastReceived() const {
  QMutexLocker lock(&_mutex);
  return _received.isEmpty() ? QByteArray() : _received.last();
}

QStringList FakeProjector::tokens() const {
  QMutexLocker lock(&_mutex);
  return _tokens;
}

int FakeProjector::connectionCount() const {
  QMutexLocker lock(&_mutex);
  // An entry is added for each accepted connection, even one that never sends a byte, so the
  // length counts the connections since the last reset.
  return static_cast<int>(_received.size());
}

int FakeProjector::openConnections() const {
  QMutexLocker lock(&_mutex);
  return _open;
}

int FakeProjector::peakConnections() const {
  QMutexLocker lock(&_mutex);
  return _peak;
}

int FakeProjector::exchangeCount(const QString& command) const {
  QMutexLocker lock(&_mutex);
  return _exchanges.value(command);
}

int FakeProjector::totalExchanges() const {
  QMutexLocker lock(&_mutex);
  return _total;
}

void FakeProjector::resetRecord() {
  QMutexLocker lock(&_mutex);
  _received.clear();
  _tokens.clear();
  _exchanges.clear();
  _total = 0;
  // Connections still open belong to the new record too: with three open, the peak restarts at 3,
  // not 0.
  _peak = _open;
}

// Chooses the greeting and stores the token that handleLine will check against. It takes the lock
// itself, so it must be called without it. Only tokens made here or set in the options are
// recorded in `_tokens`, not those of a scripted greeting.
QByteArray FakeProjector::greetingFor(Session* session) {
  QMutexLocker lock(&_mutex);
  if (!_greetingOverride.isEmpty()) {
    // A scripted protected greeting still checks the digest of the token it carries.
    static const QRegularExpression kToken(QStringLiteral("^NTCONTROL 1 ([0-9a-fA-F]{8})"));
    const auto match = kToken.match(QString::fromLatin1(_greetingOverride));
    if (match.hasMatch()) session->token = match.captured(1);
    return _greetingOverride;
  }
  if (!_options.protectedMode) return QByteArrayLiteral("NTCONTROL 0\r");
  session->token = _options.token.isEmpty() ? randomToken() : _options.token;
  _tokens.append(session->token);
  return QByteArrayLiteral("NTCONTROL 1 ") + session->token.toLatin1() + '\r';
}

QByteArray FakeProjector::replyFor(const QString& command) const {
  // The caller holds the lock.
  const auto it = _replies.constFind(command);
  if (it != _replies.constEnd()) return it.value();
  // Without a table entry, a command starting with Q gets an error and any other is echoed: "PON"
  // gives "00PON" and a carriage return.
  if (command.startsWith(u'Q')) return withPrefix("ER401");
  return withPrefix(command.toLatin1());
}

void FakeProjector::onNewConnection() {
  while (QTcpSocket* socket = _server->nextPendingConnection()) {
    auto* session = new Session{socket};
    _sessions.append(session);
    Fault fault;
    QString aheadCommand;
    {
      QMutexLocker lock(&_mutex);
      // The size before the append is the index of the entry added on the next line.
      session->index = static_cast<int>(_received.size());
      _received.append(QByteArray());
      _peak = std::max(_peak, ++_open);
      fault = _options.fault;
      aheadCommand = _options.replyAheadCommand;
    }
    connect(socket, &QIODevice::readyRead, this, [this, session] { onReadyRead(session); });
    connect(socket, &QAbstractSocket::disconnected, this, [this, session] { onClosed(session); });

    switch (fault) {
      case Fault::silentAfterAccept:
        break;
      case Fault::closeWithoutLine:
        socket->write("NTCONTROL 0");
        socket->disconnectFromHost();
        break;
      case Fault::foreignGreeting:
        socket->write("HTTP/1.1 400 Bad Request\r\n");
        break;
      case Fault::splitGreeting: {
        const QByteArray greeting = greetingFor(session);
        const qsizetype half = greeting.size() / 2;
        socket->write(greeting.left(half));
        socket->flush();
        // The flush pushes the first half out before the rest is written 5 ms later. "NTCONTROL 0"
        // with its carriage return is 12 bytes and goes out as "NTCONT" and "ROL 0\r". With the
        // socket as context, the timer is dropped if the socket is deleted first.
        QTimer::singleShot(5, socket, [socket, rest = greeting.mid(half)] { socket->write(rest); });
        break;
      }
      case Fault::greetingWithReply: {
        QByteArray bytes = greetingFor(session);
        {
          QMutexLocker lock(&_mutex);
          // The reply travels in the same write as the greeting, before the client has sent a
          // command. handleLine later sends nothing more for this fault.
          bytes += replyFor(aheadCommand);
        }
        socket->write(bytes);
        break;
      }
      // The remaining faults greet normally and take effect in handleLine.
      default:
        socket->write(greetingFor(session));
        break;
    }
  }
}

void FakeProjector::onReadyRead(Session* session) {
  const QByteArray chunk = session->socket->readAll();
  {
    QMutexLocker lock(&_mutex);
    // resetRecord may have emptied the list since this connection was accepted, leaving its index
    // past the end.
    if (session->index < _received.size()) _received[session->index].append(chunk);
  }
  // One command is answered per connection; later bytes are recorded above but not acted on.
  if (session->answered) return;
  session->buffer.append(chunk);
  const qsizetype end = session->buffer.indexOf('\r');
  // The line may arrive in pieces: "00QP" waits in the buffer until "W\r" completes it.
  if (end < 0) return;
  session->answered = true;
  handleLine(session, session->buffer.left(end));
}

void FakeProjector::handleLine(Session* session, const QByteArray& line) {
  QTcpSocket* socket = session->socket;
  QByteArray reply;
  Fault fault;
  bool hold = false;
  {
    QMutexLocker lock(&_mutex);
    fault = _options.fault;
    hold = _holdReplies;
    const QByteArray expected = session->token.isEmpty()
                                    ? QByteArrayLiteral("00")
                                    : loginPrefix(_options.login, _options.password, session->token);
    // Only a command with the right prefix is counted as an exchange. A wrong digest gets ERRA and
    // shows up in the received bytes alone.
    if (line.startsWith(expected)) {
      const QString command = QString::fromLatin1(line.mid(expected.size()));
      _exchanges[command] += 1;
      ++_total;
      reply = replyFor(command);
    } else {
      reply = QByteArrayLiteral("ERRA\r");
    }
  }

  switch (fault) {
    case Fault::foreignGreeting:
    case Fault::greetingWithReply:
    case Fault::silentAfterCommand:
      // No reply and no close: the client is left waiting on an open connection.
      return;
    case Fault::byteAbove127:
      socket->write(QByteArrayLiteral("00PT-RZ\xB0") + '\r');
      return;
    case Fault::lineWithoutCr:
      // Drops the last byte, which is the carriage return in a reply framed by withPrefix, and
      // leaves the connection open so the line never ends.
      reply.chop(1);
      socket->write(reply);
      return;
    case Fault::streamWithoutCr:
      socket->write(QByteArray(256 * 1024, 'A'));
      return;
    default:
      if (hold) {
        session->held = true;
        // The reply is settled when the command arrives, so a setReply made while it is held does
        // not change it. Holding also takes precedence over the reply delay.
        session->heldReply = reply;
        return;
      }
      if (_options.replyDelayMs > 0) {
        // The socket as context: a client that gave up meanwhile cancels the reply.
        QTimer::singleShot(_options.replyDelayMs, socket, [socket, reply] {
          socket->write(reply);
          socket->disconnectFromHost();
        });
        return;
      }
      socket->write(reply);
      // Closes only after the pending bytes are written, so the reply is not cut off.
      socket->disconnectFromHost();
      return;
  }
}

void FakeProjector::onClosed(Session* session) {
  _sessions.removeOne(session);
  QObject::disconnect(session->socket, nullptr, this, nullptr);
  // Deleted later because this runs inside a signal of that same socket. The disconnect above
  // ensures that no further signal reaches the session deleted on the next line.
  session->socket->deleteLater();
  delete session;
  QMutexLocker lock(&_mutex);
  --_open;
}

FakeProjectorThread::FakeProjectorThread(FakeProjector::Options options)
    : _projector(new FakeProjector(std::move(options))) {}

// A started projector has to be deleted on its own thread, where its sockets live. That call waits
// for the thread's event loop, so quit() may only follow it. A projector that was never started
// still lives on the creating thread and is deleted directly.
FakeProjectorThread::~FakeProjectorThread() {
  if (_thread) {
    if (_projector) {
      QMetaObject::invokeMethod(
          _projector, [this] { delete _projector; }, Qt::BlockingQueuedConnection);
    }
    _thread->quit();
    _thread->wait();
  } else {
    delete _projector;
  }
}

bool FakeProjectorThread::start() {
  // Works once per object: the thread is kept even if listening fails, so a second call returns
  // false in that case too.
  if (_thread) return false;
  _thread = std::make_unique<QThread>();
  _thread->start();
  _projector->moveToThread(_thread.get());
  bool ok = false;
  // Blocks until the projector has tried to listen, which keeps the captured `ok` alive and means
  // the port can be read as soon as this returns true.
  QMetaObject::invokeMethod(
      _projector, [this, &ok] { ok = _projector->start(); }, Qt::BlockingQueuedConnection);
  return ok;
}

}  // namespace halvex::test
