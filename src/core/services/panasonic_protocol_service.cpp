#include "core/services/panasonic_protocol_service.h"

namespace halvex {

// Placeholder until the protocol exchange lands: every exchange fails.
QCoro::Task<ExchangeResult> PanasonicProtocolService::_sendSingleCommandEx(QString, int, QString, QString,
                                                                           QString) const {
  co_return ExchangeResult{QStringLiteral("Timeout"), false};
}

QCoro::Task<QString> PanasonicProtocolService::_sendSingleCommand(QString ip, int port, QString login, QString password,
                                                                  QString command) const {
  auto r = co_await _sendSingleCommandEx(ip, port, login, password, command);
  co_return r.reply;
}

QCoro::Task<std::optional<QString>> PanasonicProtocolService::sendRawCommand(QString ip, int port, QString login,
                                                                             QString password, QString command) const {
  const QString r = co_await _sendSingleCommand(ip, port, login, password, command);
  if (r == QStringLiteral("Timeout") || r.startsWith(QStringLiteral("ER")) ||
      r == QStringLiteral("Error: Invalid Handshake"))
    co_return std::nullopt;
  co_return r;
}

QCoro::Task<bool> PanasonicProtocolService::sendCommand(QString ip, int port, QString login, QString password,
                                                        QString command) const {
  auto r = co_await sendRawCommand(ip, port, login, password, command);
  co_return r.has_value();
}

QCoro::Task<bool> PanasonicProtocolService::checkConnection(QString, int) const { co_return false; }

QCoro::Task<ProbeResult> PanasonicProtocolService::probeProjector(QString ip, int port, QString login,
                                                                  QString password) const {
  co_return classifyProbe(co_await _sendSingleCommandEx(ip, port, login, password, QStringLiteral("QID")));
}

QCoro::Task<std::optional<ProjectorTelemetry>> PanasonicProtocolService::pollProjectorTelemetry(QString, int, QString,
                                                                                                QString) const {
  co_return std::nullopt;
}

ProbeResult classifyProbe(const ExchangeResult&) { return ProbeResult::offline; }

ProjectorNodeChanges telemetryChanges(ProbeResult, const ProjectorTelemetry&) { return {}; }

}  // namespace halvex
