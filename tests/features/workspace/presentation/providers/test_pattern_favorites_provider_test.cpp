/*
 * Runs the holder of the four favourite slots against a JSON file in a temporary user folder. An
 * accepted add or clear changes the state, emits stateChanged once and rewrites the file, while a
 * refused one does none of these. The holder reads the file when it is built, so the tests release
 * it or use a new container to see what a later start would load. Content it cannot use yields
 * empty slots and is left on disk as it was.
 */
#include "features/workspace/presentation/providers/test_pattern_favorites_provider.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "core/platform/file_io.h"
#include "core/platform/json_document.h"
#include "support/temp_user_folder.h"

namespace halvex {
namespace {

// Has to match the name the holder uses, because the tests read and write the file behind its
// back.
const QString fileName = QStringLiteral("test_pattern_favorites.json");

class TestPatternFavoritesHolderTest : public ::testing::Test {
 protected:
  // Kept alive for the test by watching it.
  TestPatternFavoritesNotifier& holder() { return container.watch(testPatternFavoritesProvider, &watcher); }

  // A failed ASSERT here leaves only this helper; the calling test carries on with its next line.
  void writeFile(const QByteArray& bytes) { ASSERT_TRUE(writeFileAtomically(folder.file(fileName), bytes)); }
  // The fallback is not valid JSON, so it cannot be confused with slots the holder wrote.
  QByteArray fileBytes() const { return readWholeFile(folder.file(fileName)).value_or("<missing>"); }

  test::TempUserFolder folder;
  ProviderContainer container;
  QObject watcher;
};

std::optional<QString> code(const char* text) { return QString::fromLatin1(text); }

TEST_F(TestPatternFavoritesHolderTest, AddAndClearWriteTheWholeFileAndRefuseWhatTheSlotsCannotTake) {
  auto& h = holder();
  EXPECT_EQ(h.state(), FavoriteSlots{});
  EXPECT_EQ(fileBytes(), "<missing>");  // reading creates nothing
  QSignalSpy spy(&h, &StateHolder::stateChanged);
  // The steps build on one another, and file is the content after all steps so far. The first puts
  // OTS:01 into slot 0, which is why the second, the same code for slot 2, is refused.
  struct Step {
    const char* name;
    bool add;  // else clear
    int index;
    const char* code;
    bool accepted;
    const char* file;  // after the step
  } steps[] = {
      {"into an empty slot", true, 0, "OTS:01", true, R"(["OTS:01",null,null,null])"},
      {"a code kept elsewhere", true, 2, "OTS:01", false, R"(["OTS:01",null,null,null])"},
      {"a filled slot", true, 0, "OTS:78", false, R"(["OTS:01",null,null,null])"},
      {"below the four", true, -1, "OTS:78", false, R"(["OTS:01",null,null,null])"},
      {"beyond the four", true, 4, "OTS:78", false, R"(["OTS:01",null,null,null])"},
      {"the last slot", true, 3, "OTS:78", true, R"(["OTS:01",null,null,"OTS:78"])"},
      {"clear the first", false, 0, "", true, R"([null,null,null,"OTS:78"])"},
      {"clear outside", false, 7, "", false, R"([null,null,null,"OTS:78"])"},
  };
  int changes = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.add)
      EXPECT_EQ(h.add(s.index, QString::fromLatin1(s.code)), s.accepted);
    else
      h.clear(s.index);
    // Accepted steps are counted for clears too, whose result shows only in the signal and the
    // file. After the eight steps the count is 3.
    if (s.accepted) ++changes;
    EXPECT_EQ(spy.count(), changes);
    EXPECT_EQ(fileBytes(), QByteArray(s.file));
  }
  EXPECT_EQ(h.state(), (FavoriteSlots{std::nullopt, std::nullopt, std::nullopt, code("OTS:78")}));

  // Released and built anew, the holder reads what it wrote.
  container.unwatch(testPatternFavoritesProvider, &watcher);
  // Shows that the old holder is really gone; otherwise the next line would compare its memory and
  // not the file.
  ASSERT_EQ(container.peek(testPatternFavoritesProvider), nullptr);
  EXPECT_EQ(holder().state(), (FavoriteSlots{std::nullopt, std::nullopt, std::nullopt, code("OTS:78")}));
}

TEST_F(TestPatternFavoritesHolderTest, FilesItCannotUseGiveEmptySlotsAndStayUntouched) {
  // The nested case has balanced brackets and the large one is padded with blanks inside a valid
  // array, so only the depth or the size can be the reason for refusing them. In the last case the
  // bad entries are dropped one by one and slot 3 keeps OTS:02.
  struct Case {
    const char* name;
    QByteArray file;
    FavoriteSlots expected;
  } cases[] = {
      {"an object", R"({"0":"OTS:01"})", {}},
      {"not JSON", "OTS:01,OTS:02", {}},
      {"nested too deeply", QByteArray(maxJsonNesting + 1, '[') + QByteArray(maxJsonNesting + 1, ']'), {}},
      {"too large", QByteArray(R"(["OTS:01",)") + QByteArray(maxUserFileBytes, ' ') + "null]", {}},
      {"codes outside the table",
       R"(["OTS:99","ots:01",1,"OTS:02"])",
       {std::nullopt, std::nullopt, std::nullopt, code("OTS:02")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(c.file);
    {
      // A new container per case makes the holder read the file again. It is destroyed before the
      // bytes are compared, so a write on release would show up as well.
      ProviderContainer fresh;
      EXPECT_EQ(fresh.read(testPatternFavoritesProvider).state(), c.expected);
    }
    EXPECT_EQ(fileBytes(), c.file);
  }
  // A folder in the file's place: read as missing, and a write fails without losing the change.
  ASSERT_TRUE(QFile::remove(folder.file(fileName)));
  ASSERT_TRUE(QDir().mkpath(folder.file(fileName)));
  // First use of the fixture's container in this test, so the holder is built with the folder
  // already in place.
  auto& h = holder();
  EXPECT_TRUE(h.add(1, QStringLiteral("OTS:05")));
  EXPECT_EQ(h.state(), (FavoriteSlots{std::nullopt, code("OTS:05"), std::nullopt, std::nullopt}));
  EXPECT_TRUE(QFileInfo(folder.file(fileName)).isDir());
}

}  // namespace
}  // namespace halvex
