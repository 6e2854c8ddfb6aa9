#include "core/platform/stream_connection.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <QDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

#include "support/loopback_hosts.h"
#include "support/spin.h"

namespace halvex {
namespace {

using State = StreamConnection::State;
using test::spinUntil;

constexpr quint32 kLoopback = 0x7F000001;

int openDescriptors() { return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).count()); }

// A listener on 127.0.0.1 that keeps the connections it accepts.
struct Peer {
  QTcpServer server;
  std::vector<std::unique_ptr<QTcpSocket>> accepted;

  Peer() {
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
      while (QTcpSocket* s = server.nextPendingConnection()) accepted.emplace_back(s);
    });
  }
  quint16 port() const { return server.serverPort(); }
  QTcpSocket* waitForConnection(size_t index = 0) {
    spinUntil([&] { return accepted.size() > index; }, 3000);
    return accepted.size() > index ? accepted[index].get() : nullptr;
  }
  void write(QTcpSocket* s, const QByteArray& bytes) {
    s->write(bytes);
    s->flush();
  }
};

// The connection under test and what its handler saw.
struct Client {
  int events = 0;
  QByteArray received;
  bool takeOnEvent = true;
  std::unique_ptr<StreamConnection> connection = std::make_unique<StreamConnection>([this] {
    ++events;
    if (takeOnEvent) received += connection->takeReceived();
  });
};

// Connects the client to the peer and waits until both ends see the connection.
QTcpSocket* connectBoth(Peer& peer, Client& client, size_t index = 0) {
  if (!client.connection->connectTo(kLoopback, peer.port())) return nullptr;
  if (!spinUntil([&] { return client.connection->state() == State::connected; }, 3000)) return nullptr;
  return peer.waitForConnection(index);
}

TEST(StreamConnection, ExchangesBytesInOrderAsTheyArriveInPieces) {
  Peer peer;
  Client client;
  QTcpSocket* remote = connectBoth(peer, client);
  ASSERT_NE(remote, nullptr);

  for (const QByteArray& piece : {QByteArray("NTCON"), QByteArray("TROL 1 "), QByteArray("aB3dE5f7\r")}) {
    const QByteArray before = client.received;
    peer.write(remote, piece);
    ASSERT_TRUE(spinUntil([&] { return client.received.size() == before.size() + piece.size(); }, 3000));
  }
  EXPECT_EQ(client.received, "NTCONTROL 1 aB3dE5f7\r");

  EXPECT_TRUE(client.connection->send("00QID\r"));
  EXPECT_EQ(client.connection->bytesToWrite(), 0);
  ASSERT_TRUE(spinUntil([&] { return remote->bytesAvailable() >= 6; }, 3000));
  EXPECT_EQ(remote->readAll(), "00QID\r");
  EXPECT_FALSE(client.connection->peerClosed());
}

TEST(StreamConnection, RefusedPortFailsWithoutPeerClose) {
  Client client;
  const bool started = client.connection->connectTo(kLoopback, test::closedLoopbackPort());
  if (started) {
    ASSERT_TRUE(spinUntil([&] { return client.connection->state() == State::unconnected; }, 3000));
  }
  EXPECT_EQ(client.connection->state(), State::unconnected);
  EXPECT_EQ(client.events, started ? 1 : 0);
  EXPECT_FALSE(client.connection->peerClosed());
  EXPECT_FALSE(client.connection->send("00QID\r"));
  // One connection per object.
  EXPECT_FALSE(client.connection->connectTo(kLoopback, test::closedLoopbackPort()));
}

TEST(StreamConnection, PeerClosingMidReplyDeliversWhatCameFirst) {
  Peer peer;
  Client client;
  QTcpSocket* remote = connectBoth(peer, client);
  ASSERT_NE(remote, nullptr);
  peer.write(remote, "00PT-RZ");
  remote->disconnectFromHost();
  ASSERT_TRUE(spinUntil([&] { return client.connection->state() == State::unconnected; }, 3000));
  EXPECT_EQ(client.received, "00PT-RZ");
  EXPECT_TRUE(client.connection->peerClosed());
  EXPECT_FALSE(client.connection->send("00QID\r"));

  // A reset instead of an orderly close is a failure, not a close.
  Client reset;
  QTcpSocket* second = connectBoth(peer, reset, 1);
  ASSERT_NE(second, nullptr);
  const linger resetOnClose{1, 0};
  ::setsockopt(static_cast<int>(second->socketDescriptor()), SOL_SOCKET, SO_LINGER, &resetOnClose, sizeof resetOnClose);
  second->abort();
  ASSERT_TRUE(spinUntil([&] { return reset.connection->state() == State::unconnected; }, 3000));
  EXPECT_FALSE(reset.connection->peerClosed());
}

TEST(StreamConnection, ReadingPausesAtAChunkUntilTaken) {
  Peer peer;
  Client client;
  client.takeOnEvent = false;
  QTcpSocket* remote = connectBoth(peer, client);
  ASSERT_NE(remote, nullptr);
  const QByteArray sent(3 * StreamConnection::readChunkBytes + 100, 'x');
  peer.write(remote, sent);
  ASSERT_TRUE(spinUntil([&] { return client.events >= 1; }, 3000));
  test::spinFor(50);
  // Untaken, the bytes stop at one chunk and the handler is not called again for nothing.
  const int eventsWhilePaused = client.events;
  QByteArray got = client.connection->takeReceived();
  EXPECT_LE(got.size(), StreamConnection::readChunkBytes);
  test::spinFor(20);
  EXPECT_LE(client.events, eventsWhilePaused + 1);
  client.takeOnEvent = true;
  got += client.connection->takeReceived();
  ASSERT_TRUE(spinUntil([&] { return got.size() + client.received.size() == sent.size(); }, 3000));
  EXPECT_EQ(got + client.received, sent);
}

TEST(StreamConnection, WhatDoesNotFitGoesOutAsThePeerReads) {
  Peer peer;
  Client client;
  QTcpSocket* remote = connectBoth(peer, client);
  ASSERT_NE(remote, nullptr);
  QByteArray big(8 * 1024 * 1024, '\0');
  for (qsizetype i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i % 251);
  EXPECT_TRUE(client.connection->send(big));
  EXPECT_GT(client.connection->bytesToWrite(), 0) << "the kernel took 8 MiB at once";
  EXPECT_TRUE(client.connection->send("tail"));
  QByteArray got;
  ASSERT_TRUE(spinUntil(
      [&] {
        got += remote->readAll();
        return got.size() == big.size() + 4;
      },
      10000));
  EXPECT_EQ(got, big + "tail");
  EXPECT_EQ(client.connection->bytesToWrite(), 0);
}

TEST(StreamConnection, WritingToAClosedPeerFailsWithoutSignal) {
  Peer peer;
  Client client;
  QTcpSocket* remote = connectBoth(peer, client);
  ASSERT_NE(remote, nullptr);
  remote->abort();
  // The first write after the reset may still be taken; later ones fail. A SIGPIPE would end
  // the test program here.
  bool failed = false;
  for (int i = 0; i < 100 && !failed; ++i) {
    failed = !client.connection->send("00QID\r");
    test::spinFor(2);
  }
  EXPECT_TRUE(failed);
  EXPECT_EQ(client.connection->state(), State::unconnected);
}

// A handler may destroy its own connection and any other, also one whose event is due in the
// same turn; nothing is called for a destroyed connection afterwards.
TEST(StreamConnection, HandlersMayDestroyConnectionsInsideTheirEvents) {
  Peer peer;
  std::unique_ptr<StreamConnection> first, second;
  int firstEvents = 0, secondEvents = 0;
  first = std::make_unique<StreamConnection>([&] {
    ++firstEvents;
    second.reset();
    first.reset();
  });
  second = std::make_unique<StreamConnection>([&] {
    ++secondEvents;
    first.reset();
    second.reset();
  });
  ASSERT_TRUE(first->connectTo(kLoopback, peer.port()));
  ASSERT_TRUE(second->connectTo(kLoopback, peer.port()));
  ASSERT_TRUE(spinUntil([&] { return peer.accepted.size() == 2; }, 3000));
  // Both become readable before the loop looks again.
  for (auto& s : peer.accepted) peer.write(s.get(), "NTCONTROL 0\r");
  ASSERT_TRUE(spinUntil([&] { return !first && !second; }, 3000));
  EXPECT_EQ(firstEvents + secondEvents, 1);
  // The peer sees both go.
  for (auto& s : peer.accepted)
    EXPECT_TRUE(spinUntil([&] { return s->state() == QAbstractSocket::UnconnectedState; }, 3000));
}

TEST(StreamConnection, DestroyedWhileConnectingOrReadingLeavesNothingBehind) {
  {
    test::SilentLoopbackHosts silent(QStringLiteral("127.0.0.41"));
    ASSERT_TRUE(silent.ok());
    const int withHosts = openDescriptors();
    Client connecting;
    ASSERT_TRUE(connecting.connection->connectTo(0x7F000029, silent.port()));
    test::spinFor(20);
    EXPECT_EQ(connecting.connection->state(), State::connecting);
    connecting.connection.reset();
    EXPECT_EQ(openDescriptors(), withHosts);
    test::spinFor(20);
    EXPECT_EQ(connecting.events, 0);
  }
  Peer peer;
  const int withPeer = openDescriptors();
  Client reading;
  QTcpSocket* remote = connectBoth(peer, reading);
  ASSERT_NE(remote, nullptr);
  peer.write(remote, "NTCONTROL 0");
  ASSERT_TRUE(spinUntil([&] { return !reading.received.isEmpty(); }, 3000));
  reading.connection.reset();
  ASSERT_TRUE(spinUntil([&] { return remote->state() == QAbstractSocket::UnconnectedState; }, 3000));
  peer.accepted.clear();
  EXPECT_EQ(openDescriptors(), withPeer);
}

// A thread with a loop of its own gets a watch of its own, which goes when the thread ends.
TEST(StreamConnection, WorksOnAThreadOfItsOwn) {
  Peer peer;
  const quint16 port = peer.port();
  std::atomic<bool> greeted{false};
  // Touched on the worker thread only.
  std::unique_ptr<StreamConnection> connection;
  QByteArray received;
  QThread worker;
  QObject::connect(&worker, &QThread::started, [&] {
    connection = std::make_unique<StreamConnection>([&] {
      received += connection->takeReceived();
      if (received == "NTCONTROL 0\r") {
        greeted = true;
        connection.reset();
      }
    });
    connection->connectTo(kLoopback, port);
  });
  QObject::connect(&worker, &QThread::finished, [&] { connection.reset(); });
  worker.start();
  QTcpSocket* remote = peer.waitForConnection();
  ASSERT_NE(remote, nullptr);
  peer.write(remote, "NTCONTROL 0\r");
  EXPECT_TRUE(spinUntil([&] { return greeted.load(); }, 3000));
  worker.quit();
  worker.wait();
}

}  // namespace
}  // namespace halvex
