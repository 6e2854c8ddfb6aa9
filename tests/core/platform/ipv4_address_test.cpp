/*
 * Checks the conversion between dotted IPv4 text and a 32-bit number, in both directions. The
 * validity check is held to the same table as the parser, so the two cannot drift apart.
 */
#include "core/platform/ipv4_address.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(Ipv4Address, AcceptsOnlyStrictDottedForm) {
  struct Case {
    const char* text;
    std::optional<quint32> value;
  };
  const Case cases[] = {
      {"127.0.0.1", 0x7F000001u},
      {"0.0.0.0", 0u},
      {"255.255.255.255", 0xFFFFFFFFu},
      {"192.168.1.10", 0xC0A8010Au},
      // A leading zero is octal to inet_aton: "010" would be host 8.
      {"127.0.0.010", std::nullopt},
      {"01.2.3.4", std::nullopt},
      {"256.1.1.1", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1.2.3.4.5", std::nullopt},
      {"1.2..4", std::nullopt},
      {"1.2.3.", std::nullopt},
      {" 1.2.3.4", std::nullopt},
      {"1.2.3.4 ", std::nullopt},
      {"+1.2.3.4", std::nullopt},
      {"-f", std::nullopt},
      {"1.2.3.-4", std::nullopt},
      {"1.2.3.4\n", std::nullopt},
      {"1234.1.1.1", std::nullopt},
      {"a.b.c.d", std::nullopt},
      {"١.٢.٣.٤", std::nullopt},  // non-ASCII digits
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseIpv4(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(isValidIpv4(QString::fromUtf8(c.text)), c.value.has_value()) << c.text;
  }
}

TEST(Ipv4Address, FormatsBackToDottedText) {
  EXPECT_EQ(formatIpv4(0xC0A8010Au), "192.168.1.10");
  // Parses and formats again; the zero in the second part must survive.
  EXPECT_EQ(formatIpv4(*parseIpv4("10.0.1.2")), "10.0.1.2");
}

}  // namespace
}  // namespace halvex
