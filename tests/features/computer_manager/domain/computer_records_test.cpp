/*
 * Checks the computer and group records as values and the JSON form they are saved in. The first
 * tests compare, hash, copy and print records; the later ones write them to JSON, read them back
 * and compare with records built by hand. A read gives either a value or an error text, so both
 * sides are checked. No state passes from one test to another: each builds its own records or JSON
 * text.
 */
#include <gtest/gtest.h>

#include "features/computer_manager/domain/computer_json.h"

namespace halvex {
namespace {

using nlohmann::ordered_json;

// Fields not set here keep the record's defaults, which the text-form test spells out: offline,
// power unknown, latency 0, no last-online time, no group.
ComputerNode pc(QString id = "1", QString ip = "10.0.0.2") {
  return ComputerNode{.id = id, .name = "PC " + id, .ipAddress = ip, .macAddress = "00:11:22:33:44:55"};
}

TEST(ComputerRecords, ValueEqualityAndHash) {
  EXPECT_EQ(pc(), pc());
  EXPECT_EQ(qHash(pc()), qHash(pc()));
  EXPECT_NE(pc(), pc().copyWith({.isSelected = true}));
  EXPECT_NE(pc(), pc().copyWith({.latencyMs = 5}));
  // 08:00 UTC and 09:00 at an offset of 3600 s are one instant. Records that compare equal must
  // also hash alike, or a hashed container could hold both.
  const QDateTime utc(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC);
  const auto a = pc().copyWith({.lastOnlineAt = utc});
  const auto b = pc().copyWith({.lastOnlineAt = utc.toOffsetFromUtc(3600)});
  EXPECT_EQ(a, b) << "the same instant";
  EXPECT_EQ(qHash(a), qHash(b));
  EXPECT_NE(a, pc());

  const ComputerGroup g{"g", "Stage", 0xFF2196F3};
  EXPECT_EQ(g, (ComputerGroup{"g", "Stage", 0xFF2196F3}));
  EXPECT_NE(g, g.copyWith({.color = 1u}));
  // The colour prints as an unsigned decimal: 0xFF2196F3 is 4280391411, which as a signed 32-bit
  // number would come out negative.
  EXPECT_EQ(g.toString(), "ComputerGroup(id: g, name: Stage, color: 4280391411)");
}

TEST(ComputerRecords, CopyWithKeepsUnnamedFieldsAndClearsOptionals) {
  const auto n =
      pc().copyWith({.notes = "rack 2", .lastOnlineAt = QDateTime::currentDateTime(), .groupId = QString("g1")});
  const auto c = n.copyWith({.name = "Renamed"});
  EXPECT_EQ(c.name, "Renamed");
  EXPECT_EQ(c.notes, "rack 2");
  EXPECT_EQ(c.groupId, QString("g1"));
  // Naming an optional field with an empty optional clears it, while leaving it out, as the copy
  // above does, keeps the old value. The change set has to tell these two apart.
  const auto cleared = n.copyWith({.lastOnlineAt = std::optional<QDateTime>{}, .groupId = std::optional<QString>{}});
  EXPECT_FALSE(cleared.lastOnlineAt.has_value());
  EXPECT_FALSE(cleared.groupId.has_value());
  EXPECT_EQ(cleared.notes, "rack 2");
}

TEST(ComputerRecords, TextFormNamesEveryField) {
  // An optional without a value prints as null, while empty notes print as nothing after the
  // colon.
  EXPECT_EQ(pc().toString(),
            "ComputerNode(id: 1, name: PC 1, ipAddress: 10.0.0.2, macAddress: 00:11:22:33:44:55, notes: , "
            "isSelected: false, powerStatus: unknown, connectionStatus: offline, latencyMs: 0, "
            "lastOnlineAt: null, groupId: null)");
}

TEST(ComputerJson, WritesTheSavedFieldsInOrder) {
  // The fields that are not saved get values other than their defaults, so one that slipped into
  // the output would show in the dump below.
  const auto online = pc("7").copyWith({.isSelected = true,
                                        .powerStatus = ComputerPowerStatus::on,
                                        .connectionStatus = ComputerConnectionStatus::online,
                                        .latencyMs = 3,
                                        .lastOnlineAt = QDateTime::currentDateTime()});
  const auto grouped = pc("8").copyWith({.macAddress = "", .groupId = QString("g1")});
  // ordered_json keeps keys in the order they were inserted, so comparing the dumped text also
  // fixes the key order. An unset group is written as null, not left out.
  EXPECT_EQ(
      computersToJson({online, grouped}).dump(),
      R"([{"id":"7","name":"PC 7","ipAddress":"10.0.0.2","macAddress":"00:11:22:33:44:55","notes":"","groupId":null},)"
      R"({"id":"8","name":"PC 8","ipAddress":"10.0.0.2","macAddress":"","notes":"","groupId":"g1"}])");
  EXPECT_EQ(computersToJson({}).dump(), "[]");
  EXPECT_EQ(computerGroupsToJson({}).dump(), "[]");
  EXPECT_EQ(computerGroupsToJson({{"g", "Stage", 0xFF2196F3}}).dump(),
            R"([{"id":"g","name":"Stage","color":4280391411}])");
}

TEST(ComputerJson, ReadsBackAsNewOfflineRecords) {
  const auto online = pc("7").copyWith({.notes = "说明",
                                        .isSelected = true,
                                        .powerStatus = ComputerPowerStatus::on,
                                        .connectionStatus = ComputerConnectionStatus::online,
                                        .latencyMs = 3,
                                        .lastOnlineAt = QDateTime::currentDateTime(),
                                        .groupId = QString("g1")});
  const auto read = computersFromJson(computersToJson({online}));
  // Must be an ASSERT: the lines below dereference the optional, which is undefined when the read
  // failed.
  ASSERT_TRUE(read.value) << read.error.toStdString();
  ASSERT_EQ(read.value->size(), 1);
  // Only saved fields are set, so full equality also shows that selection, power, connection,
  // latency and last-online time went back to their defaults.
  const ComputerNode expected{.id = "7",
                              .name = "PC 7",
                              .ipAddress = "10.0.0.2",
                              .macAddress = "00:11:22:33:44:55",
                              .notes = "说明",
                              .groupId = QString("g1")};
  EXPECT_EQ(read.value->front(), expected);
}

TEST(ComputerJson, EntryRules) {
  struct Case {
    const char* name;
    const char* json;
    bool ok;
  };
  // notes and groupId may be missing or null; the other four keys must be present as strings,
  // though an empty macAddress passes. Values of another type are not converted, and one bad entry
  // fails the whole array.
  const Case cases[] = {
      {"missing notes and groupId", R"([{"id":"1","name":"a","ipAddress":"10.0.0.2","macAddress":""}])", true},
      {"null notes and groupId",
       R"([{"id":"1","name":"a","ipAddress":"1","macAddress":"","notes":null,"groupId":null}])", true},
      {"extra keys ignored", R"([{"id":"1","name":"a","ipAddress":"1","macAddress":"","x":5}])", true},
      {"missing macAddress", R"([{"id":"1","name":"a","ipAddress":"10.0.0.2"}])", false},
      {"null id", R"([{"id":null,"name":"a","ipAddress":"1","macAddress":""}])", false},
      {"numeric name", R"([{"id":"1","name":5,"ipAddress":"1","macAddress":""}])", false},
      {"numeric notes", R"([{"id":"1","name":"a","ipAddress":"1","macAddress":"","notes":1}])", false},
      {"boolean groupId", R"([{"id":"1","name":"a","ipAddress":"1","macAddress":"","groupId":true}])", false},
      {"entry not an object", R"(["x"])", false},
      {"not an array", R"({})", false},
      {"one bad entry among good ones",
       R"([{"id":"1","name":"a","ipAddress":"1","macAddress":""},{"id":"2","name":"b","ipAddress":"2"}])", false},
  };
  for (const auto& c : cases) {
    const auto read = computersFromJson(ordered_json::parse(c.json));
    EXPECT_EQ(read.value.has_value(), c.ok) << c.name;
    // The error text is empty exactly when there is a value, so callers may test either.
    EXPECT_EQ(read.error.isEmpty(), c.ok) << c.name;
  }
  // Relies on the first row being the entry without notes and groupId; keep it first when adding
  // cases.
  const auto bare = computersFromJson(ordered_json::parse(cases[0].json));
  EXPECT_EQ(bare.value->front().notes, "");
  EXPECT_FALSE(bare.value->front().groupId.has_value());
  EXPECT_EQ(computersToJson(*bare.value)[0]["notes"], "") << "a later save writes notes \"\"";
  EXPECT_TRUE(computersFromJson(ordered_json::array()).value->isEmpty());

  const auto asWritten = computersFromJson(
      ordered_json::parse(R"([{"id":" 1 ","name":" a ","ipAddress":" 10.0.0.2 ","macAddress":"00-11-22-aa-bb-cc"}])"));
  ASSERT_TRUE(asWritten.value);
  const auto& n = asWritten.value->front();
  EXPECT_EQ(QStringList({n.id, n.name, n.ipAddress, n.macAddress}),
            QStringList({" 1 ", " a ", " 10.0.0.2 ", "00-11-22-aa-bb-cc"}))
      << "taken as they stand: no trimming, no normalising";
}

TEST(ComputerJson, GroupColourRules) {
  struct Case {
    const char* json;
    std::optional<quint32> color;  // none: the read fails
  };
  // A missing or null colour becomes 0xFF2196F3. Otherwise it must be an integer from 0 to
  // 4294967295: 4294967296 is one too many, and 4280391411.0 is refused because it parses as a
  // floating-point number. The last row fails for its missing name, its colour being valid.
  const Case cases[] = {
      {R"([{"id":"g","name":"n"}])", 0xFF2196F3},
      {R"([{"id":"g","name":"n","color":null}])", 0xFF2196F3},
      {R"([{"id":"g","name":"n","color":4280391411}])", 4280391411u},
      {R"([{"id":"g","name":"n","color":0}])", 0u},
      {R"([{"id":"g","name":"n","color":4294967295}])", 0xFFFFFFFFu},
      {R"([{"id":"g","name":"n","color":4280391411.0}])", std::nullopt},
      {R"([{"id":"g","name":"n","color":"blue"}])", std::nullopt},
      {R"([{"id":"g","name":"n","color":4294967296}])", std::nullopt},
      {R"([{"id":"g","name":"n","color":-1}])", std::nullopt},
      {R"([{"id":"g","color":1}])", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto read = computerGroupsFromJson(ordered_json::parse(c.json));
    ASSERT_EQ(read.value.has_value(), c.color.has_value()) << c.json;
    if (c.color) {
      EXPECT_EQ(read.value->front().color, *c.color) << c.json;
    }
  }
  // The default is written out on the next save, so a colour absent from the input becomes
  // explicit in the output.
  const auto defaulted = computerGroupsFromJson(ordered_json::parse(cases[0].json));
  EXPECT_EQ(computerGroupsToJson(*defaulted.value).dump(), R"([{"id":"g","name":"n","color":4280391411}])");
}

}  // namespace
}  // namespace halvex
