// The protocol client's framing and reply rules against a peer that sends the fuzzer's bytes:
// the greeting and reply in chunks of a chosen size, then (usually) a close. An exchange
// always ends within its time-outs with a reply text, and the classification of that text is
// consistent with discovery.
#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdlib>

#include "core/services/panasonic_protocol_service.h"
#include "features/workspace/domain/telemetry_changes.h"
#include "fuzz_support.h"

using namespace halvex;

namespace {

QTcpServer* server = nullptr;

struct Script {
  QByteArray bytes;
  int chunk = 0;  // 0: all at once
  bool close = true;
};
Script script;

void serve(QTcpSocket* peer) {
  QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
  const QByteArray bytes = script.bytes;
  const int chunk = script.chunk > 0 ? script.chunk : static_cast<int>(bytes.size() + 1);
  for (qsizetype at = 0; at < bytes.size(); at += chunk) {
    peer->write(bytes.mid(at, chunk));
    peer->flush();
  }
  if (script.close) peer->disconnectFromHost();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initApplication();
  server = new QTcpServer;
  if (!server->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0)) std::abort();
  QObject::connect(server, &QTcpServer::newConnection, [] {
    while (QTcpSocket* peer = server->nextPendingConnection()) serve(peer);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t header = in.byte();
  script.chunk = header & 0x0F;
  // Rarely keep the line open, so the reply time-out path runs too (it costs the time-out).
  script.close = (header & 0xF0) != 0xF0;
  const bool poll = (header & 0x30) == 0x30 && script.close;
  script.bytes = in.rest();

  // The greeting and reply waits are far longer than loopback needs; a stall shows as the
  // spin's own limit.
  const PanasonicProtocolService service(
      ProtocolTimeouts{.connectMs = 1000, .greetingMs = 30, .replyMs = 30, .checkConnectionMs = 1000});
  const QString ip = QStringLiteral("127.0.0.1");
  const int port = server->serverPort();

  bool done = false;
  ExchangeResult result;
  auto exchange = [&]() -> QCoro::Task<> {
    result = co_await service.sendSingleCommandEx(ip, port, QStringLiteral("admin"), QStringLiteral("pass"),
                                                   QStringLiteral("QID"));
    done = true;
  };
  auto task = exchange();
  if (!fuzz::spinUntil([&] { return done; }, 5000)) std::abort();
  if (result.reply.isNull()) std::abort();
  const ProbeResult probe = classifyProbe(result);
  const auto found = discoveryEntry(ip, result);
  if (probe == ProbeResult::offline && found) std::abort();
  if (probe != ProbeResult::offline && !found) std::abort();

  if (poll) {
    bool polled = false;
    std::optional<ProjectorTelemetry> telemetry;
    auto run = [&]() -> QCoro::Task<> {
      telemetry = co_await service.pollProjectorTelemetry(ip, port, QStringLiteral("admin"), QStringLiteral("pass"));
      polled = true;
    };
    auto pollTask = run();
    if (!fuzz::spinUntil([&] { return polled; }, 20000)) std::abort();
    if (telemetry) (void)telemetryChanges(probe, *telemetry);
  }
  // Let the peers' deletions run before the next input.
  QCoreApplication::processEvents();
  return 0;
}
