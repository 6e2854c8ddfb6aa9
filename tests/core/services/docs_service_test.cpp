/*
 * Checks the OSC reference page against the path table and a running OSC service, then the writing
 * and opening of the page file. commandRows turns the HTML back into rows; one test compares them
 * with the table, another sends them as messages and looks at the commands that come out. The file
 * tests work in a temporary user folder with a fake desktop opener, and read failures from the
 * captured debug output.
 */
#include "core/services/docs_service.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/platform/file_io.h"
#include "core/services/osc_path_table.h"
#include "core/services/osc_service.h"
#include "support/debug_output_capture.h"
#include "support/fake_desktop_opener.h"
#include "support/osc_test_peer.h"
#include "support/temp_user_folder.h"

namespace halvex {
namespace {

struct PageRow {
  QString section;
  QString path;
  QString description;
  bool operator==(const PageRow&) const = default;
};
// Lets gtest print a row as text when a comparison fails; it is found by argument-dependent
// lookup, so it has to stay in the namespace of PageRow.
std::ostream& operator<<(std::ostream& os, const PageRow& r) {
  return os << r.section.toStdString() << " | " << r.path.toStdString() << " | " << r.description.toStdString();
}

// The command rows of the page, read back from its HTML as a browser would group them.
std::vector<PageRow> commandRows(const QString& page) {
  std::vector<PageRow> rows;
  // The body is matched lazily and across line breaks, so it ends at the first closing tag. A
  // greedy match would run on to the last section and swallow those between.
  static const QRegularExpression sectionRe(
      QStringLiteral("<section id=\"[^\"]+\">\\s*<h2>([^<]+)</h2>(.*?)</section>"),
      QRegularExpression::DotMatchesEverythingOption);
  // Both cells must hold plain text and the row must end after the second, so the three-cell rows
  // of the outgoing status table do not match.
  static const QRegularExpression rowRe(QStringLiteral("<tr><td><code>([^<]+)</code></td><td>([^<]+)</td></tr>"));
  for (auto s = sectionRe.globalMatch(page); s.hasNext();) {
    const auto section = s.next();
    // The header pair marks a command table; sections that explain things or list other values are
    // passed over.
    if (!section.captured(2).contains(QStringLiteral("<th>Command</th><th>Description</th>"))) continue;
    for (auto r = rowRe.globalMatch(section.captured(2)); r.hasNext();) {
      const auto row = r.next();
      rows.push_back({section.captured(1), row.captured(1), row.captured(2)});
    }
  }
  return rows;
}

TEST(OscReferencePageTest, CommandRowsAreThePathTableGroupedByFamilyInTableOrder) {
  std::vector<PageRow> expected;
  // The outer loop sets the order of the groups and the inner one keeps the table's order within a
  // group, even where the table mixes families.
  for (const auto& section : oscPathSections())
    for (const auto& e : oscPathTable())
      if (e.section == section.section) expected.push_back({section.caption, e.path, QString::fromUtf8(e.description)});
  const auto rows = commandRows(DocsService::oscReferencePage());
  EXPECT_EQ(rows, expected);
  // The comparison above takes both sides from the same table, so an entry lost there would go
  // unnoticed. The fixed total, and the counts per section that add up to it, catch that.
  ASSERT_EQ(rows.size(), 103u);

  std::map<QString, int> perSection;
  for (const auto& r : rows) ++perSection[r.section];
  const std::map<QString, int> counts{
      {"Power", 2},           {"Shutter", 20},   {"OSD", 2},          {"Input", 7},
      {"Lens Shift", 14},     {"Focus", 6},      {"Zoom", 6},         {"Test Patterns", 23},
      {"Picture Mode", 8},    {"Back Color", 4}, {"Startup Logo", 3}, {"Projection Method", 6},
      {"Quad Pixel Drive", 2}};
  EXPECT_EQ(perSection, counts);

  // Literal rows pin the wording itself, which the comparison with the table cannot do, and show
  // that the dashes survive the way through UTF-8.
  const std::vector<PageRow> samples{
      {"Shutter", "shutter-fade-in/0", "Set shutter fade-in duration — instant (0 s)"},
      {"Shutter", "shutter-fade-out/0.5", "Shutter fade-out 0.5 s"},
      {"Lens Shift", "lens/shift/up/slow", "Shift lens up — slow speed"},
      {"Zoom", "zoom/out/fast", "Zoom out (wide) — fast speed"},
      {"Input", "input/displayport", "Select DisplayPort"},
      {"Test Patterns", "testpattern/cross-hatch", "Cross-hatch (white)"},
      {"Picture Mode", "picture-mode/rec709", "Rec.709 mode"},
      {"Projection Method", "projection/rear-auto", "Rear, auto-detect orientation"},
  };
  for (const auto& s : samples) EXPECT_NE(std::find(rows.begin(), rows.end(), s), rows.end()) << s;
}

TEST(OscReferencePageTest, EveryListedPathRunsItsCommandOnTheServer) {
  test::DebugOutputCapture debug;
  OscService service;
  std::vector<QString> commands;
  // The outer lambda is no coroutine: it records the command during the call itself. The inner
  // coroutine captures nothing, so it does not depend on its closure, which is gone once the call
  // returns.
  service.onCommand = [&](QString cmd, std::optional<QString>, bool) -> QCoro::Task<std::optional<QString>> {
    commands.push_back(cmd);
    return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
  };
  test::OscTestPeer peer;
  const quint16 port = test::freeUdpPort();
  ASSERT_TRUE(service.start("127.0.0.1", port, "127.0.0.1", peer.port()));
  const auto rows = commandRows(DocsService::oscReferencePage());
  for (const auto& r : rows) peer.send(test::oscMessage("/tovan/all/" + r.path.toUtf8()), port);
  // An end marker: it is sent last from the same socket, so once the service complains about it,
  // the messages before it have been handled. This relies on loopback keeping the order.
  peer.send(test::oscMessage("/done"), port);
  ASSERT_TRUE(debug.waitForLine("OSC: Unrecognized address: /done"));
  // Has to stop the test on a mismatch, since the loop below indexes commands by row.
  ASSERT_EQ(commands.size(), rows.size());
  // Comparing by index checks the order of arrival as well as the text. The lookup result is
  // dereferenced unchecked, which relies on the rows coming from the path table.
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(commands[i], findOscPath(rows[i].path)->command.wireText()) << rows[i];
  EXPECT_TRUE(debug.linesStartingWith("OSC: Unknown").isEmpty());
}

TEST(OscReferencePageTest, FixedPartsOfThePage) {
  const QString page = DocsService::oscReferencePage();
  const QStringList present{
      "<html lang=\"en\">",
      "<meta charset=\"UTF-8\">",
      "<meta name=\"viewport\"",
      "<style>",
      "<title>OSC Reference — Telvane</title>",
      "<h1>OSC Reference</h1>",
      "Telvane — Open Sound Control integration guide",
      "<h2>Contents</h2>",
      "/tovan/all/<span class=\"placeholder\">{command}</span>",
      "/tovan/group/<span class=\"placeholder\">{group-name}</span>/<span class=\"placeholder\">{command}</span>",
      "<code>/tovan/all/power/on</code>",
      "<code>/tovan/all/shutter/open</code>",
      "<code>/tovan/group/stage/shutter/open</code>",
      "<code>/tovan/group/auditorium/power/off</code>",
      "<p class=\"note\">OSC messages do not carry arguments — the address alone determines the action.</p>",
      "/tovan/all/custom/<span class=\"placeholder\">{slug}</span>",
      "/tovan/group/<span class=\"placeholder\">{group-name}</span>/custom/<span class=\"placeholder\">{slug}</span>",
      "<code>warm-up-sequence</code>",
      "<code>/tovan/all/custom/warm-up-sequence</code>",
      "<h2>Outgoing Status Messages</h2>",
      "<tr><td><code>/tovan/status/online</code></td><td>int</td><td>The number of connected projectors "
      "changes</td></tr>",
      "<tr><td><code>/tovan/status/offline</code></td><td>int</td><td>The number of offline projectors "
      "changes</td></tr>",
      "<tr><td><code>/tovan/status/warning</code></td><td>int</td><td>The number of projectors with errors or "
      "unauthorized status changes</td></tr>",
      "Sending <code>/tovan/status</code> (no arguments) requests all three values immediately, bypassing change "
      "detection.",
  };
  for (const auto& p : present) EXPECT_TRUE(page.contains(p)) << p.toStdString();
  // The page has to work from disk without a network, so it may hold no script, no outside address
  // and nothing that loads another file.
  for (const char* absent : {"<script", "http://", "https://", " src=", "<link"})
    EXPECT_FALSE(page.contains(QLatin1String(absent))) << absent;

  // Checks both ends of a contents link: its target must exist as a section id, and the captions
  // must come in page order. A caption may be shorter than the heading, as with "Outgoing Status".
  static const QRegularExpression linkRe(QStringLiteral("<li><a href=\"#([^\"]+)\">([^<]+)</a></li>"));
  QStringList captions;
  for (auto m = linkRe.globalMatch(page); m.hasNext();) {
    const auto link = m.next();
    captions.append(link.captured(2));
    EXPECT_TRUE(page.contains("<section id=\"" + link.captured(1) + "\">")) << link.captured(1).toStdString();
  }
  EXPECT_EQ(captions, (QStringList{"Sending Commands", "Power", "Shutter", "OSD", "Input", "Lens Shift", "Focus",
                                   "Zoom", "Test Patterns", "Picture Mode", "Back Color", "Startup Logo",
                                   "Projection Method", "Quad Pixel Drive", "Custom Commands", "Outgoing Status"}));
}

TEST(DocsServiceTest, WritesThePageAnewEachTimeAndOpensIt) {
  test::TempUserFolder folder;
  test::DebugOutputCapture debug;
  auto opener = std::make_shared<test::FakeDesktopOpener>();
  const DocsService docs(opener);
  const QString path = folder.file("osc_reference.html");
  EXPECT_FALSE(QFileInfo::exists(folder.folder()));

  EXPECT_TRUE(docs.openOscReference());  // creates the missing folder
  EXPECT_EQ(DocsService::oscReferencePath(), path);
  EXPECT_EQ(readWholeFile(path), DocsService::oscReferencePage().toUtf8());
  // Changed content makes the second call prove something: a call that kept an existing file would
  // leave this text in place.
  ASSERT_TRUE(writeFileAtomically(path, "edited by hand"));
  EXPECT_TRUE(docs.openOscReference());
  EXPECT_EQ(readWholeFile(path), DocsService::oscReferencePage().toUtf8());
  // Two entries, because a rewritten page is opened again and not just saved.
  EXPECT_EQ(opener->opened, (QList<QUrl>{QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
  EXPECT_TRUE(debug.lines().isEmpty());
}

TEST(DocsServiceTest, FailuresGoToTheDebugOutputOnly) {
  test::TempUserFolder folder;
  test::DebugOutputCapture debug;
  auto opener = std::make_shared<test::FakeDesktopOpener>();
  const DocsService docs(opener);

  // The opener fails after the page has been written, so this case leaves a file behind.
  opener->error = QStringLiteral("no browser");
  EXPECT_FALSE(docs.openOscReference());
  EXPECT_EQ(debug.lines(), QStringList{"DocsService: error opening OSC reference — no browser"});

  // The page's place is a folder: nothing can be written there, and nothing is opened.
  opener->error.reset();
  opener->opened.clear();
  debug.clear();
  // The file left by the failed opening has to go before a folder can take its name.
  ASSERT_TRUE(QFile::remove(folder.file("osc_reference.html")));
  ASSERT_TRUE(QDir().mkpath(folder.file("osc_reference.html")));
  EXPECT_FALSE(docs.openOscReference());
  ASSERT_EQ(debug.lines().size(), 1);
  // The text after the prefix is the reason for the failed write and is left open here.
  EXPECT_TRUE(debug.lines()[0].startsWith("DocsService: error opening OSC reference — "));
  EXPECT_TRUE(opener->opened.isEmpty());

  // The next call starts again from the beginning.
  ASSERT_TRUE(QDir(folder.file("osc_reference.html")).removeRecursively());
  EXPECT_TRUE(docs.openOscReference());
  EXPECT_EQ(opener->opened.size(), 1);
}

}  // namespace
}  // namespace halvex
