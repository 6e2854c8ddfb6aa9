#pragma once

#include <QString>

namespace halvex {

enum class SingleInstanceResult { firstInstance, alreadyRunning, error };

// Lets one instance of the application run per machine, across sessions and users. The lock
// is held from acquire until the process ends; the kernel releases it however the process dies.
class SingleInstanceService {
 public:
  static constexpr const char* mutexName = "Global\\Halvex.SingleInstance.Mutex";

  // The lock name: mutexName, or HALVEX_SINGLE_INSTANCE_NAME when set (so that tests that start
  // the real program do not collide with a running Halvex).
  static QString lockName();

  // Called once, by the application's start.
  static SingleInstanceResult acquire() { return acquire(lockName()); }
  static SingleInstanceResult acquire(const QString& name);
};

}  // namespace halvex
