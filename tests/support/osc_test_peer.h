#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>
#include <QtEndian>

namespace halvex::test {

// OSC 1.0 bytes built by hand, independent of the codec under test: a string is its bytes,
// a NUL and zero padding to a multiple of 4.
inline QByteArray oscString(const QByteArray& s) {
  QByteArray out = s;
  out.append('\0');
  while (out.size() % 4 != 0) out.append('\0');
  return out;
}

inline QByteArray oscInt32(qint32 v) {
  QByteArray out(4, '\0');
  qToBigEndian(v, out.data());
  return out;
}

// Address, type tags (with the ',') and the already-encoded arguments.
inline QByteArray oscMessage(const QByteArray& address, const QByteArray& typeTags = ",",
                             const QByteArray& arguments = {}) {
  return oscString(address) + oscString(typeTags) + arguments;
}

// A UDP peer on 127.0.0.1: sends datagrams to the server and collects what comes back.
class OscTestPeer {
 public:
  OscTestPeer() { _socket.bind(QHostAddress::LocalHost, 0); }

  quint16 port() const { return _socket.localPort(); }
  void send(const QByteArray& bytes, quint16 toPort) { _socket.writeDatagram(bytes, QHostAddress::LocalHost, toPort); }

  // Waits until at least `count` datagrams have arrived in all; returns all received so far.
  QList<QNetworkDatagram> waitForDatagrams(int count, int timeoutMs = 5000) {
    (void)QTest::qWaitFor(
        [&] {
          drain();
          return _received.size() >= count;
        },
        timeoutMs);
    return _received;
  }
  // Whatever has arrived after letting the event loop run for `ms`.
  QList<QNetworkDatagram> receivedAfter(int ms) {
    QTest::qWait(ms);
    drain();
    return _received;
  }
  void clear() {
    drain();
    _received.clear();
  }

 private:
  void drain() {
    while (_socket.hasPendingDatagrams()) _received.append(_socket.receiveDatagram());
  }
  QUdpSocket _socket;
  QList<QNetworkDatagram> _received;
};

// A port that was free a moment ago (the server refuses port 0, so tests pick one).
inline quint16 freeUdpPort() {
  QUdpSocket probe;
  probe.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress);
  return probe.localPort();
}

}  // namespace halvex::test
