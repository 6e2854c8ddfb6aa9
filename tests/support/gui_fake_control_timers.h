#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "ui/controls/control_timer.h"

namespace halvex::test {

// Control timers on a virtual clock: nothing fires until the test advances it.
//
//   FakeControlTimers timers;
//   stepper.setTimerFactory(timers.factory());
//   ... press ...
//   timers.advance(1000);   // fires every timer due within that second, in time order
class FakeControlTimers {
  struct Entry {
    bool alive = true;
    bool active = false;
    bool repeating = false;
    int interval = 0;
    long long due = 0;
    long long order = 0;  // start order breaks ties of equal due times
    ControlTimer* timer = nullptr;
  };

  struct Shared {
    long long now = 0;
    long long starts = 0;
    std::vector<std::shared_ptr<Entry>> entries;
  };

  class Timer : public ControlTimer {
   public:
    Timer(std::shared_ptr<Shared> shared) : _shared(std::move(shared)), _entry(std::make_shared<Entry>()) {
      _entry->timer = this;
      _shared->entries.push_back(_entry);
    }
    ~Timer() override { _entry->alive = false; }
    void start(int ms, bool repeating) override {
      _entry->active = true;
      _entry->repeating = repeating;
      _entry->interval = std::max(0, ms);
      _entry->due = _shared->now + _entry->interval;
      _entry->order = ++_shared->starts;
    }
    void stop() override { _entry->active = false; }
    bool isActive() const override { return _entry->active; }

   private:
    std::shared_ptr<Shared> _shared;
    std::shared_ptr<Entry> _entry;
  };

 public:
  ControlTimerFactory factory() {
    return [shared = _shared] { return std::make_unique<Timer>(shared); };
  }

  long long now() const { return _shared->now; }
  int activeCount() const {
    int n = 0;
    for (const auto& e : _shared->entries) n += e->alive && e->active;
    return n;
  }

  // Moves the clock forward by `ms`, firing every timer as it comes due.
  void advance(long long ms) {
    const long long target = _shared->now + ms;
    for (;;) {
      std::shared_ptr<Entry> next;
      for (const auto& e : _shared->entries) {
        if (!e->alive || !e->active || e->due > target) continue;
        if (!next || e->due < next->due || (e->due == next->due && e->order < next->order)) next = e;
      }
      if (!next) break;
      _shared->now = next->due;
      if (next->repeating) {
        next->due += std::max(1, next->interval);
      } else {
        next->active = false;
      }
      // A slot may destroy its own timer.
      Q_EMIT next->timer->timeout();
      std::erase_if(_shared->entries, [](const auto& e) { return !e->alive; });
    }
    _shared->now = target;
  }

 private:
  std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
};

}  // namespace halvex::test
