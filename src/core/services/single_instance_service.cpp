/*
 * Reads the environment on every call; a variable set to an empty value counts as unset.
 */
#include "core/services/single_instance_service.h"

namespace halvex {

QString SingleInstanceService::lockName() {
  const QString overridden = qEnvironmentVariable("HALVEX_SINGLE_INSTANCE_NAME");
  return overridden.isEmpty() ? QString::fromLatin1(mutexName) : overridden;
}

}  // namespace halvex
