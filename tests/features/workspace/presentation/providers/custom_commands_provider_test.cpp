/*
 * Drives the stored list of custom commands through adding, editing, reordering, lookup and
 * reloading. The fixture gives the notifier a fake clock and a temporary folder, which makes the
 * time-based ids and the file contents predictable. Commands are found by a slug derived from the
 * name, so adding and updating must keep slugs distinct. Tests that need the file read anew drop
 * the holder first, since a living one keeps its list in memory.
 */
#include "features/workspace/presentation/providers/custom_commands_provider.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "core/platform/file_io.h"
#include "support/fake_clock.h"
#include "support/temp_user_folder.h"

namespace halvex {
namespace {

// Member order matters: folder comes before container and watcher after it, so on destruction the
// watcher goes first and the folder outlives the container.
class CustomCommandsTest : public ::testing::Test {
 protected:
  CustomCommandsTest() {
    container.overrideWith(customCommandsProvider, [this](ProviderContainer& c) {
      return new CustomCommandsNotifier(c, CustomCommandsSettings{clock});
    });
  }

  // Kept alive for the test by watching it.
  CustomCommandsNotifier& holder() { return container.watch(customCommandsProvider, &watcher); }

  QStringList names() const {
    QStringList out;
    // Peeks without creating a holder, so an empty list can also mean that none is alive.
    if (const auto* h = container.peek(customCommandsProvider))
      for (const auto& c : h->state()) out.append(c.name);
    return out;
  }

  void writeFile(const QByteArray& bytes) {
    ASSERT_TRUE(writeFileAtomically(folder.file("custom_commands.json"), bytes));
  }
  QByteArray fileBytes() const { return readWholeFile(folder.file("custom_commands.json")).value_or("<missing>"); }

  test::TempUserFolder folder;
  std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
  ProviderContainer container;
  QObject watcher;
};

TEST_F(CustomCommandsTest, AddTrimsAndRefusesATakenSlug) {
  auto& h = holder();
  QSignalSpy spy(&h, &StateHolder::stateChanged);
  struct Step {
    const char* name;
    const char* command;
    bool accepted;
  } steps[] = {
      {"  Warm Up  ", "  PON ", true},
      {"warm-up", "POF", false},     // same slug "warm-up"
      {"投影机", "OSH:1", true},     // empty slug
      {"全部关闭", "OSH:0", false},  // a second empty slug
      {"Lens Up", "VXX:LNSI3=+00100", true},
      {"Bad", "PON\rPOF", false},  // would be two protocol lines
      {"Tab\tName", "PON", false},
  };
  for (const auto& s : steps) {
    clock->advanceMs(1);
    EXPECT_EQ(h.add(QString::fromUtf8(s.name), QString::fromUtf8(s.command)), s.accepted) << s.name;
  }
  ASSERT_EQ(h.state().size(), 3);
  EXPECT_EQ(h.state()[0].name, QStringLiteral("Warm Up"));
  EXPECT_EQ(h.state()[0].command, QStringLiteral("PON"));
  EXPECT_EQ(spy.count(), 3);
  // Seven steps, refused ones included, advance the clock by 7000 microseconds in all. The first
  // command was added after the first 1000, so its id lies 6000 behind the current time.
  EXPECT_EQ(h.state()[0].id, QString::number(clock->currentMicrosSinceEpoch() - 6000));
}

TEST_F(CustomCommandsTest, AddsWithinOneMicrosecondGetDistinctIds) {
  auto& h = holder();
  ASSERT_TRUE(h.add("A", "PON"));
  // The clock stands still between the two adds, so the time alone cannot tell the ids apart; with
  // equal ids, remove could not single out A.
  ASSERT_TRUE(h.add("B", "POF"));
  EXPECT_NE(h.state()[0].id, h.state()[1].id);
  h.remove(h.state()[0].id);
  EXPECT_EQ(names(), QStringList{"B"});
}

TEST_F(CustomCommandsTest, UpdateChecksTheSlugAgainstTheOthersOnly) {
  auto& h = holder();
  ASSERT_TRUE(h.add("Warm Up", "PON"));
  clock->advanceMs(1);
  ASSERT_TRUE(h.add("Cool Down", "POF"));
  const QString first = h.state()[0].id;

  // The slug is warm-up again, as case, repeated spaces and the exclamation mark make no
  // difference. The name loses its outer spaces and keeps the inner ones.
  EXPECT_TRUE(h.update(first, " WARM   up! ", " OSH:0 "));  // its own old slug
  EXPECT_EQ(h.state()[0].name, QStringLiteral("WARM   up!"));
  EXPECT_EQ(h.state()[0].command, QStringLiteral("OSH:0"));
  EXPECT_EQ(h.state()[0].id, first);
  EXPECT_FALSE(h.update(first, "cool-down", "PON"));  // the other entry's slug
  EXPECT_FALSE(h.update(first, "Warm Up", "PO\nN"));  // control character
  EXPECT_EQ(h.state()[0].command, QStringLiteral("OSH:0"));
  EXPECT_TRUE(h.update("no-such-id", "Other", "PON"));  // nothing has the id: list unchanged
  EXPECT_EQ(names(), (QStringList{"WARM   up!", "Cool Down"}));
}

TEST_F(CustomCommandsTest, ReorderTable) {
  // The target is a gap counted before the removal: moving 0 to 3 takes A out and puts it in front
  // of D, giving BCAD. Moving 1 to 2 therefore changes nothing, and 4 means the end. Indexes
  // outside the list leave it as it is.
  const struct {
    int from;
    int to;
    const char* result;
  } table[] = {
      {0, 3, "BCAD"}, {3, 0, "DABC"}, {0, 4, "BCDA"}, {1, 1, "ABCD"},  {1, 2, "ABCD"},
      {2, 1, "ACBD"}, {3, 3, "ABCD"}, {5, 0, "ABCD"}, {-1, 2, "ABCD"}, {0, 9, "ABCD"},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    // Drops the previous row's holder before the file is emptied, so the next holder starts from
    // an empty list.
    container.invalidate(customCommandsProvider);
    writeFile("[]");
    auto& h = holder();
    for (const char* n : {"A", "B", "C", "D"}) {
      clock->advanceMs(1);
      ASSERT_TRUE(h.add(n, "PON"));
    }
    h.reorder(c.from, c.to);
    EXPECT_EQ(names().join(""), QString::fromLatin1(c.result));
  }
}

TEST_F(CustomCommandsTest, ResolveBySlug) {
  auto& h = holder();
  ASSERT_TRUE(h.add("Warm Up Sequence", "VXX:LNSI3=+00100"));
  clock->advanceMs(1);
  ASSERT_TRUE(h.add("投影", "OSH:1"));
  EXPECT_EQ(h.resolveBySlug("warm-up-sequence"), QStringLiteral("VXX:LNSI3=+00100"));
  EXPECT_EQ(h.resolveBySlug(""), QStringLiteral("OSH:1"));
  // Lookup expects a finished slug and does not lower the case of its argument.
  EXPECT_EQ(h.resolveBySlug("Warm-Up-Sequence"), std::nullopt);
  EXPECT_EQ(h.resolveBySlug("nothing"), std::nullopt);
  h.remove(h.state()[0].id);
  EXPECT_EQ(h.resolveBySlug("warm-up-sequence"), std::nullopt);
}

TEST_F(CustomCommandsTest, FileIsCompactOrderedAndReadBack) {
  {
    auto& h = holder();
    ASSERT_TRUE(h.add("Warm Up", "PON"));
    clock->advanceMs(1);
    ASSERT_TRUE(h.add("预热", "VXX:LNSI3=+00100"));
    h.reorder(1, 0);
  }
  // The second command was added last and moved to the front, so the first id in the file equals
  // the current time and the other is 1000 microseconds older.
  const QString id0 = QString::number(clock->currentMicrosSinceEpoch());
  const QString id1 = QString::number(clock->currentMicrosSinceEpoch() - 1000);
  EXPECT_EQ(QString::fromUtf8(fileBytes()),
            QStringLiteral("[{\"id\":\"%1\",\"name\":\"预热\",\"command\":\"VXX:LNSI3=+00100\"},"
                           "{\"id\":\"%2\",\"name\":\"Warm Up\",\"command\":\"PON\"}]")
                .arg(id0, id1));
  container.invalidate(customCommandsProvider);
  EXPECT_EQ(names(), QStringList{});  // gone until next use
  holder();
  EXPECT_EQ(names(), (QStringList{"预热", "Warm Up"}));
}

TEST_F(CustomCommandsTest, UnreadableFilesGiveAnEmptyListAndAreOverwritten) {
  // A malformed element empties the whole list, valid neighbours included, whereas a well-formed
  // entry whose command holds a control character is skipped by itself.
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList names;
  } cases[] = {
      {"not json", "[{", {}},
      {"object root", R"({"id":"1","name":"A","command":"PON"})", {}},
      {"element not an object", R"([{"id":"1","name":"A","command":"PON"}, 3])", {}},
      {"number id", R"([{"id":1,"name":"A","command":"PON"}])", {}},
      {"missing command", R"([{"id":"1","name":"A"}])", {}},
      {"control character skipped",
       "[{\"id\":\"1\",\"name\":\"A\",\"command\":\"PON\\rPOF\"},{\"id\":\"2\",\"name\":\"B\",\"command\":\"POF\"}]",
       {"B"}},
      {"extra keys are fine", R"([{"id":"1","name":"A","command":"PON","x":0}])", {"A"}},
      {"nested too deeply",
       R"([{"id":"1","name":"A","command":"PON","x":)" + QByteArray(130000, '[') + QByteArray(130000, ']') + "}]",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    container.invalidate(customCommandsProvider);
    writeFile(c.bytes);
    holder();
    EXPECT_EQ(names(), c.names);
  }
  container.invalidate(customCommandsProvider);
  writeFile("garbage");
  clock->advanceMs(1);
  ASSERT_TRUE(holder().add("New", "PON"));
  EXPECT_TRUE(fileBytes().startsWith("[{\"id\":"));
}

TEST_F(CustomCommandsTest, ReleasedWhenUnwatchedAndReadAgainAtTheNextUse) {
  // Obtained with read, not through holder(), so no watcher keeps it alive; the QPointer turns
  // null when the object is deleted.
  QPointer<CustomCommandsNotifier> first = &container.read(customCommandsProvider);
  ASSERT_TRUE(first->add("A", "PON"));
  // Gives the event loop a turn, by the end of which the unwatched holder must be gone.
  QTest::qWait(0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(first.isNull());
  // Someone else changed the file meanwhile (the editor in another run, a hand edit).
  writeFile(R"([{"id":"9","name":"Warm Up Sequence","command":"OSH:1"}])");
  EXPECT_EQ(container.read(customCommandsProvider).resolveBySlug("warm-up-sequence"), QStringLiteral("OSH:1"));
}

TEST_F(CustomCommandsTest, WriteFailureKeepsThePublishedChange) {
  // The folder's place is taken by a file: nothing can be written below it.
  test::TempUserFolder other;
  ASSERT_TRUE(writeFileAtomically(other.folder(), "x"));
  // Obtained after the folder is blocked. The true result below reports that the command was
  // accepted, not that it was saved.
  auto& h = holder();
  EXPECT_TRUE(h.add("A", "PON"));
  EXPECT_EQ(names(), QStringList{"A"});
}

}  // namespace
}  // namespace halvex
