#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/services/panasonic_protocol_service.h"
#include "support/async_generator_collect.h"

namespace halvex {
namespace {

FoundProjector entry(const QString& ip, const QString& name, const QString& status) {
  return {{"ip", ip}, {"name", name}, {"status", status}};
}

TEST(DiscoveryEntry, FollowsTheReplyRulesInOrder) {
  struct Case {
    ExchangeResult result;
    std::optional<FoundProjector> expected;
  };
  const QString ip = "127.0.0.10";
  const std::vector<Case> cases = {
      {{"Timeout", false}, std::nullopt},
      {{"", true}, std::nullopt},
      {{"Error: Invalid Handshake", false}, std::nullopt},
      {{"PT-RZ120 Error", true}, std::nullopt},  // any "Error" is no projector
      {{"ERRA", true}, entry(ip, ip, "auth_error")},
      {{"ERRA", false}, entry(ip, ip, "auth_error")},
      {{"ER401", true}, std::nullopt},
      {{"ERRB", false}, std::nullopt},
      {{"PT-RZ120", true}, entry(ip, "PT-RZ120", "online")},
      {{"PT-RZ120", false}, entry(ip, "PT-RZ120", "unprotected")},
      {{"er401", false}, entry(ip, "er401", "unprotected")},  // the prefix test is case-sensitive
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result.reply.toStdString());
    EXPECT_EQ(discoveryEntry(ip, c.result), c.expected);
  }
}

TEST(ScanNetwork, RefusesAMalformedPrefixOrPortWithoutScanning) {
  const PanasonicProtocolService service(ProtocolTimeouts{50, 50, 50, 50});
  for (const auto& [prefix, port] : std::vector<std::pair<QString, int>>{{"127.0.0.1", 1024},
                                                                         {"127.0", 1024},
                                                                         {"127.0.256", 1024},
                                                                         {"127.0.0;x", 1024},
                                                                         {"", 1024},
                                                                         {"127.0.0", 0},
                                                                         {"127.0.0", 70000}}) {
    EXPECT_TRUE(QCoro::waitFor(test::collect(service.scanNetwork(prefix, port, "admin", "pw"))).empty())
        << prefix.toStdString() << " " << port;
  }
}

}  // namespace
}  // namespace halvex
