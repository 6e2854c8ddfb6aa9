#include <gtest/gtest.h>

#include <Qt>

#include "ui/controls/number_text.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/color_correction_rules.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/corner_correction_rules.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/geometry_correction_rules.h"

namespace halvex {
namespace {

using Replies = std::vector<std::optional<QString>>;

// Marks a text as an answered reply; in the tables below {} stands for a query that got no answer.
std::optional<QString> r(const char* text) { return QString::fromUtf8(text); }

// The colour load's replies with one query answered.
Replies colorReply(int index, std::optional<QString> reply) {
  // Eighteen unanswered slots in query order: 0 is the method, 1 to 3 the three-colour triples, 4
  // to 10 the seven-colour ones, 11 the temperature, 12 to 14 the high balance and 15 to 17 the
  // low balance.
  Replies replies(18);
  replies[static_cast<std::size_t>(index)] = std::move(reply);
  return replies;
}

TEST(ColorRulesTest, ParseRgbWantsExactlyThreeIntegers) {
  const struct {
    const char* text;
    std::optional<Rgb> rgb;
  } cases[] = {
      {"1, 2 ,3", Rgb{1, 2, 3}},
      {" 0100,2048,2048 ", Rgb{100, 2048, 2048}},
      {"-1,+2,3", Rgb{-1, 2, 3}},
      {"5000,0,0", Rgb{5000, 0, 0}},  // no range check
      {"1,2", {}},
      {"1,2,x", {}},
      {"1,2,3,4", {}},
      {"1,,3", {}},
      {"", {}},
      {"1.5,2,3", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseRgb(QString::fromUtf8(c.text)), c.rgb) << c.text;
}

TEST(ColorRulesTest, SetCommandsPadTheirValues) {
  const struct {
    QString command;
    const char* expected;
  } cases[] = {
      {setMethodCommand(2), "VXX:CMAI0=+00002"},
      {setMethodCommand(1), "VXX:CMAI0=+00001"},
      {setMethodCommand(0), "VXX:CMAI0=+00000"},
      {set3ColorCommand("Green", {0, 1500, 0}), "VMG:0000,1500,0000"},
      {set3ColorCommand("Red", {2048, 7, 0}), "VMR:2048,0007,0000"},
      {set3ColorCommand("Blue", {0, 0, 2048}), "VMB:0000,0000,2048"},
      {*set7ColorCommand("Cyan", {0, 2048, 2048}), "VXX:C7CS3=0000,2048,2048"},
      {*set7ColorCommand("White", {2048, 2048, 1}), "VXX:C7CS6=2048,2048,0001"},
      {*set7ColorCommand("Red", {1, 2, 3}), "VXX:C7CS0=0001,0002,0003"},
      {colorTempCommand(TempMode::defaultTemp, 6500), "OTE:10"},
      {colorTempCommand(TempMode::user1, 6500), "OTE:04"},
      {colorTempCommand(TempMode::user2, 6500), "OTE:09"},
      {colorTempCommand(TempMode::custom, 6500), "OTE:6500"},
      {colorTempCommand(TempMode::custom, 13000), "OTE:13000"},
      {whHighCommand(1, 128), "VHG:128"},
      {whHighCommand(0, 5), "VHR:005"},
      {whHighCommand(2, 255), "VHB:255"},
      {whLowCommand(2, -127), "VOB:001"},
      {whLowCommand(0, -4), "VOR:124"},
      {whLowCommand(0, 127), "VOR:255"},
      {whLowCommand(1, 0), "VOG:128"},
      {whLowCommand(0, -128), "VOR:001"},  // clamped into 1..255
  };
  for (const auto& c : cases) EXPECT_EQ(c.command, QString::fromUtf8(c.expected));
  EXPECT_EQ(set7ColorCommand("Pink", {0, 0, 0}), std::nullopt);
}

TEST(ColorRulesTest, LowBalanceDragSnapsToZeroWithinThree) {
  const struct {
    double v;
    int stored;
  } cases[] = {{2, 0}, {-3, 0}, {3, 0}, {0, 0}, {4, 4}, {-4, -4}, {3.4, 3}, {-127, -127}, {127, 127}};
  for (const auto& c : cases) EXPECT_EQ(whLowDragValue(c.v), c.stored) << c.v;
}

TEST(ColorRulesTest, LoadReadsMethodAndTemperature) {
  const ColorValues initial;
  const struct {
    int index;
    std::optional<QString> reply;
    int method;
    TempMode mode;
    int kelvin;
  } cases[] = {
      {0, r("CMAI0=+00001"), 1, TempMode::defaultTemp, 6500},
      {0, r("CMAI0=+00002"), 2, TempMode::defaultTemp, 6500},
      {0, r("00001"), 0, TempMode::defaultTemp, 6500},  // no "+": unchanged
      {0, r("+x"), 0, TempMode::defaultTemp, 6500},
      {0, {}, 0, TempMode::defaultTemp, 6500},
      {11, r("04"), 0, TempMode::user1, 6500},
      {11, r(" 09 "), 0, TempMode::user2, 6500},
      {11, r("10"), 0, TempMode::defaultTemp, 6500},
      {11, r("6550"), 0, TempMode::custom, 6500},
      {11, r("3200"), 0, TempMode::custom, 3200},
      {11, r("13000"), 0, TempMode::custom, 13000},
      {11, r("3199"), 0, TempMode::defaultTemp, 6500},
      {11, r("13001"), 0, TempMode::defaultTemp, 6500},
      {11, r("warm"), 0, TempMode::defaultTemp, 6500},
      {11, {}, 0, TempMode::defaultTemp, 6500},
  };
  for (const auto& c : cases) {
    const ColorValues v = applyColorReplies(initial, colorReply(c.index, c.reply));
    EXPECT_EQ(v.method, c.method) << c.reply.value_or("(none)").toStdString();
    EXPECT_EQ(v.tempMode, c.mode) << c.reply.value_or("(none)").toStdString();
    EXPECT_EQ(v.kelvin, c.kelvin) << c.reply.value_or("(none)").toStdString();
  }
}

TEST(ColorRulesTest, LoadReadsWhiteBalanceWithItsDefaultsAndClamps) {
  const struct {
    int index;
    std::optional<QString> reply;
    bool high;
    int channel;
    int value;
  } cases[] = {
      {12, r("300"), true, 0, 255},  {12, {}, true, 0, 128},      {13, r("-5"), true, 1, 0},
      {14, r("x"), true, 2, 128},    {16, r("128"), false, 1, 0}, {16, r("0"), false, 1, -127},
      {16, r("255"), false, 1, 127}, {17, {}, false, 2, 0},       {15, r("1"), false, 0, -127},
  };
  for (const auto& c : cases) {
    const ColorValues v = applyColorReplies(ColorValues{}, colorReply(c.index, c.reply));
    const Rgb& balance = c.high ? v.whHigh : v.whLow;
    EXPECT_EQ(balance[static_cast<std::size_t>(c.channel)], c.value) << c.index;
  }
}

TEST(ColorRulesTest, LoadReadsColourTriplesOnlyWhenTheyParse) {
  Replies replies(18);
  replies[1] = r("1, 2 ,3");
  replies[2] = r("1,2");
  replies[7] = r("C7CS3=0100,2048,2048");
  replies[10] = r("garbage");
  replies[4] = r("a=b=10,20,30");  // the text after the last "="
  const ColorValues v = applyColorReplies(ColorValues{}, replies);
  const ColorValues d;
  EXPECT_EQ(v.colors3.at("Red"), (Rgb{1, 2, 3}));
  EXPECT_EQ(v.colors3.at("Green"), d.colors3.at("Green"));
  EXPECT_EQ(v.colors7.at("Cyan"), (Rgb{100, 2048, 2048}));
  EXPECT_EQ(v.colors7.at("Red"), (Rgb{10, 20, 30}));
  EXPECT_EQ(v.colors7.at("White"), d.colors7.at("White"));
  // Nothing answered: every value stays at its default.
  EXPECT_EQ(applyColorReplies(ColorValues{}, Replies(18)), ColorValues{});
}

TEST(GeometryRulesTest, ValueFormats) {
  const struct {
    QString text;
    const char* expected;
  } cases[] = {
      {fmtInt(12), "+00012"},
      {fmtInt(-12), "-00012"},
      {fmtInt(0), "+00000"},
      {fmtInt(-384), "-00384"},
      {fmtInt(123456), "+123456"},
      {fmtDeg(12.4), "+12.4"},
      {fmtDeg(-3), "-3.0"},
      {fmtDeg(-0.04), "+0.0"},
      {fmtDeg(0), "+0.0"},
      {fmtDeg(-0.0), "+0.0"},
      {fmtDeg(12.25), "+12.3"},
      {fmtDeg(-12.25), "-12.3"},
      {fmtDeg(-0.05), "-0.1"},
      {fmtDeg(40), "+40.0"},
      {fmtThrow(1.5), "+01.5"},
      {fmtThrow(0.7), "+00.7"},
      {fmtThrow(16.5), "+16.5"},
      {fmtThrow(2), "+02.0"},
      {cleanStr(12), "12"},
      {cleanStr(12.4), "12.4"},
      {cleanStr(-0.2), "-0.2"},
      {modeCommand(GeometryMode::keystone), "VXX:GMMI0=+00001"},
      {modeCommand(GeometryMode::corner), "VXX:GMMI0=+00010"},
      {modeCommand(GeometryMode::off), "VXX:GMMI0=+00000"},
      {intCommand("GMKI4", -7), "VXX:GMKI4=-00007"},
      {degCommand("GMCS8", 12.4), "VXX:GMCS8=+12.4"},
      {throwCommand("GMKS0", 2), "VXX:GMKS0=+02.0"},
      {boolCommand(true), "VXX:GMCIA=+00001"},
      {boolCommand(false), "VXX:GMCIA=+00000"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, QString::fromUtf8(c.expected));
}

TEST(GeometryRulesTest, ParseValueAndItsReaders) {
  const struct {
    std::optional<QString> reply;
    const char* key;
    std::optional<QString> value;
    std::optional<int> integer;
    std::optional<double> real;
  } cases[] = {
      {r("GMKS8=-12.4"), "GMKS8", r("-12.4"), {}, -12.4},
      {r("X=+00005"), "GMKI4", r("+00005"), 5, 5},
      {r("7"), "GMKI4", r("7"), 7, 7},
      {r("GMKI4=-00007"), "GMKI4", r("-00007"), -7, -7},
      {r("A=1 GMKI4= 5 "), "GMKI4", r("5"), 5, 5},
      {r("GMKI4=1=2"), "GMKI4", r("1=2"), {}, {}},
      {r("GMKS0=+01.5"), "GMKS0", r("+01.5"), {}, 1.5},
      {r("GMKS8=nan"), "GMKS8", r("nan"), {}, {}},
      {r("inf"), "GMKS8", r("inf"), {}, {}},
      {r("99999999999"), "GMKI4", r("99999999999"), {}, 99999999999.0},
      {{}, "GMKI4", {}, {}, {}},
  };
  for (const auto& c : cases) {
    const QString key = QString::fromLatin1(c.key);
    const std::string label = c.reply.value_or("(none)").toStdString();
    EXPECT_EQ(parseValue(c.reply, key), c.value) << label;
    EXPECT_EQ(parseInt(c.reply, key), c.integer) << label;
    EXPECT_EQ(parseDouble(c.reply, key), c.real) << label;
  }
}

// The code must match in full after trimming, sign included: "00001" without "+" means off, as
// does an unknown code such as "+00003".
TEST(GeometryRulesTest, ModeFromProtocol) {
  const struct {
    const char* text;
    GeometryMode mode;
  } cases[] = {{"+00002", GeometryMode::curved}, {" +00001 ", GeometryMode::keystone}, {"+00010", GeometryMode::corner},
               {"+00000", GeometryMode::off},    {"+00003", GeometryMode::off},        {"", GeometryMode::off},
               {"00001", GeometryMode::off}};
  for (const auto& c : cases) EXPECT_EQ(geometryModeFromProtocol(QString::fromUtf8(c.text)), c.mode) << c.text;
}

TEST(GeometryRulesTest, ModeValuesFromRepliesWithDefaults) {
  EXPECT_EQ(keystoneFromReplies(Replies(5)), KeystoneState{});
  EXPECT_EQ(curvedFromReplies(Replies(8)), CurvedState{});
  const KeystoneState k = keystoneFromReplies(
      {r("GMKS0=+02.3"), r("GMKI4=+00075"), r("GMKI7=-00012"), r("GMKS8=-12.4"), r("GMKS9=+03.0")});
  EXPECT_EQ(k, (KeystoneState{2.3, 75, -12, -12.4, 3.0}));
  const CurvedState c = curvedFromReplies({r("GMCS0=+01.0"), r("GMCI2=+00001"), r("GMCI3=+00002"), r("GMCI6=+00003"),
                                            r("GMCI7=+00004"), r("GMCS8=+05.5"), r("GMCS9=-06.5"), r("GMCIA=+00001")});
  EXPECT_EQ(c, (CurvedState{1.0, 1, 2, 3, 4, 5.5, -6.5, true}));
  EXPECT_FALSE(curvedFromReplies({{}, {}, {}, {}, {}, {}, {}, r("GMCIA=+00002")}).maintainAspect);
}

TEST(CornerRulesTest, RangesAreTheHandleRectanglesInSteps) {
  const struct {
    Corner corner;
    int xMin, xMax, yMin, yMax;
    const char* xCode;
    const char* yCode;
  } cases[] = {
      {Corner::ul, -384, 480, -240, 300, "GMFI6", "GMFI1"},
      {Corner::ur, -480, 384, -240, 300, "GMFI7", "GMFI2"},
      {Corner::ll, -384, 480, -300, 240, "GMFI8", "GMFI3"},
      {Corner::lr, -480, 384, -300, 240, "GMFI9", "GMFI4"},
  };
  for (const auto& c : cases) {
    const CornerDefinition& s = cornerDefinition(c.corner);
    EXPECT_EQ(s.xMin, c.xMin);
    EXPECT_EQ(s.xMax, c.xMax);
    EXPECT_EQ(s.yMin, c.yMin);
    EXPECT_EQ(s.yMax, c.yMax);
    CornerState state;
    state.*s.x = 11;
    state.*s.y = -22;
    EXPECT_EQ(commandsFor(state, c.corner), (CommandPairs{{c.xCode, 11}, {c.yCode, -22}}));
  }
}

TEST(CornerRulesTest, PositionsAreClampedRoundedAndScaled) {
  const struct {
    Corner corner;
    QPointF point;
    int x, y;
  } cases[] = {
      {Corner::ul, {-100, -100}, -384, -240}, {Corner::lr, {1000, 1000}, 384, 240},
      {Corner::ul, {81, 50.5}, 6, 3},         {Corner::ul, {80.25, 49.75}, 2, -2},  // 1.5 steps: halves away from zero
      {Corner::ur, {400, 50}, 0, 0},          {Corner::ll, {160, 200}, 480, -300},
  };
  for (const auto& c : cases) {
    CornerState s;
    applyCornerPosition(s, c.corner, c.point);
    const CornerDefinition& cornerDef = cornerDefinition(c.corner);
    EXPECT_EQ(s.*cornerDef.x, c.x);
    EXPECT_EQ(s.*cornerDef.y, c.y);
  }
  CornerState s;
  s.lrX = 384;
  s.lrY = 240;
  EXPECT_EQ(positionOf(s, Corner::lr), QPointF(464, 290));
  // A loaded value outside the rectangle is drawn where it says, until the corner moves.
  s.ulX = -1200;
  EXPECT_EQ(positionOf(s, Corner::ul), QPointF(-120, 50));
  applyCornerPosition(s, Corner::ul, positionOf(s, Corner::ul) + keyDelta(Qt::Key_Right));
  EXPECT_EQ(s.ulX, -384);
}

TEST(CornerRulesTest, ScaleNeverEnlarges) {
  const struct {
    QSizeF space;
    double scale;
  } cases[] = {{{240, 150}, 0.5},     {{240, 1000}, 0.5}, {{1000, 1000}, 1}, {{480, 100}, 1.0 / 3},
               {{qInf(), qInf()}, 1}, {{0, 0}, 0},        {{960, 600}, 1}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(canvasScale(c.space), c.scale) << c.space.width();
}

TEST(CornerRulesTest, KeysResetAndLoad) {
  EXPECT_EQ(keyDelta(Qt::Key_Left), QPointF(-1.0 / 6, 0));
  EXPECT_EQ(keyDelta(Qt::Key_Down), QPointF(0, 1.0 / 6));
  EXPECT_EQ(keyDelta(Qt::Key_A), QPointF(0, 0));
  const CommandPairs reset = resetCommands();
  EXPECT_EQ(reset, (CommandPairs{{"GMFI1", 0},
                                 {"GMFI2", 0},
                                 {"GMFI3", 0},
                                 {"GMFI4", 0},
                                 {"GMFI6", 0},
                                 {"GMFI7", 0},
                                 {"GMFI8", 0},
                                 {"GMFI9", 0}}));
  EXPECT_EQ(cornerCodes(), (QStringList{"GMFI1", "GMFI2", "GMFI3", "GMFI4", "GMFI6", "GMFI7", "GMFI8", "GMFI9", "GMFI5",
                                        "GMFIA", "GMFIB", "GMFIC", "GMFID", "GMFIE", "GMFIF"}));
  Replies replies(15);
  replies[0] = r("GMFI1=-00240");
  replies[4] = r("GMFI6=+00384");
  replies[9] = r("GMFIA=-00127");
  replies[14] = r("GMFIF=+00001");
  replies[3] = r("ER401");
  const CornerState s = cornerFromReplies(replies);
  EXPECT_EQ(s.ulY, -240);
  EXPECT_EQ(s.ulX, 384);
  EXPECT_EQ(s.linearityH, -127);
  EXPECT_EQ(s.linearityMode, 1);
  EXPECT_EQ(s.lrY, 0);
}

TEST(NumberTextTest, IntegersAndPadding) {
  EXPECT_EQ(readInteger(" -0042 "), -42);
  EXPECT_EQ(readInteger("+7"), 7);
  EXPECT_EQ(readInteger("1 2"), std::nullopt);
  EXPECT_EQ(readInteger("1.0"), std::nullopt);
  // A number too large for the result type gives no value instead of a wrapped or clamped one.
  EXPECT_EQ(readInteger("99999999999999999999"), std::nullopt);
  EXPECT_EQ(zeroPadded(7, 4), QStringLiteral("0007"));
  // The width counts digits without the sign, and it is a minimum: 12345 with width 3 stays whole.
  EXPECT_EQ(zeroPadded(-7, 3), QStringLiteral("-007"));
  EXPECT_EQ(zeroPadded(12345, 3), QStringLiteral("12345"));
  EXPECT_EQ(roundHalfAwayFromZero(2.5), 3);
  EXPECT_EQ(roundHalfAwayFromZero(-2.5), -3);
  // 12.25 is exact in binary, so this is a true half and goes away from zero.
  EXPECT_DOUBLE_EQ(roundToOneDecimal(12.25), 12.3);
  EXPECT_DOUBLE_EQ(roundToOneDecimal(0.15), 0.1);  // 0.15 is a little below 0.15 in binary
}

}  // namespace
}  // namespace halvex
