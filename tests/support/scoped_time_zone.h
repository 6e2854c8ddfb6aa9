#pragma once

#include <QByteArray>
#include <cstdlib>
#include <ctime>

namespace halvex::test {

// Runs the process under another local time zone (Qt reads TZ at each conversion) until the
// guard goes, then restores the one before.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) : _had(std::getenv("TZ") != nullptr), _before(std::getenv("TZ")) {
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (_had)
      ::setenv("TZ", _before.constData(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  bool _had;
  QByteArray _before;
};

}  // namespace halvex::test
