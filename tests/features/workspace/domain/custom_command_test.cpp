/*
 * Checks the name-to-slug rule of custom commands and the test for control characters, each as a
 * table of inputs and expected results.
 */
#include "features/workspace/domain/custom_command.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(CustomCommandTest, SlugTable) {
  struct Case {
    const char* name;
    const char* slug;
  } cases[] = {
      {"Warm Up Sequence", "warm-up-sequence"},
      {"  Warm  Up   Sequence!", "warm-up-sequence"},
      {"warm-up--sequence", "warm-up-sequence"},
      {"--x--", "x"},
      {"Lens 2.5 Fast", "lens-2-5-fast"},
      {"ABC123", "abc123"},
      {"投影机全开", ""},
      {"开 Open 关", "open"},
      {"Café Noir", "caf-noir"},
      {"\u212A", "k"},       // the Kelvin sign lower-cases to the Latin k
      {"\u0130x", "i-x"},    // full mapping: capital I with dot becomes i plus a combining dot
      {"\uFF21\uFF22", ""},  // full-width letters are not a-z
      {"", ""},
  };
  // After lower-casing, whatever is not a-z or 0-9 separates words; a run of it gives one hyphen,
  // and none is left at the ends. In "Café Noir" the é and the space are one run, hence caf-noir.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CustomCommand::customCommandSlug(QString::fromUtf8(c.name)), QString::fromUtf8(c.slug));
  }
  EXPECT_EQ((CustomCommand{"1", "Warm Up", "PON"}.oscSlug()), QStringLiteral("warm-up"));
}

TEST(CustomCommandTest, ControlCharacters) {
  // 0x7f and 0x85 show that codes above printable ASCII count too, not just those below the space.
  struct Case {
    QString text;
    bool control;
  } cases[] = {
      {QStringLiteral("VXX:LNSI3=+00100"), false},
      {QStringLiteral("预热 序列"), false},
      {QStringLiteral("PON\rPOF"), true},
      {QStringLiteral("a\nb"), true},
      {QStringLiteral("\t"), true},
      {QString(QChar(0x7f)), true},
      {QString(QChar(0x85)), true},
      {QString(QChar(0x1b)) + "[2J", true},
      {QString(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(containsControlCharacter(c.text), c.control) << c.text.toStdString();
}

}  // namespace
}  // namespace halvex
