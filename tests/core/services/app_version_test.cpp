#include "core/services/app_version_service.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(AppVersionTest, EmbeddedProductVersion) {
  EXPECT_EQ(AppVersionService::readVersion(), std::optional<QString>(QStringLiteral("1.0.2")));
  EXPECT_EQ(AppVersionService::currentVersion(), QStringLiteral("1.0.2"));
  EXPECT_EQ(AppVersionService::currentVersion(), QStringLiteral("1.0.2"));
}

TEST(AppVersionTest, ReadsOnceAndCachesTheFallbackToo) {
  struct Case {
    std::optional<QString> read;
    const char* want;
  } cases[] = {
      {QStringLiteral("1.0.2"), "1.0.2"},
      {std::nullopt, "0.0.0"},
  };
  for (const auto& c : cases) {
    // Starts empty for each case, since a filled cache would keep the reader from being called.
    std::optional<QString> cache;
    int reads = 0;
    auto reader = [&] {
      ++reads;
      return c.read;
    };
    EXPECT_EQ(AppVersionService::cachedVersion(cache, reader), QString::fromLatin1(c.want));
    EXPECT_EQ(AppVersionService::cachedVersion(cache, reader), QString::fromLatin1(c.want));
    // Two lookups, one read, in the failing case as well.
    EXPECT_EQ(reads, 1);
  }
}

}  // namespace
}  // namespace halvex
