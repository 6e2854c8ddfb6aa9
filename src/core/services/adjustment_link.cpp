/*
 * Runs protocol commands against one projector as coroutines, either awaited for their replies or
 * started and left to run. The members pass their client and access by value to free coroutines,
 * so each coroutine frame holds its own copies, and the traffic all goes through exchange().
 */
#include "core/services/adjustment_link.h"

namespace halvex {

namespace {

QCoro::Task<std::optional<QString>> exchange(PanasonicProtocolService service, ProjectorAccess access,
                                             QString command) {
  auto reply = co_await service.sendRawCommand(access.ip, access.port, access.login, access.password, command);
  co_return reply;
}

QCoro::Task<std::vector<std::optional<QString>>> exchangeAll(PanasonicProtocolService service, ProjectorAccess access,
                                                             QStringList queries) {
  std::vector<QCoro::Task<std::optional<QString>>> pending;
  pending.reserve(static_cast<std::size_t>(queries.size()));
  // A QCoro task starts running when it is created, so this loop sets off the exchanges before the
  // first is awaited; the awaits below then fix the reply order, whichever finishes first.
  for (const QString& q : queries) pending.push_back(exchange(service, access, q));
  std::vector<std::optional<QString>> replies;
  replies.reserve(pending.size());
  for (auto& task : pending) replies.push_back(co_await task);
  co_return replies;
}

QCoro::Task<> exchangeInOrder(PanasonicProtocolService service, ProjectorAccess access, QStringList commands) {
  for (const QString& c : commands) co_await exchange(service, access, c);
}

}  // namespace

QCoro::Task<std::vector<std::optional<QString>>> AdjustmentLink::queryAll(QStringList queries) const {
  auto replies = co_await exchangeAll(_service, _access, std::move(queries));
  co_return replies;
}

QCoro::Task<std::optional<QString>> AdjustmentLink::query(QString command) const {
  auto reply = co_await exchange(_service, _access, std::move(command));
  co_return reply;
}

// Dropping the returned task does not stop its coroutine, which runs on to its end.
void AdjustmentLink::send(const QString& command) const { exchange(_service, _access, command); }

void AdjustmentLink::sendInOrder(QStringList commands) const {
  exchangeInOrder(_service, _access, std::move(commands));
}

}  // namespace halvex
