// The OSC decoder and address resolution. Every input is decoded directly (fast) and also
// sent as a datagram to a running OSC server on loopback, whose address space resolves it
// against a group and a custom command and runs the command through a recording callback.
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <cstdlib>

#include "core/services/osc_codec.h"
#include "core/services/osc_path_table.h"
#include "core/services/osc_service.h"
#include "fuzz_support.h"

using namespace halvex;

namespace {

OscService* service = nullptr;
QUdpSocket* sender = nullptr;
QUdpSocket* statusSink = nullptr;
int commandsRun = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initApplication();
  statusSink = new QUdpSocket;
  if (!statusSink->bind(QHostAddress(QStringLiteral("127.0.0.1")), 0)) std::abort();
  QObject::connect(statusSink, &QUdpSocket::readyRead, [] {
    while (statusSink->hasPendingDatagrams()) (void)statusSink->receiveDatagram();
  });
  service = new OscService(OscServiceSettings{.clock = halvex::systemClock(), .debounceUs = 0});
  service->getStatusCounts = [] { return OscStatusCounts{1, 2, 3}; };
  service->resolveGroupId = [](const QString& address) -> std::optional<QString> {
    if (address == QStringLiteral("stage")) return QStringLiteral("g1");
    return std::nullopt;
  };
  service->resolveCustomCommand = [](const QString& slug) -> std::optional<QString> {
    if (slug == QStringLiteral("warm-up")) return QStringLiteral("PON");
    return std::nullopt;
  };
  service->onCommand = [](QString command, std::optional<QString>, bool) -> QCoro::Task<std::optional<QString>> {
    ++commandsRun;
    if (command.isEmpty()) std::abort();
    co_return std::nullopt;
  };
  // The server takes ports 1 to 65535 only: borrow a free one from the system first.
  quint16 port = 0;
  {
    QUdpSocket probe;
    if (!probe.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0)) std::abort();
    port = probe.localPort();
  }
  if (!service->start(QStringLiteral("127.0.0.1"), port, QStringLiteral("127.0.0.1"), statusSink->localPort()))
    std::abort();
  sender = new QUdpSocket;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray datagram = fuzz::bytesOf(data, size);
  const OscDecodeResult decoded = decodeOscMessage(datagram);
  if (decoded.message) {
    if (!decoded.message->address.startsWith('/')) std::abort();
    const QString path = QString::fromUtf8(decoded.message->address);
    if (const OscPathEntry* entry = findOscPath(path.mid(1)); entry && entry->command.wireText().isEmpty()) std::abort();
  } else if (decoded.error.isEmpty()) {
    std::abort();
  }

  // The largest datagram UDP carries over IPv4 loopback.
  if (datagram.size() > 65507) return 0;
  const quint64 before = service->datagramsReceived();
  if (sender->writeDatagram(datagram, QHostAddress(QStringLiteral("127.0.0.1")), service->localPort()) !=
      datagram.size())
    std::abort();
  if (!fuzz::spinUntil([&] { return service->datagramsReceived() > before; }, 5000)) std::abort();
  if (!service->isRunning()) std::abort();
  return 0;
}
