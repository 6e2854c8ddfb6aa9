#pragma once

#include <optional>
#include <string>

namespace halvex::test {

// One projector exchange done the plainest way: a blocking POSIX socket, no event loop, no
// coroutines. Greeting, login prefix (MD5 digest in protected mode, "00" otherwise), command,
// reply line; the reply is trimmed and loses a leading "00" like the real client's. None on
// any failure, a foreign greeting included. Benchmarks use it as the baseline cost of an
// exchange; it is not a second implementation to test against.
std::optional<std::string> minimalExchange(const std::string& ip, int port, const std::string& login,
                                           const std::string& password, const std::string& command,
                                           int timeoutMs = 5000);

}  // namespace halvex::test
