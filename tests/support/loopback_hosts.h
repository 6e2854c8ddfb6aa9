#pragma once

#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <vector>

namespace halvex::test {

// A port on 127.0.0.1 that was free a moment ago and has no listener: connecting is refused.
inline quint16 closedLoopbackPort() {
  QTcpServer server;
  if (!server.listen(QHostAddress::LocalHost, 0)) return 0;
  const quint16 port = server.serverPort();
  server.close();
  return port;
}

// TCP listeners on several 127.0.0.x addresses sharing one port, standing in for hosts that
// accept a connection. Accepted connections are closed at once.
class LoopbackHosts {
 public:
  // Binds every address of `addresses` (all in 127.0.0.0/8) on one free port.
  explicit LoopbackHosts(const QStringList& addresses) {
    for (int attempt = 0; attempt < 20 && !_ok; ++attempt) tryBind(addresses);
  }

  bool ok() const { return _ok; }
  quint16 port() const { return _port; }

 private:
  void tryBind(const QStringList& addresses) {
    std::vector<std::unique_ptr<QTcpServer>> servers;
    quint16 port = 0;
    for (const QString& a : addresses) {
      auto server = std::make_unique<QTcpServer>();
      if (!server->listen(QHostAddress(a), port)) return;
      port = server->serverPort();
      QTcpServer* raw = server.get();
      QObject::connect(raw, &QTcpServer::newConnection, raw, [raw] {
        while (auto* c = raw->nextPendingConnection()) {
          c->abort();
          c->deleteLater();
        }
      });
      servers.push_back(std::move(server));
    }
    _servers = std::move(servers);
    _port = port;
    _ok = true;
  }

  std::vector<std::unique_ptr<QTcpServer>> _servers;
  quint16 _port = 0;
  bool _ok = false;
};

// Listeners on 127.0.0.x that never answer a connection request, standing in for hosts that
// are silent: each accept queue is full and not drained, so the kernel drops further requests.
class SilentLoopbackHosts {
 public:
  SilentLoopbackHosts(const QStringList& addresses, const std::vector<quint16>& ports) {
    _ok = true;
    for (const QString& a : addresses)
      for (const quint16 port : ports) _ok = addSilent(a, port) && _ok;
  }

  // One silent host at `address` on a port that was free there.
  explicit SilentLoopbackHosts(const QString& address) {
    QTcpServer probe;
    if (!probe.listen(QHostAddress(address), 0)) return;
    _port = probe.serverPort();
    probe.close();
    _ok = addSilent(address, _port);
  }

  bool ok() const { return _ok; }
  quint16 port() const { return _port; }  // of the one-address form

 private:
  bool addSilent(const QString& address, quint16 port) {
    auto server = std::make_unique<QTcpServer>();
    server->setListenBacklogSize(0);
    if (!server->listen(QHostAddress(address), port)) return false;
    server->pauseAccepting();
    // One connection fills a queue of length 0; a second one makes sure.
    for (int i = 0; i < 2; ++i) {
      auto filler = std::make_unique<QTcpSocket>();
      filler->connectToHost(address, server->serverPort());
      filler->waitForConnected(i == 0 ? 1000 : 50);
      _fillers.push_back(std::move(filler));
    }
    _servers.push_back(std::move(server));
    return true;
  }

  std::vector<std::unique_ptr<QTcpServer>> _servers;
  std::vector<std::unique_ptr<QTcpSocket>> _fillers;
  quint16 _port = 0;
  bool _ok = false;
};

}  // namespace halvex::test
