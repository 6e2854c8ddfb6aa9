/*
 * Checks the text rules behind the group dialogs by calling free functions on plain values, with
 * no window or provider. A typed name is trimmed, checked against the existing groups and turned
 * into an OSC address. That address must be as unique as the name, so the address cases explain
 * several refusals in the name check.
 */
#include "features/workspace/presentation/widgets/dialogs/groups/group_rules.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QRegularExpression>

namespace halvex {
namespace {

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Each run of characters outside a-z and 0-9 becomes one hyphen after trimming and lower-casing:
// "Main (Front)" gives "main", "-" for " (", "front", "-" for ")". Names without any such letter
// or digit therefore share "/group/-".
TEST(GroupRules, OscAddressFromTheTrimmedName) {
  struct Case {
    QString name;
    QString address;
  };
  const std::vector<Case> cases = {
      {"Stage Left", "/group/stage-left"},
      {"Main (Front)", "/group/main-front-"},
      {"A - B", "/group/a-b"},
      {"舞台A", "/group/-a"},
      {"舞台", "/group/-"},
      {"  Foyer  ", "/group/foyer"},
      {"(Left)", "/group/-left-"},
      {"stage-left", "/group/stage-left"},
      {"Stage__2", "/group/stage-2"},
      {"ÄBC", "/group/-bc"},
      {"ABC123", "/group/abc123"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_EQ(groupOscAddress(c.name), c.address);
  }
}

TEST(GroupRules, NewIdIsMicrosUnderscoreRandomBelow99999) {
  QRandomGenerator rng(7);
  for (int i = 0; i < 200; ++i) {
    const QString id = newGroupId(1700000000123456, rng);
    // The pattern refuses leading zeros but would still accept 99999, so the bound is checked
    // separately below.
    const auto m = QRegularExpression("^1700000000123456_(0|[1-9][0-9]{0,4})$").match(id);
    ASSERT_TRUE(m.hasMatch()) << id.toStdString();
    EXPECT_LT(m.captured(1).toInt(), 99999);
  }
}

TEST(GroupRules, CountLineAndDeleteQuestion) {
  EXPECT_EQ(groupCountLine(0, ""), "0 projectors");
  EXPECT_EQ(groupCountLine(1, ""), "1 projector");
  EXPECT_EQ(groupCountLine(2, "/group/stage"), "2 projectors  ·  /group/stage");
  EXPECT_EQ(deleteGroupQuestion("Stage", 0), "确定要删除 \"Stage\" 吗？");
  EXPECT_EQ(deleteGroupQuestion("Stage", 3), "确定要删除 \"Stage\" 吗？\n将有 3 台投影机被取消分配。");
  // The fourth node keeps its default group id and must not be counted for either id asked about.
  QList<ProjectorNode> nodes(4);
  nodes[0].groupId = "g1";
  nodes[1].groupId = "g2";
  nodes[2].groupId = "g1";
  EXPECT_EQ(groupProjectorCount("g1", nodes), 2);
  EXPECT_EQ(groupProjectorCount("g3", nodes), 0);
}

TEST(GroupRules, NameCheck) {
  const QList<ProjectorGroup> groups = {{"g1", "Stage Left", 0xFFF44336, "/group/stage-left"},
                                        {"g2", "舞台", 0xFF2196F3, "/group/-"},
                                        {"g3", "Old", 0xFF4CAF50, ""}};
  struct Case {
    const char* what;
    QString typed;
    // Id of the group being edited, which is left out of the comparison; nullopt stands for a new
    // group.
    std::optional<QString> edited;
    QString error;
  };
  // "Stage-Left" differs from "Stage Left" as a name but yields the same address, and "大厅"
  // collides with "舞台" on "/group/-". Control characters are reported before a taken name, yet
  // only after trimming, so a trailing line break passes.
  const std::vector<Case> cases = {
      {"blank", "   ", std::nullopt, "分组名称不能为空"},
      {"same name other case", "stage LEFT", std::nullopt, "该分组名称已存在"},
      {"same address", "Stage-Left", std::nullopt, "该分组名称已存在"},
      {"another name without a-z", "大厅", std::nullopt, "该分组名称已存在"},
      {"itself unchanged", "Stage Left", QString("g1"), ""},
      {"itself other case", "STAGE LEFT", QString("g1"), ""},
      {"old group without address", "old", std::nullopt, "该分组名称已存在"},
      {"old group saved", "Old", QString("g3"), ""},
      {"free", " Foyer ", std::nullopt, ""},
      {"pasted line breaks", "Rear\nScreen\r\nWing", std::nullopt, "不能包含控制字符（如回车、换行）"},
      {"tab inside", "Rear\tScreen", std::nullopt, "不能包含控制字符（如回车、换行）"},
      {"escape, even when taken", "Stage\x1bLeft", std::nullopt, "不能包含控制字符（如回车、换行）"},
      {"line break at the end is trimmed", "Foyer\r\n", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(checkGroupName(c.typed, c.edited, groups).error, c.error);
  }
  const auto ok = checkGroupName(" Foyer ", std::nullopt, groups);
  EXPECT_EQ(ok.name, "Foyer");
  EXPECT_EQ(ok.oscAddress, "/group/foyer");
}

}  // namespace
}  // namespace halvex
