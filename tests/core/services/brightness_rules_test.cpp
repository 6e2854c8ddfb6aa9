#include "core/services/brightness_rules.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace halvex {
namespace {

TEST(BrightnessRules, ProjectorValueToPercentInTheWrittenOrder) {
  struct Case {
    const char* reply;
    int shown;
  };
  const std::vector<Case> cases = {
      {"LOPI2=+00500", 50}, {"LOPI2=+00050", 8},   {"LOPI2=-00500", 50},  {"LOPI2=+00575", 57},
      {"LOPI2=+00080", 8},  {"LOPI2=+01000", 100}, {"LOPI2=+02000", 100}, {"LOPI2= +00590 ", 59},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    const auto value = replyInt(QString(c.reply), "LOPI2");
    ASSERT_TRUE(value);
    EXPECT_EQ(roundHalfAway(lightPercentFromProtocol(*value)), c.shown);
  }
  // 575 lands just under the half: it must not be rounded up to 58.
  EXPECT_LT(lightPercentFromProtocol(575), 57.5);
  EXPECT_DOUBLE_EQ(lightPercentFromProtocol(500), 50);
}

TEST(BrightnessRules, PercentToProjectorCommandValue) {
  struct Case {
    double percent;
    const char* text;
  };
  const std::vector<Case> cases = {
      {57, "+00570"}, {8, "+00080"}, {100, "+01000"}, {50, "+00500"}, {9, "+00090"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    EXPECT_EQ(formatLightValue(lightProtocolFromPercent(c.percent)), c.text);
  }
  EXPECT_EQ(roundHalfAway(57.5), 58);
  EXPECT_EQ(roundHalfAway(-0.5), -1);
}

TEST(BrightnessRules, ReplyParsing) {
  EXPECT_EQ(replyValue(std::nullopt, "OPEI1"), std::nullopt);
  EXPECT_EQ(replyValue(QString("LOPI2=+00500"), "OPEI1"), std::nullopt);
  EXPECT_EQ(replyValue(QString("OPEI1= +00101 "), "OPEI1"), QString("+00101"));
  EXPECT_EQ(replyValue(QString("OPEI1=+00101=x"), "OPEI1"), QString("+00101=x"));
  EXPECT_EQ(replyInt(QString("LOPI2=abc"), "LOPI2"), std::nullopt);
  EXPECT_EQ(replyInt(QString("LOPI2="), "LOPI2"), std::nullopt);
  EXPECT_EQ(replyInt(QString("LOPI2=+-00700"), "LOPI2"), 700);
}

TEST(BrightnessRules, Modes) {
  struct Case {
    const char* value;
    OperatingMode mode;
  };
  const std::vector<Case> cases = {
      {"+00000", OperatingMode::normal}, {"+00001", OperatingMode::eco},   {"+00021", OperatingMode::quiet},
      {" +00101", OperatingMode::user1}, {"+00102", OperatingMode::user2}, {"+00103", OperatingMode::user3},
      {"+00099", OperatingMode::normal}, {"", OperatingMode::normal},
  };
  for (const auto& c : cases) EXPECT_EQ(operatingModeFromProtocol(c.value), c.mode) << c.value;
  QStringList labels;
  for (int i = 0; i < kOperatingModeCount; ++i) labels << operatingModeLabel(OperatingMode(i));
  EXPECT_EQ(labels, (QStringList{"标准", "节能", "静音", "用户1", "用户2", "用户3"}));
  EXPECT_EQ(operatingModeProtocol(OperatingMode::user2), "+00102");
  EXPECT_FALSE(isUserMode(OperatingMode::quiet));
  EXPECT_TRUE(isUserMode(OperatingMode::user3));
}

TEST(BrightnessRules, LightSliderScale) {
  const auto full = lightSliderScale(OperatingMode::eco, 60);  // the maximum counts only in user modes
  EXPECT_EQ(full.maximum, 100);
  EXPECT_EQ(full.divisions, 92);
  EXPECT_EQ(full.valueAt(49), 57);
  EXPECT_EQ(full.stepOf(lightPercentFromProtocol(575)), 49);
  const auto user = lightSliderScale(OperatingMode::user1, 60.4);
  EXPECT_EQ(user.maximum, 60.4);
  EXPECT_EQ(user.divisions, 52);
  EXPECT_DOUBLE_EQ(user.valueAt(52), 60.4);
  EXPECT_EQ(user.stepOf(100), 52);  // clamped
  const auto flat = lightSliderScale(OperatingMode::user2, 8);
  EXPECT_EQ(flat.divisions, 1);
  EXPECT_EQ(flat.valueAt(0), 8);
  EXPECT_EQ(flat.valueAt(1), 8);
}

}  // namespace
}  // namespace halvex
