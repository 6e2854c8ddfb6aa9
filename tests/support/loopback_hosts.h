#pragma once

#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <vector>

namespace halvex::test {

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

}  // namespace halvex::test
