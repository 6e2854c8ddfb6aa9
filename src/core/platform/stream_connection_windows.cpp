#include <QCoreApplication>
#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>
#include <utility>

#include "core/platform/stream_connection.h"

namespace halvex {

// Over QTcpSocket: Qt's loop on Windows has no per-change wake-up to save.
struct StreamConnection::Impl {
  std::function<void()> onEvent;
  QObject context;
  QTcpSocket* socket = new QTcpSocket;  // owned; see the destructor
  bool started = false;
  bool peerClosed = false;
  bool failed = false;

  Impl() {
    socket->setReadBufferSize(readChunkBytes);
    QObject::connect(socket, &QAbstractSocket::stateChanged, &context, [this] { notify(); });
    QObject::connect(socket, &QIODevice::readyRead, &context, [this] { notify(); });
    QObject::connect(socket, &QAbstractSocket::errorOccurred, &context, [this](QAbstractSocket::SocketError error) {
      if (error == QAbstractSocket::RemoteHostClosedError)
        peerClosed = true;
      else
        failed = true;
      notify();
    });
  }

  ~Impl() {
    QObject::disconnect(socket, nullptr, &context, nullptr);
    socket->abort();
    // This may run inside one of the socket's signals, and Qt looks at the socket once the
    // signal returns. Parented to the application as well, so that a socket whose deferred
    // delete never runs (no loop after it) still goes.
    if (auto* app = QCoreApplication::instance(); app && app->thread() == socket->thread()) socket->setParent(app);
    socket->deleteLater();
  }

  // The owner's handler is the last act: it may destroy this.
  void notify() {
    const auto handler = onEvent;  // outlives this if the handler destroys it
    handler();
  }
};

StreamConnection::StreamConnection(std::function<void()> onEvent) : _impl(std::make_unique<Impl>()) {
  _impl->onEvent = std::move(onEvent);
}

StreamConnection::~StreamConnection() = default;

bool StreamConnection::connectTo(quint32 ipv4, quint16 port) {
  if (_impl->started) return false;
  _impl->started = true;
  _impl->socket->connectToHost(QHostAddress(ipv4), port);
  return _impl->socket->state() != QAbstractSocket::UnconnectedState;
}

StreamConnection::State StreamConnection::state() const {
  if (_impl->failed || _impl->peerClosed) return State::unconnected;
  switch (_impl->socket->state()) {
    case QAbstractSocket::ConnectedState:
      return State::connected;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
      return State::connecting;
    default:
      return State::unconnected;
  }
}

bool StreamConnection::peerClosed() const { return _impl->peerClosed; }

QByteArray StreamConnection::takeReceived() { return _impl->socket->readAll(); }

bool StreamConnection::send(const QByteArray& bytes) {
  if (state() != State::connected) return false;
  if (_impl->socket->write(bytes) != bytes.size()) return false;
  _impl->socket->flush();
  return true;
}

qsizetype StreamConnection::bytesToWrite() const { return _impl->socket->bytesToWrite(); }

}  // namespace halvex
