#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/services/panasonic_protocol_service.h"
#include "support/fake_projector.h"

namespace halvex::test {

// Fake projectors and other peers on one shared port at chosen loopback addresses, standing in
// for a /24 that discovery scans.
class FakeNetwork {
 public:
  FakeProjector& add(const QString& ip, FakeProjector::Options options = {}) {
    options.address = QHostAddress(ip);
    options.port = static_cast<quint16>(_port);
    auto projector = std::make_unique<FakeProjector>(options);
    ok = projector->start() && ok;
    if (_port == 0) _port = projector->port();
    _byIp[ip] = projector.get();
    _projectors.push_back(std::move(projector));
    return *_byIp[ip];
  }
  FakeProjector& at(const QString& ip) { return *_byIp[ip]; }
  int port() const { return _port; }
  // The addresses that have seen a connection so far, in address order.
  QStringList contacted() const {
    QStringList out;
    for (auto it = _byIp.begin(); it != _byIp.end(); ++it)
      if (it.value()->connectionCount() > 0) out << it.key();
    std::sort(out.begin(), out.end(),
              [](const QString& a, const QString& b) { return a.section('.', 3).toInt() < b.section('.', 3).toInt(); });
    return out;
  }
  int openConnections() const {
    int open = 0;
    for (const auto& p : _projectors) open += p->openConnections();
    return open;
  }
  // The addresses among `found` that are this network's: the test processes of the machine
  // share 127.0.0.0/8, and another one may listen on the same port at some other address.
  QStringList ours(const std::vector<FoundProjector>& found) const {
    QStringList out;
    for (const auto& f : found)
      if (_byIp.contains(f.ip)) out << f.ip;
    return out;
  }
  int connectionCount() const {
    int count = 0;
    for (const auto& p : _projectors) count += p->connectionCount();
    return count;
  }
  bool ok = true;

 private:
  std::vector<std::unique_ptr<FakeProjector>> _projectors;
  QMap<QString, FakeProjector*> _byIp;
  int _port = 0;
};

// The mixed /24 the discovery tests scan, at `prefix` (three parts): .10 protected with the
// scan's credentials ("admin" / "panasonic"), .11 protected with others, .60 unprotected, .61 a
// web server, .62 answering "QID" with an error, .200 protected again.
inline void populateDiscoveryPeers(FakeNetwork& net, const QString& prefix) {
  auto at = [&](const char* host) { return prefix + QLatin1Char('.') + QLatin1String(host); };
  net.add(at("10")).setReply("QID", "PT-RZ120");
  FakeProjector::Options other;
  other.password = "other";
  net.add(at("11"), other);
  FakeProjector::Options open;
  open.protectedMode = false;
  net.add(at("60"), open).setReply("QID", "PT-VMZ60");
  FakeProjector::Options web;
  web.fault = FakeProjector::Fault::foreignGreeting;
  net.add(at("61"), web);
  net.add(at("62")).setReply("QID", "ER401");
  net.add(at("200")).setReply("QID", "PT-MZ880");
}

}  // namespace halvex::test
