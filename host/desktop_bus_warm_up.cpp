/*
 * Connects to the bus on a worker thread that destruction joins.
 */
#include "desktop_bus_warm_up.h"

#include "host_platform.h"

DesktopBusWarmUp::DesktopBusWarmUp() : _thread([] { host_platform::connectDesktopBus(); }) {}

DesktopBusWarmUp::~DesktopBusWarmUp() {
  if (_thread.joinable()) _thread.join();
}
