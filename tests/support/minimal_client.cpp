/*
 * Performs one blocking request and reply over TCP and reports any failure as an empty optional.
 * The address is parsed and the socket connected, the greeting line picks the login prefix, then
 * prefix and command go out as one CR-terminated line. Both reads share one buffer, so bytes that
 * arrive behind the greeting are kept for the reply.
 */
#include "support/minimal_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <cctype>

namespace halvex::test {

namespace {

// Closes the descriptor on each early return of the exchange; copying is deleted so that it is
// closed only once.
class Fd {
 public:
  explicit Fd(int fd) : _fd(fd) {}
  ~Fd() {
    if (_fd >= 0) ::close(_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return _fd; }

 private:
  int _fd;
};

// Reads up to the next CR; what follows it stays in buffer.
std::optional<std::string> readLine(int fd, std::string& buffer) {
  for (;;) {
    const auto end = buffer.find('\r');
    if (end != std::string::npos) {
      std::string line = buffer.substr(0, end);
      buffer.erase(0, end + 1);
      return line;
    }
    // Checked only while no CR is buffered, so the buffer stops growing at 4096 + 512 = 4608 bytes
    // at most.
    if (buffer.size() > 4096) return std::nullopt;
    char chunk[512];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    // Zero means the peer closed, negative an error or an expired receive timeout; a partial line
    // is dropped in both cases.
    if (n <= 0) return std::nullopt;
    buffer.append(chunk, static_cast<size_t>(n));
  }
}

bool isHex(const std::string& s) {
  for (const char c : s) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n\v\f");
  return s.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::string> minimalExchange(const std::string& ip, int port, const std::string& login,
                                           const std::string& password, const std::string& command, int timeoutMs) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1) return std::nullopt;

  const Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return std::nullopt;
  // 1500 ms becomes 1 s and 500000 µs. The limit applies to each socket call, not to the whole
  // exchange.
  const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  ::setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return std::nullopt;

  std::string buffer;
  const auto greeting = readLine(fd.get(), buffer);
  if (!greeting || greeting->rfind("NTCONTROL", 0) != 0) return std::nullopt;

  std::string prefix = "00";
  const std::string marker = "NTCONTROL 1 ";
  // The marker has 12 characters, so a greeting needs at least 20 to hold the 8 hex digits;
  // otherwise the prefix stays "00".
  if (greeting->find(" 1 ") != std::string::npos && greeting->rfind(marker, 0) == 0 &&
      greeting->size() >= marker.size() + 8 && isHex(greeting->substr(marker.size(), 8))) {
    const std::string secret = login + ':' + password + ':' + greeting->substr(marker.size(), 8);
    prefix =
        QCryptographicHash::hash(QByteArray::fromStdString(secret), QCryptographicHash::Md5).toHex().toStdString() +
        "00";
  }
  const std::string line = prefix + command + '\r';
  if (::send(fd.get(), line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
    return std::nullopt;

  const auto reply = readLine(fd.get(), buffer);
  if (!reply) return std::nullopt;
  std::string result = trimmed(*reply);
  // "00OK" becomes "OK", while a bare "00" is kept.
  if (result.size() > 2 && result.rfind("00", 0) == 0) result.erase(0, 2);
  return result;
}

}  // namespace halvex::test
