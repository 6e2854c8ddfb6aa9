#pragma once

namespace halvex {

// The states a projector reports and the workspace's record shows.
enum class PowerStatus { on, standby };
enum class ShutterStatus { closed, open };
enum class ConnectionStatus { connected, offline, unauthorized, unprotected };

}  // namespace halvex
