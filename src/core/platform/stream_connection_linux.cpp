#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "core/platform/stream_connection.h"
#include "core/platform/stream_send.h"

namespace halvex {

namespace {

// The calling thread's epoll set and the one notifier that watches it in the thread's event
// loop. Connections come and go inside the set; the loop's own watch list stays as it is.
class ThreadPoller {
 public:
  static ThreadPoller& current() {
    thread_local ThreadPoller poller;
    return poller;
  }

  ~ThreadPoller() {
    if (_epoll >= 0) ::close(_epoll);
  }

  // Registers a connection for events on `fd`; the id names it in the set's events, so an
  // event for a connection closed meanwhile (its descriptor perhaps reused) finds nobody.
  bool add(StreamConnection::Impl* connection, quint64& id) {
    if (!ensureWatched()) return false;
    id = _nextId++;
    _live.emplace(id, connection);
    return true;
  }
  void remove(quint64 id) { _live.erase(id); }

  // Sets the events the set watches on `fd`: none takes it out of the set, so that not even
  // an error or hang-up is reported for it.
  bool watch(int fd, quint64 id, std::uint32_t& watched, std::uint32_t events) {
    if (events == watched) return true;
    epoll_event event{};
    event.events = events;
    event.data.u64 = id;
    const int op = watched == 0 ? EPOLL_CTL_ADD : events == 0 ? EPOLL_CTL_DEL : EPOLL_CTL_MOD;
    if (::epoll_ctl(_epoll, op, fd, &event) != 0) return false;
    watched = events;
    return true;
  }

 private:
  ThreadPoller() = default;

  bool ensureWatched() {
    if (_epoll < 0) _epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (_epoll < 0) return false;
    if (_notifier) return true;
    auto* notifier = new QSocketNotifier(_epoll, QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this] { dispatch(); });
    // The notifier goes with the loop it is registered in: the application's (a later
    // application object gets a new one), or its own thread's when that thread finishes.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && app->thread() == QThread::currentThread()) {
      notifier->setParent(QCoreApplication::instance());
    } else if (QThread* thread = QThread::currentThread()) {
      QObject::connect(thread, &QThread::finished, notifier, &QObject::deleteLater, Qt::DirectConnection);
    }
    _notifier = notifier;
    return true;
  }

  void dispatch();

  int _epoll = -1;
  QPointer<QSocketNotifier> _notifier;
  std::unordered_map<quint64, StreamConnection::Impl*> _live;
  quint64 _nextId = 1;
};

}  // namespace

struct StreamConnection::Impl {
  std::function<void()> onEvent;
  ThreadPoller& poller = ThreadPoller::current();
  int fd = -1;
  quint64 id = 0;
  std::uint32_t watched = 0;
  State state = State::unconnected;
  bool registered = false;
  bool peerClosed = false;
  QByteArray received;
  QByteArray outgoing;

  ~Impl() {
    if (registered) {
      poller.watch(fd, id, watched, 0);
      poller.remove(id);
    }
    if (fd >= 0) ::close(fd);
  }

  std::uint32_t wanted() const {
    if (state == State::connecting) return EPOLLOUT;
    if (state != State::connected) return 0;
    return (received.size() < readChunkBytes ? EPOLLIN : 0u) | (outgoing.isEmpty() ? 0u : EPOLLOUT);
  }

  // False when the set could not take the change: the connection has then failed.
  bool rewatch() {
    if (poller.watch(fd, id, watched, wanted())) return true;
    fail();
    return false;
  }

  void fail() {
    state = State::unconnected;
    outgoing.clear();
    poller.watch(fd, id, watched, 0);
  }

  // One read's worth. True when something changed for the owner.
  bool readOnce() {
    const qsizetype before = received.size();
    received.resize(before + readChunkBytes);
    ssize_t n;
    do n = ::recv(fd, received.data() + before, static_cast<size_t>(readChunkBytes), 0);
    while (n < 0 && errno == EINTR);
    received.resize(before + (n > 0 ? n : 0));
    if (n > 0) {
      rewatch();  // pauses reading once a whole chunk waits untaken
      return true;
    }
    if (n == 0) {
      peerClosed = true;
      fail();
      return true;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
    fail();
    return true;
  }

  // What the kernel takes of the queued bytes now. False when the connection failed.
  bool flush() {
    const qsizetype n = sendWithoutBlocking(fd, outgoing.constData(), outgoing.size());
    if (n < 0) {
      fail();
      return false;
    }
    outgoing.remove(0, n);
    return rewatch();
  }

  // The owner's handler is the last act of an event: it may destroy this.
  void notify() {
    const auto handler = onEvent;  // outlives this if the handler destroys it
    handler();
  }

  void handle(std::uint32_t events) {
    if (state == State::connecting) {
      int error = 0;
      socklen_t length = sizeof error;
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
      if (error == 0 && (events & EPOLLOUT) == 0) return;
      if (error == 0 && (events & (EPOLLERR | EPOLLHUP)) == 0) {
        state = State::connected;
        rewatch();
      } else {
        fail();
      }
      notify();
      return;
    }
    if (state != State::connected) return;
    bool changed = false;
    if ((events & EPOLLOUT) != 0 && !outgoing.isEmpty() && !flush()) changed = true;
    if (state == State::connected && (events & (EPOLLIN | EPOLLERR | EPOLLHUP)) != 0 &&
        received.size() < readChunkBytes)
      changed = readOnce() || changed;
    if (changed) notify();
  }
};

namespace {

void ThreadPoller::dispatch() {
  epoll_event events[64];
  int n;
  do n = ::epoll_wait(_epoll, events, 64, 0);
  while (n < 0 && errno == EINTR);
  for (int i = 0; i < n; ++i) {
    // A handler may close any connection, this one's included, and open new ones.
    const auto it = _live.find(events[i].data.u64);
    if (it == _live.end()) continue;
    it->second->handle(events[i].events);
  }
}

}  // namespace

StreamConnection::StreamConnection(std::function<void()> onEvent) : _impl(std::make_unique<Impl>()) {
  _impl->onEvent = std::move(onEvent);
}

StreamConnection::~StreamConnection() = default;

bool StreamConnection::connectTo(quint32 ipv4, quint16 port) {
  Impl& d = *_impl;
  if (d.fd >= 0) return false;  // one connection per object
  d.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (d.fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(ipv4);
  const auto* to = reinterpret_cast<const sockaddr*>(&address);
  // Interrupted, a non-blocking connect goes on by itself, as one in progress does. On
  // loopback the handshake is often over by the time connect returns: asking again says so
  // (0, or EISCONN), saving a loop turn; EALREADY means it is still on its way.
  if (::connect(d.fd, to, sizeof address) == 0) {
    d.state = State::connected;
  } else if (errno == EINPROGRESS || errno == EINTR) {
    if (::connect(d.fd, to, sizeof address) == 0 || errno == EISCONN)
      d.state = State::connected;
    else if (errno == EALREADY || errno == EINPROGRESS || errno == EINTR)
      d.state = State::connecting;
    else
      return false;
  } else {
    return false;
  }
  d.registered = d.poller.add(&d, d.id);
  if (!d.registered || !d.rewatch()) {
    d.state = State::unconnected;
    return false;
  }
  return true;
}

StreamConnection::State StreamConnection::state() const { return _impl->state; }

bool StreamConnection::peerClosed() const { return _impl->peerClosed; }

QByteArray StreamConnection::takeReceived() {
  Impl& d = *_impl;
  const bool wasFull = d.received.size() >= readChunkBytes;
  QByteArray taken = std::exchange(d.received, QByteArray());
  if (wasFull && d.state == State::connected) d.rewatch();
  return taken;
}

bool StreamConnection::send(const QByteArray& bytes) {
  Impl& d = *_impl;
  if (d.state != State::connected) return false;
  if (bytes.isEmpty()) return true;
  d.outgoing.append(bytes);
  if (d.outgoing.size() == bytes.size()) return d.flush();
  return true;
}

qsizetype StreamConnection::bytesToWrite() const { return _impl->outgoing.size(); }

}  // namespace halvex
