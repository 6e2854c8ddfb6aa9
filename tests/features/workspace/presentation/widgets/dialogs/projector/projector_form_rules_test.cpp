/*
 * Exercises the rules behind adding, discovering and editing projectors through plain function
 * calls, without creating a widget. Address and port texts go in; field errors, notices and
 * ready-made entries come out as values and are compared with the expected ones. The small
 * builders single, range and hit fill in the remaining fields, so a case states only what matters
 * to it. Manual add removes duplicates before it applies the limit of 500 projectors, and
 * discovery is held to the same limit.
 */
#include "features/workspace/presentation/widgets/dialogs/projector/projector_form_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace halvex {
namespace {

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

const QString kRequired = "IP 地址是必需的";
const QString kInvalid = "IP 地址格式无效";

TEST(ProjectorFormRules, AddressFieldsTakeOnlyStrictDottedIpv4) {
  struct Case {
    QString text;
    std::optional<QString> error;
  };
  const std::vector<Case> cases = {
      {"", kRequired},
      {"192.168.1.10", std::nullopt},
      {"0.0.0.0", std::nullopt},
      {"255.255.255.255", std::nullopt},
      {"192.168.1.256", kInvalid},
      {"192.168.1", kInvalid},
      {"192.168.1.1.1", kInvalid},
      {"192.168.1.010", kInvalid},  // leading zeros could be read as octal elsewhere
      {"192.168.001.1", kInvalid},
      {" 192.168.1.1", kInvalid},
      {"192.168.1.1 ", kInvalid},
      {"192.168.1.-1", kInvalid},
      {"192.168.1.+1", kInvalid},
      {"1.2.3.4\n", kInvalid},
      {"a.b.c.d", kInvalid},
      {"１.２.３.４", kInvalid},  // full-width digits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(validateIp(c.text), c.error);
  }
}

// An empty port has its own message, and 99999999999 does not fit a 32-bit int, so a failed
// conversion must count as out of range too. Unlike an address part, a port may have a leading
// zero: 01024 is accepted.
TEST(ProjectorFormRules, PortRule) {
  EXPECT_EQ(validatePort(""), QString("端口是必需的"));
  for (const QString& bad : {QString("0"), QString("65536"), QString("99999999999")})
    EXPECT_EQ(validatePort(bad), QString("无效端口 (1-65535)")) << bad.toStdString();
  for (const QString& good : {QString("1"), QString("1024"), QString("65535"), QString("01024")})
    EXPECT_EQ(validatePort(good), std::nullopt) << good.toStdString();
  EXPECT_EQ(digitsOnly("1a0-2 4"), "1024");
  EXPECT_EQ(portOrDefault(""), 1024);
  EXPECT_EQ(portOrDefault("0"), 1024);
  EXPECT_EQ(portOrDefault("70000"), 1024);
  EXPECT_EQ(portOrDefault("10000"), 10000);
}

// The outer spaces in login and password make any trimming visible in the entry.
ManualAddInput single(const QString& ip, const QString& port = "1024") {
  ManualAddInput in;
  in.ip = ip;
  in.port = port;
  in.login = " admin ";
  in.password = "pass word ";
  return in;
}

// The ip field stays empty here, which does not matter because range mode reads startIp and endIp
// instead.
ManualAddInput range(const QString& start, const QString& end) {
  ManualAddInput in;
  in.rangeMode = true;
  in.startIp = start;
  in.endIp = end;
  in.port = "10000";
  in.login = "admin";
  in.password = "panasonic";
  return in;
}

QStringList ips(const QList<QVariantMap>& entries) {
  QStringList out;
  for (const auto& e : entries) out << e.value("ip").toString();
  return out;
}

TEST(ManualAdd, SingleAddressGivesOneOfflineEntryWithTheTextsAsTyped) {
  const auto out = manualAddOutcome(single("192.168.1.10", "2048"), {"192.168.1.11"});
  EXPECT_FALSE(out.errors.any());
  EXPECT_TRUE(out.notices.isEmpty());
  ASSERT_EQ(out.entries.size(), 1);
  const QVariantMap& e = out.entries.front();
  // QVariantMap sorts its keys, hence the alphabetical list. Comparing the whole key list also
  // shows that no further field slips in.
  EXPECT_EQ(e.keys(), (QStringList{"ip", "login", "password", "port", "status"}));  // no "name"
  EXPECT_EQ(e.value("ip").toString(), "192.168.1.10");
  // The stored type is checked first, as toInt() would turn the string "2048" into the same
  // number.
  EXPECT_EQ(e.value("port").typeId(), QMetaType::Int);
  EXPECT_EQ(e.value("port").toInt(), 2048);
  EXPECT_EQ(e.value("login").toString(), " admin ");
  EXPECT_EQ(e.value("password").toString(), "pass word ");
  EXPECT_EQ(e.value("status").toString(), "offline");
}

TEST(ManualAdd, RejectedSubmitsBuildNothing) {
  struct Case {
    const char* what;
    ManualAddInput input;
    QStringList existing;
    ManualFieldErrors errors;
    QStringList notices;
  };
  // Wrong field texts land in errors and problems with well-formed addresses land in notices; no
  // case here yields both. Designated initialisers leave the other errors unset, and those are
  // compared as well, so a message at the wrong field fails. The second case has two errors at
  // once, so checking must not stop at the first.
  const std::vector<Case> cases = {
      {"empty address", single(""), {}, {.ip = kRequired}, {}},
      {"bad address and port", single("10.0.0", ""), {}, {.ip = kInvalid, .port = "端口是必需的"}, {}},
      {"port 0", single("10.0.0.1", "0"), {}, {.port = "无效端口 (1-65535)"}, {}},
      {"port 65536", single("10.0.0.1", "65536"), {}, {.port = "无效端口 (1-65535)"}, {}},
      {"already there", single("10.0.0.1"), {"10.0.0.1"}, {}, {"此 IP 地址已在项目中存在"}},
      {"range fields", range("", "10.0.0.x"), {}, {.startIp = kRequired, .endIp = kInvalid}, {}},
      {"across /24", range("10.0.0.1", "10.0.1.1"), {}, {}, {"起始和结束 IP 必须在同一子网（前3段相同）"}},
      {"start after end", range("192.168.1.20", "192.168.1.10"), {}, {}, {"起始 IP 必须小于或等于结束 IP"}},
      {"all duplicates",
       range("192.168.1.1", "192.168.1.2"),
       {"192.168.1.1", "192.168.1.2"},
       {},
       {"已跳过 2 个重复 IP"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto out = manualAddOutcome(c.input, c.existing);
    EXPECT_EQ(out.errors.ip, c.errors.ip);
    EXPECT_EQ(out.errors.startIp, c.errors.startIp);
    EXPECT_EQ(out.errors.endIp, c.errors.endIp);
    EXPECT_EQ(out.errors.port, c.errors.port);
    QStringList notices;
    for (const auto& n : out.notices) notices << n.text;
    EXPECT_EQ(notices, c.notices);
    EXPECT_TRUE(out.entries.isEmpty());
  }
}

// rangeMode decides which address fields count. Text left behind in the others must neither block
// the submit nor add an entry: first a bad ip is ignored, then, with the mode switched off, a bad
// startIp.
TEST(ManualAdd, OnlyTheShownFieldsAreChecked) {
  ManualAddInput in = range("10.0.0.1", "10.0.0.2");
  in.ip = "not an address";
  EXPECT_EQ(manualAddOutcome(in, {}).entries.size(), 2);
  in.rangeMode = false;
  in.ip = "10.0.0.9";
  in.startIp = "junk";
  EXPECT_EQ(manualAddOutcome(in, {}).entries.size(), 1);
}

TEST(ManualAdd, RangeSkipsDuplicatesAndCountsThem) {
  const auto out = manualAddOutcome(range("192.168.1.10", "192.168.1.12"), {"192.168.1.11"});
  EXPECT_EQ(ips(out.entries), (QStringList{"192.168.1.10", "192.168.1.12"}));
  ASSERT_EQ(out.notices.size(), 1);
  EXPECT_EQ(out.notices.front().text, "已跳过 1 个重复 IP");
  for (const auto& e : out.entries) {
    EXPECT_EQ(e.value("port").toInt(), 10000);
    EXPECT_EQ(e.value("login").toString(), "admin");
    EXPECT_EQ(e.value("password").toString(), "panasonic");
    EXPECT_EQ(e.value("status").toString(), "offline");
  }
}

// A range counts both ends: .0 to .255 gives 255 - 0 + 1 = 256 entries, with the first and last
// address kept. Equal ends are a valid range of one.
TEST(ManualAdd, WholeSubnetIncludesBothEnds) {
  const auto out = manualAddOutcome(range("192.168.1.0", "192.168.1.255"), {});
  ASSERT_EQ(out.entries.size(), 256);
  EXPECT_EQ(out.entries.front().value("ip").toString(), "192.168.1.0");
  EXPECT_EQ(out.entries.back().value("ip").toString(), "192.168.1.255");
  EXPECT_TRUE(out.notices.isEmpty());
  EXPECT_EQ(ips(manualAddOutcome(range("10.0.0.7", "10.0.0.7"), {}).entries), QStringList{"10.0.0.7"});
}

TEST(DiscoveryRules, InterfacesWithoutLoopbackLinkLocalOrLooseAddresses) {
  const std::vector<NetworkInterfaceInfo> listed = {
      {"lo", "127.0.0.1", 8, false},      {"eth0", "192.168.1.20", 24, false}, {"eth0", "169.254.3.4", 16, false},
      {"wlan0", "169.254.9.9", 16, true}, {"eth0", "10.1.2.3", 8, false},      {"eth1", "010.1.2.3", 8, false},
      {"eth2", "172.16.0.5", 16, false},  {"eth0", "192.168.1.20", 24, false},
  };
  const auto out = discoveryInterfaces(listed);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], (DiscoveryInterface{"eth0", {"192.168.1.20", "10.1.2.3"}}));
  EXPECT_EQ(out[1], (DiscoveryInterface{"eth2", {"172.16.0.5"}}));
  EXPECT_EQ(discoveryInterfaceLabel(out[0]), "eth0  192.168.1.20");
  EXPECT_EQ(scanPrefix("192.168.1.20"), QString("192.168.1"));
  EXPECT_EQ(scanPrefix("192.168.1"), std::nullopt);
}

FoundProjector hit(const QString& ip, const QString& name, const QString& status) {
  return {{"ip", ip}, {"name", name}, {"status", status}};
}

TEST(DiscoveryRules, AddSelectedTakesTheFieldsOfNowAndTheStatusFound) {
  const QList<FoundProjector> results = {
      hit("10.0.0.5", "PT-RZ120", "online"), hit("10.0.0.6", "10.0.0.6", "auth_error"),
      hit("10.0.0.7", "PT-VMZ60", "unprotected"), hit("10.0.0.8", "PT-MZ880", "online")};
  const auto out = discoveryAddOutcome(results, {"10.0.0.8", "10.0.0.6", "10.0.0.7", "10.0.0.9"}, {"10.0.0.9"}, 1024,
                                       "newuser", "newpass");
  ASSERT_EQ(out.entries.size(), 3);
  EXPECT_EQ(ips(out.entries), (QStringList{"10.0.0.6", "10.0.0.7", "10.0.0.8"}));  // result order
  EXPECT_EQ(out.skipped, 1);
  const QVariantMap& e = out.entries[0];
  EXPECT_EQ(e.keys(), (QStringList{"ip", "login", "name", "password", "port", "status"}));
  EXPECT_EQ(e.value("name").toString(), "10.0.0.6");
  EXPECT_EQ(e.value("status").toString(), "auth_error");
  EXPECT_EQ(e.value("login").toString(), "newuser");
  EXPECT_EQ(e.value("password").toString(), "newpass");
  EXPECT_EQ(e.value("port").toInt(), 1024);
  EXPECT_EQ(out.entries[1].value("status").toString(), "unprotected");
  EXPECT_EQ(out.entries[2].value("status").toString(), "online");
  EXPECT_TRUE(discoveryAddOutcome(results, {}, {}, 1024, "", "").entries.isEmpty());
}

// The addresses of a workspace that already holds `count` projectors (none in 192.168.1.0/24).
QStringList holding(int count) {
  QStringList out;
  for (int i = 0; i < count; ++i) out << QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 1);
  return out;
}

// A workspace holds 500 projectors: both tabs hand over only what fits and say how many were
// left out.
TEST(ProjectorLimit, EntriesBeyondFiveHundredAreLeftOutWithANotice) {
  const QString limit = "项目最多容纳 500 台投影机，%1 个未添加";
  // With 400 projectors held, 100 places are free: 254 addresses leave 154 out, and exactly 100
  // bring no notice. In the duplicate case .2 is skipped first, .1 takes the single free place and
  // .3 is left out, so the duplicate does not use up a place.
  struct Case {
    const char* what;
    ManualAddInput input;
    int existing;
    int handedOver;
    QStringList notices;
  } cases[] = {
      {"range beyond the limit", range("192.168.1.1", "192.168.1.254"), 400, 100, {limit.arg(154)}},
      {"range that just fits", range("192.168.1.1", "192.168.1.100"), 400, 100, {}},
      {"duplicates first, then the limit", range("192.168.1.1", "192.168.1.3"), 499, 1,
       {"已跳过 1 个重复 IP", limit.arg(1)}},
      {"single address into a full workspace", single("192.168.1.1", "1024"), 500, 0, {limit.arg(1)}},
  };
  for (const auto& c : cases) {
    QStringList existing = holding(c.existing);
    // Replacing the last address instead of appending one keeps the count at 499.
    if (QString(c.what).startsWith("duplicates")) existing.last() = "192.168.1.2";
    const auto out = manualAddOutcome(c.input, existing);
    EXPECT_EQ(out.entries.size(), c.handedOver) << c.what;
    QStringList texts;
    for (const auto& n : out.notices) texts << n.text;
    EXPECT_EQ(texts, c.notices) << c.what;
  }

  QList<FoundProjector> found;
  QSet<QString> selected;
  for (int i = 1; i <= 5; ++i) {
    found << hit(QStringLiteral("192.168.1.%1").arg(i), "PT-RZ120", "online");
    selected << QStringLiteral("192.168.1.%1").arg(i);
  }
  // 497 held leaves three places, which go to the first three results; the other two count as left
  // out, not as skipped.
  const auto discovered = discoveryAddOutcome(found, selected, holding(497), 1024, "", "");
  EXPECT_EQ(ips(discovered.entries), (QStringList{"192.168.1.1", "192.168.1.2", "192.168.1.3"}));
  EXPECT_EQ(discovered.leftOut, 2);
  EXPECT_EQ(discovered.skipped, 0);
  EXPECT_EQ(projectorLimitNotice(2), limit.arg(2));
}

// Notation is held to the same rule as in the add form, and a well-formed address must also differ
// from those of the other projectors.
TEST(EditRules, AddressRuleAndOtherProjectors) {
  const QSet<QString> others = {"10.0.0.1", "10.0.0.2"};
  EXPECT_EQ(validateEditIp("", others), kRequired);
  EXPECT_EQ(validateEditIp("10.0.0.5 ", others), kInvalid);
  EXPECT_EQ(validateEditIp("010.0.0.1", others), kInvalid);
  EXPECT_EQ(validateEditIp("10.0.0.2", others), QString("此 IP 地址已被使用"));
  EXPECT_EQ(validateEditIp("10.0.0.3", others), std::nullopt);
}

}  // namespace
}  // namespace halvex
