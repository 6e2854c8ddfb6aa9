#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/platform/clock.h"
#include "core/services/osc_codec.h"

class QUdpSocket;

namespace halvex {

struct OscStatusCounts {
  int offline = 0;
  int online = 0;
  int warning = 0;
  bool operator==(const OscStatusCounts&) const = default;
};

struct OscServiceSettings {
  std::shared_ptr<Clock> clock = systemClock();  // only its monotonic time is used
  qint64 debounceUs = 50'000;                    // per address
  // Commands that datagrams start: at most this many run at once; later ones wait in arrival
  // order, at most maxCommandsWaiting of them, and past that the oldest waiting is dropped.
  // A flood then holds a few sockets, and a command after it waits behind a few only.
  int maxCommandsRunning = 4;
  int maxCommandsWaiting = 8;
};

// The OSC 1.0 endpoint: one UDP socket, the address space and the per-address de-bounce.
// Everything runs on the thread that owns it.
class OscService : public QObject {
  Q_OBJECT
 public:
  // Runs one command; the task's value is an error text when the command could not be run.
  using CommandCallback = std::function<QCoro::Task<std::optional<QString>>(QString ntcontrolCmd,
                                                                            std::optional<QString> groupId, bool all)>;

  explicit OscService(OscServiceSettings settings = {}, QObject* parent = nullptr);
  ~OscService() override;

  // Stops, then binds deviceAddress (any IPv4 address when empty) and receivePort. True when
  // the socket is bound; every failure goes to the debug output and leaves the service stopped.
  bool start(const QString& deviceAddress, int receivePort, const QString& sendAddress, int sendPort);
  void stop();

  bool isRunning() const { return _isRunning; }
  const QString& sendIp() const { return _sendIp; }
  int sendPort() const { return _sendPort; }
  quint16 localPort() const;

  // Each count that differs from the one last sent (all three after a start).
  void sendStatusIfActive();
  void sendStatusForced();

  CommandCallback onCommand;
  std::function<OscStatusCounts()> getStatusCounts;
  std::function<std::optional<QString>(const QString& groupOscAddress)> resolveGroupId;
  std::function<std::optional<QString>(const QString& slug)> resolveCustomCommand;

  // Addresses held by the de-bounce now (stays bounded: old entries are pruned).
  qsizetype debounceEntries() const { return _lastReceived.size(); }
  // Datagrams read from the socket since construction, whatever became of them.
  quint64 datagramsReceived() const { return _datagramsReceived; }
  int commandsRunning() const { return _commandsRunning; }
  qsizetype commandsWaiting() const { return _waiting.size(); }

 private:
  void readPendingDatagrams();
  void _handleDatagram(const QByteArray& datagram);
  void _processMessage(const OscMessage& message);
  void _sendMessage(const QString& address, int value);
  bool acceptAfterDebounce(const QByteArray& address);
  struct PendingCommand {
    QString address;  // as received, for the debug output
    QString command;
    std::optional<QString> groupId;
    bool all = false;
  };
  void runCommand(PendingCommand command);
  void commandFinished();
  void resolveAndRun(const QString& address, const QString& path, const std::optional<QString>& groupId, bool all);
  void sendCounts(bool onlyChanged);

  OscServiceSettings _settings;
  QUdpSocket* _socket = nullptr;
  bool _isRunning = false;
  QString _sendIp = QStringLiteral("127.0.0.1");
  int _sendPort = 9000;
  QHash<QByteArray, qint64> _lastReceived;  // address -> monotonic µs of the last accepted message
  qint64 _lastPruneUs = 0;
  quint64 _datagramsReceived = 0;
  int _commandsRunning = 0;
  QList<PendingCommand> _waiting;  // oldest first
  std::optional<int> _lastOnline;
  std::optional<int> _lastOffline;
  std::optional<int> _lastWarning;
};

}  // namespace halvex
