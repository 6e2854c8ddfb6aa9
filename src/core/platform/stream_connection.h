#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace halvex {

// One outgoing TCP connection to an IPv4 peer, driven by the calling thread's event loop and
// never blocking. A thread's connections share one descriptor watch in that loop (on Linux an
// epoll set), so opening and closing a connection does not change the loop's own watch list:
// each such change wakes the loop once more, and a fan-out opens a connection per projector.
//
// `onEvent` runs from the event loop whenever the connection completes or fails, bytes arrive
// or the peer closes. It may destroy the connection; nothing touches it afterwards. It is
// never called from inside a member call. Writes never raise SIGPIPE. Closed by its
// destructor (the descriptor is ours alone).
class StreamConnection {
 public:
  enum class State { unconnected, connecting, connected };

  explicit StreamConnection(std::function<void()> onEvent);
  ~StreamConnection();
  StreamConnection(const StreamConnection&) = delete;
  StreamConnection& operator=(const StreamConnection&) = delete;

  // Starts connecting to `ipv4` (host order) on `port`; false when it failed at once (the state
  // is then unconnected). A connection that completes at once is connected on return.
  bool connectTo(quint32 ipv4, quint16 port);

  // Connecting, connected, or unconnected: never started, refused, failed, or closed by the peer
  // (see peerClosed()).
  State state() const;
  // The peer ended its side in an orderly way (as opposed to a failure).
  bool peerClosed() const;

  // What arrived since the last call, as the reads took it: at most `readChunkBytes` per read,
  // and reading pauses while that much waits here untaken.
  QByteArray takeReceived();
  static constexpr qsizetype readChunkBytes = 4096;

  // Queues `bytes` behind what is still unsent and writes what the kernel takes now; the rest
  // goes out as the peer reads. False when the connection is not connected or has failed.
  bool send(const QByteArray& bytes);
  qsizetype bytesToWrite() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> _impl;
};

}  // namespace halvex
