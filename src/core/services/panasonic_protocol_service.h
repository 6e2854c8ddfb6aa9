#pragma once

#include "core/commands/projector_status.h"

#include <QMap>
#include <QString>

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTask>

#include <optional>
#include <stop_token>

namespace halvex {

// Time-outs of one exchange; tests make them short.
struct ProtocolTimeouts {
  int connectMs = 4000;
  int greetingMs = 5000;
  int replyMs = 5000;
  int checkConnectionMs = 1500;
};

// The result of one exchange: the normalised reply (or "Timeout" / "Error: Invalid Handshake")
// and whether the greeting announced protected mode.
struct ExchangeResult {
  QString reply;
  bool protectedMode = false;
  bool operator==(const ExchangeResult&) const = default;
};

enum class ProbeResult { online, unprotected, unauthorized, offline };

// Raw replies of the monitoring queries by key ("modelName", "serialNumber", ...).
using ProjectorTelemetry = QMap<QString, QString>;

// A projector found by discovery: its address, the model name it answered (the address when
// the credentials were refused) and what the probe found (never offline).
struct FoundProjector {
  QString ip;
  QString name;
  ProbeResult status = ProbeResult::online;
  bool operator==(const FoundProjector&) const = default;
};

// Client of the projectors' network command protocol. Stateless: every call opens its own
// connection, runs one exchange and closes it; any number may run at once.
class PanasonicProtocolService {
 public:
  explicit PanasonicProtocolService(ProtocolTimeouts timeouts = {}) : _timeouts(timeouts) {}

  // A stop request ends the exchange at once with "Timeout".
  QCoro::Task<ExchangeResult> sendSingleCommandEx(QString ip, int port, QString login, QString password,
                                                   QString command, std::stop_token stop = {}) const;
  QCoro::Task<QString> _sendSingleCommand(QString ip, int port, QString login, QString password,
                                          QString command) const;
  // The reply, or none when the exchange failed, the reply begins "ER" or the handshake failed.
  QCoro::Task<std::optional<QString>> sendRawCommand(QString ip, int port, QString login, QString password,
                                                     QString command) const;
  QCoro::Task<bool> sendCommand(QString ip, int port, QString login, QString password, QString command) const;
  // A bare TCP connect within checkConnectionMs; nothing is sent.
  QCoro::Task<bool> checkConnection(QString ip, int port) const;

  QCoro::Task<ProbeResult> probeProjector(QString ip, int port, QString login, QString password) const;
  // The 11 monitoring replies, or none when the first query ("QID") failed or none of the
  // ten after it gave a value.
  QCoro::Task<std::optional<ProjectorTelemetry>> pollProjectorTelemetry(QString ip, int port, QString login,
                                                                         QString password) const;

  // Discovery (panasonic_discovery.cpp): a "QID" exchange with prefix.1 to prefix.254, 50 at a
  // time; each batch's finds are emitted in address order once the batch has finished.
  // Destroying the generator at any moment ends the scan: exchanges in flight are aborted and
  // nothing is emitted afterwards.
  QCoro::AsyncGenerator<FoundProjector> scanNetwork(QString prefix, int port, QString login,
                                                    QString password) const;
  QCoro::Task<std::optional<FoundProjector>> pingProjector(QString ip, int port, QString login, QString password,
                                                            std::stop_token stop = {}) const;

  const ProtocolTimeouts& timeouts() const { return _timeouts; }

 private:
  ProtocolTimeouts _timeouts;
};

// Probe classification of one exchange result.
ProbeResult classifyProbe(const ExchangeResult& result);

// The discovery entry for one exchange result, or none when it is not a projector's answer.
std::optional<FoundProjector> discoveryEntry(const QString& ip, const ExchangeResult& result);

// The monitoring queries' failure rule for one reply: the exchange failed, the projector
// answered with an error ("ER..." or any "Error" text), or it answered nothing. Such a reply is
// never shown as a value.
bool isFailedReply(const QString& reply);
// The error report answers "ERRS2=" and its codes: that prefix is no projector error.
bool isFailedErrorReport(const QString& reply);

// The state a "QPW" / "QSH" reply reports; none when the query failed ("Timeout", "ER...",
// "Error: ...", an empty reply), which says nothing about the state.
std::optional<PowerStatus> powerFromReply(const QString& reply);
std::optional<ShutterStatus> shutterFromReply(const QString& reply);

}  // namespace halvex
