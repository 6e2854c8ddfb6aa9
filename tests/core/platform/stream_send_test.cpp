#include "core/platform/stream_send.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>

namespace halvex {
namespace {

// A connected pair of local stream sockets; no network involved.
struct StreamPair {
  int fds[2] = {-1, -1};
  StreamPair() {
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    for (const int fd : fds) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  ~StreamPair() {
    for (const int fd : fds)
      if (fd >= 0) ::close(fd);
  }
  void closePeer() {
    ::close(fds[1]);
    fds[1] = -1;
  }
  QByteArray readPeer() {
    QByteArray got(4096, '\0');
    const ssize_t n = ::read(fds[1], got.data(), got.size());
    return got.left(n < 0 ? 0 : n);
  }
};

TEST(StreamSendTest, WritesTheLineAtOnce) {
  StreamPair pair;
  const QByteArray line("00OSH:1\r");
  EXPECT_EQ(sendWithoutBlocking(pair.fds[0], line.constData(), line.size()), line.size());
  EXPECT_EQ(pair.readPeer(), line);
}

TEST(StreamSendTest, NothingToWriteOrNoDescriptorWritesNothing) {
  StreamPair pair;
  EXPECT_EQ(sendWithoutBlocking(pair.fds[0], "x", 0), 0);
  EXPECT_EQ(sendWithoutBlocking(-1, "x", 1), 0);
  EXPECT_EQ(pair.readPeer(), QByteArray());
}

TEST(StreamSendTest, AFullBufferTakesWhatFitsWithoutBlocking) {
  StreamPair pair;
  const QByteArray chunk(64 * 1024, 'a');
  QElapsedTimer t;
  t.start();
  qsizetype last = 0;
  for (int i = 0; i < 1000; ++i) {
    last = sendWithoutBlocking(pair.fds[0], chunk.constData(), chunk.size());
    ASSERT_GE(last, 0);
    if (last == 0) break;
  }
  EXPECT_EQ(last, 0) << "the buffer never filled";
  EXPECT_LT(t.elapsed(), 5000);
}

TEST(StreamSendTest, AClosedPeerIsAFailureNotASignal) {
  StreamPair pair;
  pair.closePeer();
  // Without MSG_NOSIGNAL this would end the test program with SIGPIPE.
  EXPECT_EQ(sendWithoutBlocking(pair.fds[0], "00QPW\r", 6), -1);
}

}  // namespace
}  // namespace halvex
