#include "font_warm_up.h"

#include "host_platform.h"

#include <QFontDatabase>
#include <QStringList>

FontWarmUp::FontWarmUp() : _configuration([] { host_platform::loadFontConfiguration(); }) {}

FontWarmUp::~FontWarmUp() { wait(); }

void FontWarmUp::startFontDatabase() {
  if (_database.joinable()) return;
  _database = std::thread([this] {
    // Two readers of the configuration at once would both parse it; the database reads it too.
    if (_configuration.joinable()) _configuration.join();
    (void)QFontDatabase::families();
  });
}

void FontWarmUp::wait() {
  if (_database.joinable()) _database.join();
  if (_configuration.joinable()) _configuration.join();
}
