#pragma once

#include <functional>
#include <map>
#include <vector>

#include "core/services/completion.h"
#include "core/services/computer_probe_types.h"

namespace halvex::test {

// Answers computer probes from a table by address (default offline), on the UI thread. With
// `hold` set, probes wait until release(); dispose fails the waiting ones as the worker does.
class FakeComputerProber : public computer_probe::ComputerProber {
 public:
  using Status = computer_probe::ProbeConnectionStatus;
  struct Answer {
    Status status = Status::offline;
    qint64 latencyMs = 0;
  };

  std::map<QString, Answer> answers;
  // Called for every request before it is answered (tests move the clock or change answers).
  std::function<void(const computer_probe::ProbeRequest&)> onProbe;
  bool hold = false;
  QString failWith;  // when set, every probe fails with it
  std::vector<computer_probe::ProbeRequest> requests;
  int starts = 0;
  bool disposed = false;

  QCoro::Task<QString> start() override {
    ++starts;
    co_return QString();
  }

  QCoro::Task<computer_probe::ProbeReply> probe(computer_probe::ProbeRequest request) override {
    requests.push_back(request);
    if (onProbe) onProbe(request);
    computer_probe::ProbeReply reply;
    if (disposed) {
      reply.error = QStringLiteral("Isolate disposed");
    } else if (!failWith.isEmpty()) {
      reply.error = failWith;
    } else {
      const auto it = answers.find(request.ipAddress);
      const Answer a = it == answers.end() ? Answer{} : it->second;
      reply.result = computer_probe::ProbeResult{request.id, a.status, a.latencyMs};
    }
    if (!hold || disposed) co_return reply;
    const Completion<computer_probe::ProbeReply> done;
    _held.emplace_back(done, reply);
    // Nothing of this object after the wait: the holder may have deleted it.
    co_return co_await done.wait();
  }

  void dispose() override {
    disposed = true;
    auto held = std::move(_held);
    _held.clear();
    for (auto& [done, reply] : held) done.complete({std::nullopt, QStringLiteral("Isolate disposed")});
  }

  std::size_t heldCount() const { return _held.size(); }
  void release() {
    auto held = std::move(_held);
    _held.clear();
    for (auto& [done, reply] : held) done.complete(reply);
  }

 private:
  std::vector<std::pair<Completion<computer_probe::ProbeReply>, computer_probe::ProbeReply>> _held;
};

}  // namespace halvex::test
