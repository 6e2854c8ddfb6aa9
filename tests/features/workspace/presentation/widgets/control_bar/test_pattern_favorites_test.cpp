#include <gtest/gtest.h>

#include <QDir>

#include "core/platform/file_io.h"
#include "features/workspace/presentation/widgets/control_bar/control_bar_harness.h"
#include "ui/custom_tooltip.h"

namespace halvex {
namespace {

using test::BarHarness;
using test::choose;
using test::FakeProjector;
using test::nodeFor;
using test::spinUntil;
using test::unprotectedFake;

const QString fileName = QStringLiteral("test_pattern_favorites.json");

QByteArray fileBytes(const BarHarness& h) { return readWholeFile(h.folder.file(fileName)).value_or("<none>"); }

// The bytes are captured by value because the returned function outlives this call. The folder is
// created first, as the write needs it. A failed ASSERT leaves just the lambda; the test itself
// goes on.
std::function<void(BarHarness&)> withFile(QByteArray bytes) {
  return [bytes](BarHarness& h) {
    QDir().mkpath(h.folder.folder());
    ASSERT_TRUE(writeFileAtomically(h.folder.file(fileName), bytes));
  };
}

// The fallback text tells a slot with no tooltip object from one whose message is empty, which is
// what a disabled slot is expected to have.
QString tooltipOf(const BarHarness& h, int index) {
  auto* tip = h.slot(index)->findChild<CustomTooltip*>();
  return tip ? tip->message() : QStringLiteral("<no tooltip>");
}

std::vector<std::optional<QString>> slotsOf(const BarHarness& h) {
  const auto& f = h.bar->favorites();
  return {f.begin(), f.end()};
}

void click(BarHarness& h, int index, Qt::KeyboardModifiers mods = {}) {
  QTest::mouseClick(h.slot(index), Qt::LeftButton, mods, h.slot(index)->rect().center());
}

TEST(TestPatternFavoritesTest, TheFileHoldsExactlyTheSlotsAfterEveryChange) {
  auto fake = unprotectedFake(51);
  BarHarness h;
  h.setNodes({nodeFor(*fake, "p").copyWith({.isSelected = true})});
  h.expand(QStringLiteral("测试图案"));
  // No file: four empty slots, each offering to keep the list's choice.
  ASSERT_TRUE(QDir(h.folder.folder()).removeRecursively());
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(h.bar->favorites()[i]);
    EXPECT_EQ(h.slot(i)->symbol(), QStringLiteral("plus"));
    EXPECT_TRUE(h.slot(i)->isEnabled());
    EXPECT_EQ(tooltipOf(h, i), QStringLiteral("保存 \"White\""));
  }
  click(h, 0);
  EXPECT_EQ(fileBytes(h), QByteArray(R"(["OTS:01",null,null,null])"));
  // The choice stands in a slot now: no empty slot may keep it.
  for (int i = 1; i < 4; ++i) {
    EXPECT_FALSE(h.slot(i)->isEnabled());
    EXPECT_EQ(tooltipOf(h, i), QString());
  }
  EXPECT_TRUE(h.slot(0)->isEnabled());
  EXPECT_EQ(h.slot(0)->picture(), QStringLiteral(":/icons/test_patterns/tp_white.svg"));
  EXPECT_EQ(tooltipOf(h, 0), QStringLiteral("White\nCtrl+点击移除"));

  ASSERT_TRUE(choose(h.dropdown(QStringLiteral("测试图案"))->combo(), QStringLiteral("对焦")));
  EXPECT_TRUE(h.slot(2)->isEnabled());
  EXPECT_EQ(tooltipOf(h, 2), QStringLiteral("保存 \"对焦\""));
  click(h, 2);
  EXPECT_EQ(fileBytes(h), QByteArray(R"(["OTS:01",null,"OTS:78",null])"));
  click(h, 0, Qt::ControlModifier);
  EXPECT_EQ(fileBytes(h), QByteArray(R"([null,null,"OTS:78",null])"));

  // A plain click on a filled slot shows its pattern; the list's choice does not change.
  ASSERT_TRUE(choose(h.dropdown(QStringLiteral("测试图案"))->combo(), QStringLiteral("Circle")));
  click(h, 2);
  ASSERT_TRUE(spinUntil([&] { return fake->exchangeCount(QStringLiteral("OTS:78")) == 1; }));
  EXPECT_EQ(fake->totalExchanges(), 1);
  EXPECT_EQ(h.bar->state().selectedTestPattern, QStringLiteral("OTS:87"));
  EXPECT_EQ(fileBytes(h), QByteArray(R"([null,null,"OTS:78",null])"));
}

TEST(TestPatternFavoritesTest, WithoutSelectionCtrlClickStillRemovesAndAPlainClickDoesNothing) {
  auto fake = unprotectedFake(52);
  BarHarness h(withFile(R"(["OTS:01","OTS:02",null,null])"));
  h.setNodes({nodeFor(*fake, "p")});
  h.expand(QStringLiteral("测试图案"));
  ASSERT_FALSE(h.bar->isBarEnabled());
  EXPECT_TRUE(h.slot(0)->isEnabled());  // filled slots stay enabled for Ctrl+click
  click(h, 0);
  // The condition is never true, so this just runs the event loop for 30 ms, time enough for an
  // unwanted connection to show up.
  spinUntil([] { return false; }, 30);
  EXPECT_EQ(fake->connectionCount(), 0);
  EXPECT_EQ(fileBytes(h), QByteArray(R"(["OTS:01","OTS:02",null,null])"));
  click(h, 1, Qt::ControlModifier);
  EXPECT_EQ(fileBytes(h), QByteArray(R"(["OTS:01",null,null,null])"));
  EXPECT_EQ(h.slot(1)->symbol(), QStringLiteral("plus"));
  EXPECT_FALSE(h.slot(1)->isEnabled());  // "OTS:01", the list's choice, is kept in slot 0
  EXPECT_EQ(fake->connectionCount(), 0);
}

TEST(TestPatternFavoritesTest, FilesThatAreNotFourCodesAreReadAsFarAsTheyGoAndLeftAlone) {
  struct Case {
    const char* name;
    QByteArray file;
    std::vector<std::optional<QString>> expected;
  } cases[] = {
      {"an object", R"({"0":"OTS:01"})", {{}, {}, {}, {}}},
      {"not JSON", "OTS:01,OTS:02", {{}, {}, {}, {}}},
      {"an empty file", "", {{}, {}, {}, {}}},
      {"mixed elements",
       R"(["OTS:01","OTS:99",5,"OTS:78","OTS:02"])",
       {QStringLiteral("OTS:01"), {}, {}, QStringLiteral("OTS:78")}},
      {"pattern off is no favourite", R"(["OTS:00",null,"OTS:02"])", {{}, {}, QStringLiteral("OTS:02"), {}}},
      {"a short array", R"(["OTS:87"])", {QStringLiteral("OTS:87"), {}, {}, {}}},
      {"duplicates as they stand",
       R"(["OTS:05","OTS:05",null,null])",
       {QStringLiteral("OTS:05"), QStringLiteral("OTS:05"), {}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BarHarness h(withFile(c.file));
    EXPECT_EQ(slotsOf(h), c.expected);
    spinUntil([] { return false; }, 10);
    EXPECT_EQ(fileBytes(h), c.file);  // untouched until a slot changes
  }
  // The next change writes the slots as they are.
  BarHarness h(withFile("{}"));
  h.expand(QStringLiteral("测试图案"));
  click(h, 3);
  EXPECT_EQ(fileBytes(h), QByteArray(R"([null,null,null,"OTS:01"])"));
}

TEST(TestPatternFavoritesTest, AFileThatCannotBeWrittenLeavesTheSlotsAsChanged) {
  BarHarness h([](BarHarness& h) { QDir().mkpath(h.folder.file(fileName)); });  // a folder in its place
  h.expand(QStringLiteral("测试图案"));
  click(h, 1);
  EXPECT_EQ(slotsOf(h), (std::vector<std::optional<QString>>{{}, QStringLiteral("OTS:01"), {}, {}}));
  EXPECT_EQ(h.slot(1)->picture(), QStringLiteral(":/icons/test_patterns/tp_white.svg"));
  click(h, 1, Qt::ControlModifier);
  EXPECT_FALSE(h.bar->favorites()[1]);
}

}  // namespace
}  // namespace halvex
