/*
 * Checks how project files are read and written, by feeding JSON texts to the decoder and
 * comparing its contents, its error text or the bytes of a new encoding. Most inputs are assembled
 * as strings from a shared projector object plus a spliced tail, so one deviation from a good file
 * can be tried at a time. Reading goes through decodeProjectFile, whose answer must equal that of
 * the document reader, whether or not the one-pass reader can take the file. Passwords pass
 * through a fake protection that decoding and encoding share within a test, so what one writes the
 * other can open.
 */
#include "features/workspace/domain/project_file.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/platform/file_io.h"
#include "core/platform/json_document.h"
#include "support/fake_password_protection.h"
#include "support/scoped_time_zone.h"

namespace halvex {
namespace {

// A file that cannot be read comes back as an empty array, not as a failure. Callers have to check
// for emptiness themselves, or a missing fixture would show up only as a puzzling decode error.
QByteArray fixture(const char* name) {
  return readWholeFile(QStringLiteral(QT_TESTCASE_SOURCEDIR "/fixtures/") + QLatin1String(name)).value_or(QByteArray());
}

// A root object around one projector object (and whatever else is given).
QByteArray withNode(const std::string& node, const std::string& rest = "") {
  // Both arguments are pasted in unchecked. The node text may hold several objects separated by
  // commas, and the rest lands after the closing bracket of the list, so it must begin with its
  // own comma. That also makes broken files easy to build: a node text ending in a comma gives a
  // trailing comma in the list.
  return QByteArray::fromStdString(R"({"nodes":[)" + node + "]" + rest + "}");
}
// Uses the plain password key and whole-number positions on purpose: later tests rely on both
// being rewritten in another form on saving. The password is also the text that error messages are
// searched for, so changing it here means changing that search too.
const std::string plainNode =
    R"({"id":"n1","name":"P","ipAddress":"127.0.0.1","port":1024,"login":"","password":"pw","x":40,"y":40})";

// GoogleTest builds a new object of this class for each test, so a protection switched to fail in
// one test cannot affect the next.
class ProjectFileTest : public ::testing::Test {
 protected:
  ProjectFileReadResult decode(const QByteArray& bytes) { return decodeProjectFile(bytes, protection); }
  // EXPECT_TRUE records a failure but does not stop the test, so a failed decode returns empty
  // contents instead of reading an unset optional. Callers therefore assert the list sizes before
  // they index into them.
  ProjectFileContents decodeOk(const QByteArray& bytes) {
    auto r = decode(bytes);
    EXPECT_TRUE(r.contents) << r.error.toStdString();
    return r.contents.value_or(ProjectFileContents{});
  }
  // A failed encoding becomes a text that is no JSON, so a comparison with an expected file fails
  // visibly instead of the test reading an unset optional.
  QByteArray encode(const ProjectFileContents& c) { return encodeProjectFile(c, protection).value_or("<failed>"); }

  test::FakePasswordProtection protection;
};

TEST_F(ProjectFileTest, FullProjectRoundTripsByteForByte) {
  const QByteArray bytes = fixture("full_project.tovan");
  // Stops here if the fixture was not found, before the decode and the indexing below.
  ASSERT_FALSE(bytes.isEmpty());
  const ProjectFileContents c = decodeOk(bytes);

  ASSERT_EQ(c.groups.size(), 2);
  EXPECT_EQ(c.groups[0].name, QStringLiteral("舞台左侧"));
  EXPECT_EQ(c.groups[0].color, 0xFF2196F3u);
  ASSERT_EQ(c.nodes.size(), 3);
  EXPECT_EQ(c.nodes[0].password, QStringLiteral("secret"));
  EXPECT_EQ(c.nodes[2].password, QStringLiteral("pässwört"));
  EXPECT_EQ(c.nodes[1].password, QString());
  EXPECT_EQ(c.nodes[1].port, 10000);
  EXPECT_EQ(c.nodes[1].y, 20.25);
  EXPECT_FALSE(c.nodes[1].groupId.has_value());
  // Equality covers the run-time fields as well, so a node fresh from a file must equal its own
  // copy with those fields reset.
  EXPECT_EQ(c.nodes[0], c.nodes[0].withTransientReset());  // run-time fields at their defaults
  ASSERT_EQ(c.tasks.size(), 3);
  EXPECT_EQ(c.tasks[0].scheduleType, ScheduleType::once);
  // Moments are local wall-clock times: QDateTime built from a date and a time alone uses the
  // system's zone, and the file text carries no offset.
  EXPECT_EQ(c.tasks[0].oneTimeAt, QDateTime(QDate(2025, 3, 1), QTime(18, 30)));
  EXPECT_EQ(c.tasks[0].lastRunAt, QDateTime(QDate(2025, 3, 1), QTime(18, 31, 0, 125)));
  EXPECT_FALSE(c.tasks[0].enabled);
  EXPECT_EQ(c.tasks[1].target, ScheduleTarget::group);
  EXPECT_EQ(c.tasks[1].targetGroupId, QStringLiteral("g2"));
  EXPECT_EQ(c.tasks[2].weekdays, (QList<int>{6, 7}));
  ASSERT_TRUE(c.computers && c.computerGroups);
  ASSERT_EQ(c.computers->size(), 2);
  EXPECT_EQ(c.computers->at(0).notes, QStringLiteral("左侧机柜"));
  EXPECT_FALSE(c.computers->at(1).groupId.has_value());
  ASSERT_EQ(c.computerGroups->size(), 1);

  // Comparing whole texts also pins key order, number form and spacing, which a field-by-field
  // check would miss. The fixture must therefore stay in exactly the form the encoder writes.
  // Converting to std::string makes a mismatch print as readable text.
  EXPECT_EQ(encode(c).toStdString(), bytes.toStdString());
}

TEST_F(ProjectFileTest, EmptyProjectIsWrittenWithEveryKey) {
  EXPECT_EQ(encode({}).toStdString(),
            R"({"version":3,"groups":[],"nodes":[],"scheduledTasks":[],"computers":[],"computerGroups":[]})");
}

TEST_F(ProjectFileTest, ReadFailures) {
  std::string many = R"({"nodes":[)";
  // Builds 501 copies, one more than a file may hold; the first gets no comma before it, so the
  // list is well formed and only its length is at fault.
  for (int i = 0; i < 501; ++i) many += (i ? "," : "") + plainNode;
  many += "]}";
  // Left without its closing brace so that a case can add keys before closing it. The keys here
  // are enough for a valid task, so the added key is the only fault.
  const std::string task = R"({"id":"t","name":"T","command":"PON","commandLabel":"Power On")";
  struct Case {
    const char* what;
    QByteArray file;
    const char* message;  // the error contains it
  } cases[] = {
      {"not JSON", "{\"nodes\":[", "The project file is not valid JSON (line 1, column 11)"},
      {"cut off inside a password", R"({"nodes":[{"id":"n","password":"pw-secret)",
       "is not valid JSON (line 1, column"},
      {"bad literal after a password", "{\"nodes\":[{\"password\":\"pw-secret\",\n x",
       "is not valid JSON (line 2, column 2)"},
      {"root not an object", "[]", "The project file is not a JSON object"},
      {"no nodes", R"({"groups":[]})", "nodes: must be an array"},
      {"null nodes", R"({"nodes":null})", "nodes: must be an array"},
      {"501 projectors", QByteArray::fromStdString(many), "Project contains too many nodes (501); maximum is 500"},
      {"node not an object", R"({"nodes":[1]})", "nodes[0]: must be an object"},
      {"port as text",
       withNode(R"({"id":"n","name":"P","ipAddress":"i","port":"1024","login":"","password":"","x":1,"y":1})"),
       "nodes[0]: \"port\" must be an integer"},
      {"port as real",
       withNode(R"({"id":"n","name":"P","ipAddress":"i","port":1024.0,"login":"","password":"","x":1,"y":1})"),
       "\"port\" must be an integer"},
      {"null x", withNode(R"({"id":"n","name":"P","ipAddress":"i","port":1,"login":"","password":"","x":null,"y":1})"),
       "\"x\" must be a number"},
      {"no password at all", withNode(R"({"id":"n","name":"P","ipAddress":"i","port":1,"login":"","x":1,"y":1})"),
       "\"password\" must be a string"},
      {"protected password a number",
       withNode(R"({"id":"n","name":"P","ipAddress":"i","port":1,"login":"","passwordProtected":5,"x":1,"y":1})"),
       "\"passwordProtected\" must be a string"},
      {"numeric group id",
       withNode(R"({"id":"n","name":"P","ipAddress":"i","port":1,"login":"","password":"","x":1,"y":1,"groupId":7})"),
       "\"groupId\" must be a string"},
      {"second node bad after a good one", withNode(plainNode + R"(,{"id":1})"), "nodes[1]: \"id\" must be a string"},
      {"groups not an array", withNode(plainNode, R"(,"groups":{})"), "groups: must be an array"},
      {"group colour real", withNode(plainNode, R"(,"groups":[{"id":"g","name":"G","color":1.5}])"),
       "groups[0]: \"color\" must be an integer"},
      {"group colour negative", withNode(plainNode, R"(,"groups":[{"id":"g","name":"G","color":-1}])"),
       "groups[0]: \"color\" must be a 32-bit ARGB value (0 to 4294967295)"},
      {"group colour past 32 bits", withNode(plainNode, R"(,"groups":[{"id":"g","name":"G","color":4294967296}])"),
       "groups[0]: \"color\" must be a 32-bit ARGB value"},
      {"group without name", withNode(plainNode, R"(,"groups":[{"id":"g","color":1}])"), "\"name\" must be a string"},
      {"tasks not an array", withNode(plainNode, R"(,"scheduledTasks":"x")"), "scheduledTasks: must be an array"},
      {"task weekday as text", withNode(plainNode, R"(,"scheduledTasks":[)" + task + R"(,"weekdays":[1,"2"]}])"),
       "scheduledTasks[0]: \"weekdays\" must be an array of integers"},
      {"task weekday as real", withNode(plainNode, R"(,"scheduledTasks":[)" + task + R"(,"weekdays":[1.0]}])"),
       "\"weekdays\" must be an array of integers"},
      {"task enabled as text", withNode(plainNode, R"(,"scheduledTasks":[)" + task + R"(,"enabled":"yes"}])"),
       "\"enabled\" must be true or false"},
      {"task without label", withNode(plainNode, R"(,"scheduledTasks":[{"id":"t","name":"T","command":"PON"}])"),
       "\"commandLabel\" must be a string"},
      {"task date a number", withNode(plainNode, R"(,"scheduledTasks":[)" + task + R"(,"oneTimeAt":5}])"),
       "\"oneTimeAt\" must be a string"},
      {"computers not an array", withNode(plainNode, R"(,"computers":{})"), "computers: must be an array"},
      {"computer without hardware address",
       withNode(plainNode, R"(,"computers":[{"id":"c","name":"C","ipAddress":"127.0.0.2"}])"), "computers[0]"},
      {"computer groups not an array though computers are fine",
       withNode(plainNode, R"(,"computers":[],"computerGroups":5)"), "computerGroups: must be an array"},
      {"computer group colour as text",
       withNode(plainNode, R"(,"computerGroups":[{"id":"g","name":"G","color":"blue"}])"), "computerGroups[0]"},
      // The first fault in reading order is the one told, wherever the keys stand.
      {"a bad projector before a bad list", R"({"groups":5,"nodes":[{"id":1}]})", "nodes[0]: \"id\" must be a string"},
      {"a bad group before bad computers", withNode(plainNode, R"(,"computers":5,"groups":[{"id":"g"}])"),
       "groups[0]: \"name\" must be a string"},
  };
  for (const auto& c : cases) {
    const auto r = decode(c.file);
    // One bad entry fails the whole open: no partly read project comes back, even when a good
    // projector stood before the bad one.
    EXPECT_FALSE(r.contents) << c.what;
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.message))) << c.what << ": " << r.error.toStdString();
    // Two letters are enough, since the passwords in these files start with them. Messages that
    // name the password keys still pass, because p and w never stand side by side in those names.
    EXPECT_FALSE(r.error.contains(QStringLiteral("pw"))) << c.what;  // no password text in messages
  }
}

// The value 3 gives [[[]]]. The parentheses matter: with braces, std::string would take the count
// as a character of its own.
std::string nestedArrays(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Nesting deeper than the format holds fails before anything recursive (conversions,
// comparisons, the writer) sees it, wherever it stands; brackets inside texts do not count.
TEST_F(ProjectFileTest, DeepNestingFailsTheOpen) {
  // Builds 5000 objects, each the only value of the one around it, with the number 1 at the centre
  // and as many closing braces after it.
  std::string deepObjects;
  for (int i = 0; i < 5000; ++i) deepObjects += "{\"a\":";
  deepObjects += "1" + std::string(5000, '}');
  // Ends right after a key with no value, so a case must append the value and the brace that
  // closes the projector.
  const std::string nodeWith =
      R"({"id":"n","name":"P","ipAddress":"i","port":1,"login":"","password":"","x":1,"y":1,"more":)";
  struct Case {
    const char* what;
    // The case one level too deep has the root object plus 32 arrays, 33 levels in all. The text
    // that is never closed must still be reported as too deep, so depth has to be noticed before
    // the end of the text is reached.
    QByteArray file;
  } cases[] = {
      {"computers, 10 KB", withNode(plainNode, R"(,"computers":)" + nestedArrays(5000))},
      {"computer groups, 260 KB", withNode(plainNode, R"(,"computerGroups":)" + nestedArrays(130000))},
      {"objects under a key nobody reads", withNode(plainNode, R"(,"extra":)" + deepObjects)},
      {"inside a projector", withNode(nodeWith + nestedArrays(100) + "}")},
      {"one level too many", withNode(plainNode, R"(,"extra":)" + nestedArrays(maxJsonNesting))},
      {"never closed", QByteArray(200000, '[')},
  };
  for (const auto& c : cases) {
    const auto r = decode(c.file);
    EXPECT_FALSE(r.contents) << c.what;
    // The whole message is compared, and the 32 in it is written out by hand, so it has to change
    // together with maxJsonNesting.
    EXPECT_EQ(r.error, QStringLiteral("The project file nests arrays or objects deeper than 32 levels")) << c.what;
  }
  // The root object and 31 arrays make 32 levels.
  EXPECT_EQ(decodeOk(withNode(plainNode, R"(,"extra":)" + nestedArrays(maxJsonNesting - 1))).nodes.size(), 1);
  // The escaped quote near the start and the escaped backslash before the closing quote are traps
  // for a bracket counter. If it took the first for the end of the text, it would count 100000
  // brackets as nesting; if it took the closing quote for an escaped one, it would run on into the
  // next key.
  const std::string bracketsInTexts = R"({"id":"n","name":"\"[)" + std::string(100000, '[') +
                                      R"(\\","ipAddress":"{{{{","port":1,"login":"","password":"","x":1,"y":1})";
  const auto texts = decodeOk(withNode(bracketsInTexts));
  ASSERT_EQ(texts.nodes.size(), 1);
  // One quote, one bracket, the run of 100000 brackets and one backslash make 100003 characters
  // once the escapes are resolved.
  EXPECT_EQ(texts.nodes[0].name.size(), 100003);
  EXPECT_EQ(texts.nodes[0].ipAddress, QStringLiteral("{{{{"));
}

// The one-pass reader takes files in the form we write them, and what it takes reads exactly as
// the whole document reads; anything else it leaves to the document reader, which then says
// what the file holds or what is wrong with it.
TEST_F(ProjectFileTest, OnePassReaderAgreesWithTheDocumentReader) {
  // Like the task text below, this is left open: each case appends its own keys and the closing
  // brace.
  const std::string node = R"({"id":"n","name":"P","ipAddress":"i","port":1,"login":"","password":"pw","x":1,"y":1)";
  const std::string task = R"({"id":"t","name":"T","command":"PON","commandLabel":"On")";
  // Closes the task and the list itself, so a case passes only the extra keys, starting with a
  // comma.
  const auto withTask = [&](const std::string& rest) {
    return withNode(plainNode, R"(,"scheduledTasks":[)" + task + rest + "}]");
  };
  std::string deepest = R"(,"extra":)" + nestedArrays(maxJsonNesting - 1);
  struct Case {
    const char* what;
    QByteArray file;
    // Tells whether the one-pass reader must take the file. False does not mean the file is bad,
    // only that the reader must decline it; what the document reader makes of it is not fixed
    // here. Several cases sit on either side of a limit: a port of 18446744073709551615 still fits
    // 64 unsigned bits and is taken, one more is declined.
    bool onePass;
  } cases[] = {
      {"the full fixture", fixture("full_project.tovan"), true},
      {"escapes", withNode(node + R"(,"groupId":"\"q\" \\ \/ \b\f\n\r\t \u00e9\u4E2D \ud83d\ude00"})"), true},
      {"an escaped key", withNode(R"({"i\u0064":"n","name":"P","ipAddress":"i","port":1,"login":"",)"
                                  R"("password":"","x":1,"y":1})"),
       true},
      {"raw UTF-8", withNode(node + R"(,"groupId":"舞台 ü 😀"})"), true},
      {"white space everywhere", " \r\n\t{ \"nodes\" : [ " + QByteArray::fromStdString(plainNode) + " ] } \n", true},
      {"keys nobody reads, nested", withNode(node + R"(,"more":{"a":[1,{"b":null}],"c":"x"}})", R"(,"v":[[{}]])"),
       true},
      {"nesting at the limit under a key nobody reads", withNode(plainNode, deepest), true},
      {"numbers of every form",
       withNode(R"({"id":"n","name":"P","ipAddress":"i","port":-0,"login":"","password":"","x":-1.5e2,"y":1E-2})",
                R"(,"groups":[{"id":"g","name":"G","color":0},{"id":"h","name":"H","color":4294967295}])"),
       true},
      {"large ports", withNode(R"({"id":"n","name":"P","ipAddress":"i","port":18446744073709551615,"login":"",)"
                               R"("password":"","x":0.0,"y":-0})"),
       true},
      {"nulls for what may be absent",
       withNode(node + R"(,"groupId":null,"passwordProtected":null})",
                R"(,"groups":null,"scheduledTasks":null,"computers":null,"computerGroups":null)"),
       true},
      {"tasks with every key",
       withTask(R"(,"target":"group","targetGroupId":"g","scheduleType":"weekly","oneTimeAt":null,)"
                R"("timeOfDay":"07:05","weekdays":[1,3,5],"enabled":false,"lastRunAt":"2025-03-01T07:05:00.125456")"),
       true},
      {"a target of another type", withTask(R"(,"target":7,"scheduleType":true)"), true},
      {"computers", withNode(plainNode, R"(,"computers":[{"id":"c","name":"C","ipAddress":"i","macAddress":"m",)"
                                        R"("notes":"n","groupId":null}],"computerGroups":[{"id":"g","name":"G"}])"),
       true},
      // Left to the document reader.
      {"a key given twice in a projector", withNode(node + R"(,"name":"Q"})"), false},
      {"a list given twice", withNode(plainNode, R"(,"nodes":[])"), false},
      {"a target that is an object", withTask(R"(,"target":{"a":1})"), false},
      {"weekdays holding an array", withTask(R"(,"weekdays":[[1]])"), false},
      {"no projector list", R"({"groups":[]})", false},
      {"a projector list of null", R"({"nodes":null})", false},
      {"a projector that is not an object", R"({"nodes":[1]})", false},
      {"a list that is a text", withNode(plainNode, R"(,"groups":"g")"), false},
      {"a root array", "[]", false},
      {"a byte order mark", "\xEF\xBB\xBF" + withNode(plainNode), false},
      {"one level too many", withNode(plainNode, R"(,"extra":)" + nestedArrays(maxJsonNesting)), false},
      {"an integer beyond 64 bits", withNode(R"({"id":"n","name":"P","ipAddress":"i","port":18446744073709551616,)"
                                             R"("login":"","password":"","x":1,"y":1})"),
       false},
      {"a number beyond a double", withNode(plainNode, R"(,"extra":1e400)"), false},
      {"a missing key", withNode(R"({"id":"n"})"), false},
      {"a value of the wrong type", withNode(node + R"(,"groupId":1})"), false},
      {"a trailing comma", withNode(plainNode + ","), false},
      {"text after the root", withNode(plainNode) + " x", false},
      {"an overlong UTF-8 form", withNode(node + "," + R"("groupId":")" + "\xC0\x80" + R"("})"), false},
      {"a surrogate in UTF-8", withNode(node + "," + R"("groupId":")" + "\xED\xA0\x80" + R"("})"), false},
      {"a lone surrogate escape", withNode(node + R"(,"groupId":"\ud800"})"), false},
      {"a control character", withNode(node + "," + R"("groupId":")" + "\t" + R"("})"), false},
      {"a leading zero", withNode(R"({"id":"n","name":"P","ipAddress":"i","port":01,"login":"","password":"",)"
                                  R"("x":1,"y":1})"),
       false},
      {"cut short", withNode(plainNode).left(30), false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    // Catches a fixture that could not be read, which would otherwise be tried as an empty file.
    // The one case meant to be empty is exempt, found by its name; the std::string makes this
    // compare text, not pointers.
    ASSERT_FALSE(c.file.isEmpty() && std::string(c.what) != "empty") << c.what;
    const std::optional<ProjectFileContents> quick = decodeProjectFileInOnePass(c.file, protection);
    const ProjectFileReadResult whole = decodeProjectFileDocument(c.file, protection);
    // The document reader's error is printed along with a mismatch because it often tells why the
    // quick reader declined.
    EXPECT_EQ(quick.has_value(), c.onePass) << c.what << ": " << whole.error.toStdString();
    // Agreement is required in one direction: whatever the quick reader takes, the document reader
    // must take too and read alike. A decline is not compared, because declining is always allowed
    // to fall back.
    if (quick) {
      // Has to be an ASSERT, since the next line reads through the optional.
      ASSERT_TRUE(whole.contents) << c.what;
      EXPECT_TRUE(*quick == *whole.contents) << c.what;
    }
    // What the program calls gives the document reader's answer either way.
    const ProjectFileReadResult read = decode(c.file);
    EXPECT_EQ(read.error, whole.error) << c.what;
    EXPECT_EQ(read.contents.has_value(), whole.contents.has_value()) << c.what;
    if (read.contents && whole.contents) {
      EXPECT_TRUE(*read.contents == *whole.contents) << c.what;
    }
  }
}

// Open errors are short texts of our own: the file's content may hold passwords, and a run of
// digits may be megabytes long.
TEST_F(ProjectFileTest, OpenErrorsNeverQuoteTheFile) {
  // About 5.2 million characters each. Repeating one character makes any quoted piece of the file
  // easy to find in a message.
  const std::string digits(5 * 1024 * 1024, '7');
  const std::string letters(5 * 1024 * 1024, 'p');
  struct Case {
    const char* what;
    QByteArray file;
    const char* message;
  } cases[] = {
      {"a 5 MB number under a key nobody reads", withNode(plainNode, R"(,"extra":)" + digits),
       "The project file holds a number out of range"},
      {"a 5 MB port", QByteArray::fromStdString(R"({"nodes":[{"port":)" + digits + "}]}"),
       "The project file holds a number out of range"},
      {"a 5 MB number as the whole file", QByteArray::fromStdString(digits),
       "The project file holds a number out of range"},
      {"a 5 MB text never closed", QByteArray::fromStdString(R"({"nodes":[],"name":")" + letters),
       "The project file is not valid JSON (line 1, column"},
      {"a 5 MB word", QByteArray::fromStdString(R"({"nodes":[],"name":)" + letters),
       "The project file is not valid JSON (line 1, column"},
  };
  for (const auto& c : cases) {
    const auto r = decode(c.file);
    EXPECT_FALSE(r.contents) << c.what;
    // Only the first 200 characters are printed on failure; if a message did quote the file, the
    // test log would otherwise take megabytes.
    EXPECT_TRUE(r.error.startsWith(QString::fromUtf8(c.message))) << c.what << ": " << r.error.left(200).toStdString();
    // Leaves room for the longest message here: with a seven-digit column the syntax error comes
    // to 59 characters.
    EXPECT_LT(r.error.size(), 80) << c.what;
    // Looks for two in a row because a single p stands in the word project, and a column number
    // may hold a single 7.
    EXPECT_FALSE(r.error.contains(QStringLiteral("77")) || r.error.contains(QStringLiteral("pp"))) << c.what;
  }
}

// The accepted side of the limit, whose other side is the case of 501 in ReadFailures. All the
// copies share one id, so this also shows that the reader neither rejects nor merges projectors
// with equal ids.
TEST_F(ProjectFileTest, FiveHundredProjectorsOpen) {
  std::string file = R"({"nodes":[)";
  for (int i = 0; i < 500; ++i) file += (i ? "," : "") + plainNode;
  file += "]}";
  EXPECT_EQ(decodeOk(QByteArray::fromStdString(file)).nodes.size(), 500);
}

// A position off the canvas comes to its nearest edge (1e308 would overflow the canvas's
// integer arithmetic); one on it keeps its exact value.
TEST_F(ProjectFileTest, PositionsAreClampedOntoTheCanvas) {
  // Positions are kept as text so that they reach the reader exactly as a file would spell them.
  // The limits differ, 2880 across and 2900 down. The last row uses the extremes of 64-bit
  // integers: read as signed, 18446744073709551615 would turn into -1 and land on 0 instead of
  // 2880.
  struct Case {
    const char* x;
    const char* y;
    double wantX;
    double wantY;
  } cases[] = {
      {"1e308", "-1e308", 2880, 0},
      {"-0.5", "2900.000001", 0, 2900},
      {"2880", "2900", 2880, 2900},
      {"0", "0", 0, 0},
      {"1234.5678901234567", "0.1", 1234.5678901234567, 0.1},
      {"18446744073709551615", "-9223372036854775808", 2880, 0},
  };
  for (const auto& c : cases) {
    const std::string node = R"({"id":"n","name":"P","ipAddress":"i","port":1,"login":"","password":"","x":)" +
                             std::string(c.x) + R"(,"y":)" + c.y + "}";
    const auto read = decodeOk(withNode(node));
    ASSERT_EQ(read.nodes.size(), 1) << c.x;
    // Compares exactly, not within a tolerance: a position inside the canvas must not change by
    // even the last bit.
    EXPECT_EQ(read.nodes[0].x, c.wantX) << c.x;
    EXPECT_EQ(read.nodes[0].y, c.wantY) << c.y;
  }
}

TEST_F(ProjectFileTest, LenientReads) {
  const auto onlyNodes = decodeOk(R"({"nodes":[]})");
  EXPECT_TRUE(onlyNodes.nodes.isEmpty() && onlyNodes.groups.isEmpty() && onlyNodes.tasks.isEmpty());
  // A missing list of groups or tasks reads as empty, but for computers and their groups the
  // contents keep absent apart from empty. Null counts as absent, while [] gives a list that is
  // set and has no entries.
  EXPECT_FALSE(onlyNodes.computers || onlyNodes.computerGroups);
  const auto nulls =
      decodeOk(R"({"nodes":[],"groups":null,"scheduledTasks":null,"computers":null,"computerGroups":null})");
  EXPECT_FALSE(nulls.computers || nulls.computerGroups);
  const auto emptied = decodeOk(R"({"nodes":[],"computers":[],"computerGroups":[]})");
  ASSERT_TRUE(emptied.computers && emptied.computerGroups);
  EXPECT_TRUE(emptied.computers->isEmpty());

  // A port out of range is moved to the nearest of 1 and 65535 and does not fail the open, so 0
  // becomes 1 and 70000 becomes 65535. This differs from group colours, where a value outside the
  // range is an error.
  struct Port {
    const char* value;
    int port;
  } ports[] = {{"0", 1}, {"-5", 1}, {"1", 1}, {"65535", 65535}, {"70000", 65535}, {"18446744073709551615", 65535}};
  for (const auto& p : ports) {
    const std::string node = R"({"id":"n","name":"P","ipAddress":"i","port":)" + std::string(p.value) +
                             R"(,"login":"","password":"","x":1.5,"y":2})";
    const auto c = decodeOk(withNode(node));
    ASSERT_EQ(c.nodes.size(), 1);
    EXPECT_EQ(c.nodes[0].port, p.port) << p.value;
  }
  // Both ends of the colour range are valid, and 4294967295 is 0xFFFFFFFF, so the value needs all
  // 32 bits unsigned.
  const auto colours = decodeOk(
      withNode(plainNode, R"(,"groups":[{"id":"a","name":"A","color":0},{"id":"b","name":"B","color":4294967295}])"));
  ASSERT_EQ(colours.groups.size(), 2);
  EXPECT_EQ(colours.groups[0].color, 0u);
  EXPECT_EQ(colours.groups[1].color, 0xFFFFFFFFu);

  // Run-time state is not taken from a file: the key is skipped like one nobody knows, and the
  // projector starts out unselected even though the file says true.
  const std::string unknownKeys =
      R"({"id":"n","name":"P","ipAddress":"i","port":1,"login":"","password":"","x":1,"y":1,"isSelected":true,"powerStatus":"on"})";
  EXPECT_FALSE(decodeOk(withNode(unknownKeys, R"(,"extra":1)")).nodes[0].isSelected);
}

TEST_F(ProjectFileTest, IntegersAndMissingKeysAreWrittenInTheirFileForm) {
  // x given as an integer and a group without "oscAddress" come back as 40.0 and "".
  const auto c = decodeOk(withNode(plainNode, R"(,"groups":[{"id":"g","name":"G","color":4280391411}])"));
  EXPECT_EQ(c.groups[0].oscAddress, QString());
  // The file had no computer lists, yet both are written as empty arrays, so the difference
  // between absent and empty does not outlast a save.
  EXPECT_EQ(
      encode(c).toStdString(),
      R"({"version":3,"groups":[{"id":"g","name":"G","color":4280391411,"oscAddress":""}],)"
      R"("nodes":[{"id":"n1","name":"P","ipAddress":"127.0.0.1","port":1024,"login":"","passwordProtected":"FAKE:cHc=","x":40.0,"y":40.0}],)"
      R"("scheduledTasks":[],"computers":[],"computerGroups":[]})");
}

TEST_F(ProjectFileTest, PasswordsLegacyProtectedAndForeign) {
  struct Case {
    const char* what;
    // Pasted into the projector object as they stand, so a case can give either key, both, or a
    // null.
    const char* passwordKeys;
    const char* password;
  } cases[] = {
      {"legacy plain password", R"("password":"old")", "old"},
      {"protected wins over plain", R"("passwordProtected":"FAKE:bmV3","password":"old")", "new"},
      {"null protected falls back to plain", R"("passwordProtected":null,"password":"old")", "old"},
      {"foreign blob reads empty", R"("passwordProtected":"AQIDBA==")", ""},
  };
  for (const auto& c : cases) {
    const std::string node = R"({"id":"n","name":"P","ipAddress":"i","port":1,"login":"",)" +
                             std::string(c.passwordKeys) + R"(,"x":1,"y":1})";
    const auto contents = decodeOk(withNode(node));
    ASSERT_EQ(contents.nodes.size(), 1) << c.what;
    // A blob the protection cannot open does not fail the open: the projector is read with an
    // empty password, and the rest of the project stays usable.
    EXPECT_EQ(contents.nodes[0].password, QString::fromUtf8(c.password)) << c.what;
  }
  // Saving a legacy file again protects the password and drops the plain key.
  const QByteArray again = encode(decodeOk(withNode(plainNode)));
  // The quotes belong to the search: without them the new key, which begins with the same word,
  // would match as well.
  EXPECT_FALSE(again.contains("\"password\""));
  EXPECT_TRUE(again.contains("\"passwordProtected\":\"FAKE:cHc=\""));
}

TEST_F(ProjectFileTest, UnreadablePasswordIsKeptAsStored) {
  // Canonical form, so that a save must give back the very same bytes.
  const QByteArray file =
      R"({"version":3,"groups":[],"nodes":[{"id":"n1","name":"P","ipAddress":"127.0.0.1","port":1024,)"
      R"("login":"admin","passwordProtected":"AQAAANCMnd8BFdERjHoAwE/Cl+sBAAAA","x":40.0,"y":40.0}],)"
      R"("scheduledTasks":[],"computers":[],"computerGroups":[]})";
  const ProjectFileContents c = decodeOk(file);
  ASSERT_EQ(c.nodes.size(), 1);
  EXPECT_EQ(c.nodes[0].password, QString());
  // The stored text is kept beside the empty password. Without it, saving a project here would
  // overwrite a password that may still be readable elsewhere.
  EXPECT_EQ(c.nodes[0].keptProtectedPassword, QStringLiteral("AQOOMNIEnm5JWhCWrLuJyL/Aw+sNVFGN"));
  EXPECT_EQ(encode(c).toStdString(), file.toStdString());

  // Writing it back needs no key.
  protection.failProtect = true;
  EXPECT_EQ(encode(c).toStdString(), file.toStdString());
  protection.failProtect = false;

  // The same empty password given again (an edit that left the field alone) keeps it; a new
  // one replaces it.
  ProjectFileContents unchanged = c;
  // copyWith compares the given password with the present one: empty against empty is no change,
  // so the kept text survives.
  unchanged.nodes[0] = c.nodes[0].copyWith({.login = QStringLiteral("admin"), .password = QString()});
  EXPECT_EQ(encode(unchanged).toStdString(), file.toStdString());
  ProjectFileContents changed = c;
  changed.nodes[0] = c.nodes[0].copyWith({.password = QStringLiteral("new")});
  // The kept text must go as soon as a real password is set, or the save would write the old blob
  // in place of the new password.
  EXPECT_FALSE(changed.nodes[0].keptProtectedPassword);
  const QByteArray rewritten = encode(changed);
  EXPECT_TRUE(rewritten.contains(R"("passwordProtected":"FAKE:bmV3")"));
  EXPECT_FALSE(rewritten.contains("AQAAANCM"));
}

TEST_F(ProjectFileTest, DateTimesKeepTheirMicroseconds) {
  const QByteArray file =
      R"({"version":3,"groups":[],"nodes":[],"scheduledTasks":[{"id":"t","name":"T","command":"PON",)"
      R"("commandLabel":"Power On","target":"all","scheduleType":"once","oneTimeAt":"2025-03-01T18:30:00.123456",)"
      R"("enabled":true,"lastRunAt":"2025-03-01T18:31:00.000001"}],"computers":[],"computerGroups":[]})";
  const ProjectFileContents c = decodeOk(file);
  ASSERT_EQ(c.tasks.size(), 1);
  // QDateTime holds milliseconds only, so the six digits are split: 123456 becomes 123 in the
  // moment and 456 in a field beside it. Both are needed to write the text back unchanged.
  EXPECT_EQ(c.tasks[0].oneTimeAt, QDateTime(QDate(2025, 3, 1), QTime(18, 30, 0, 123)));
  EXPECT_EQ(c.tasks[0].oneTimeAtMicroseconds, 456);
  EXPECT_EQ(c.tasks[0].lastRunAtMicroseconds, 1);
  EXPECT_EQ(encode(c).toStdString(), file.toStdString());

  struct Case {
    // Reading then formatting gives the canonical spelling. For .1234 the digits are a fraction,
    // not a count: 123 milliseconds and 400 microseconds, written as .123400.
    const char* read;
    const char* written;
  } cases[] = {
      {"2025-03-01T18:30:00.100000", "2025-03-01T18:30:00.100"},  // no microseconds: three digits
      {"2025-03-01T18:30:00.1234", "2025-03-01T18:30:00.123400"},
      {"2025-03-01T18:30:00.1234567", "2025-03-01T18:30:00.123456"},  // below the microsecond: dropped
      {"2025-03-01 18:30:00.000999", "2025-03-01T18:30:00.000999"},
      {"2025-03-01T18:30", "2025-03-01T18:30:00.000"},
  };
  for (const auto& k : cases) {
    const auto t = parseProjectDateTime(QString::fromLatin1(k.read));
    ASSERT_TRUE(t) << k.read;
    EXPECT_EQ(formatProjectDateTime(t->at, t->microseconds), QString::fromLatin1(k.written)) << k.read;
  }

  // A new moment comes without the old one's microseconds.
  const ScheduledTask moved = c.tasks[0].copyWith({.oneTimeAt = QDateTime(QDate(2025, 3, 2), QTime(9, 0))});
  // Had the old 456 stayed, nine o'clock would be written as 09:00:00.000456. The microseconds of
  // the last run belong to another moment and are left alone.
  EXPECT_EQ(moved.oneTimeAtMicroseconds, 0);
  EXPECT_EQ(moved.lastRunAtMicroseconds, 1);
}

TEST_F(ProjectFileTest, TaskFallbacksAndDates) {
  const std::string head = R"({"id":"t","name":"T","command":"PON","commandLabel":"Power On")";
  // Three tasks from the same unclosed head. Target and schedule type fall back to all and daily
  // when unknown, and a target may even be a number. A date that is text but cannot be parsed is
  // dropped, whereas a date that is not text at all fails the open, as ReadFailures shows.
  const auto c = decodeOk(withNode(
      plainNode,
      R"(,"scheduledTasks":[)" + head + R"(,"target":"selected","scheduleType":"hourly","oneTimeAt":"tomorrow"},)" +
          head +
          R"(,"target":5,"scheduleType":"once","oneTimeAt":"2025-03-01 18:30:05","enabled":null,"lastRunAt":"2025-03-01T18:31:00.123456"},)" +
          head + R"(,"target":"group","targetGroupId":null,"weekdays":null}])"));
  ASSERT_EQ(c.tasks.size(), 3);
  EXPECT_EQ(c.tasks[0].target, ScheduleTarget::all);
  EXPECT_EQ(c.tasks[0].scheduleType, ScheduleType::daily);
  EXPECT_FALSE(c.tasks[0].oneTimeAt.has_value());
  EXPECT_TRUE(c.tasks[0].enabled);
  EXPECT_EQ(c.tasks[1].target, ScheduleTarget::all);
  EXPECT_EQ(c.tasks[1].scheduleType, ScheduleType::once);
  EXPECT_EQ(c.tasks[1].oneTimeAt, QDateTime(QDate(2025, 3, 1), QTime(18, 30, 5)));
  EXPECT_EQ(c.tasks[1].lastRunAt, QDateTime(QDate(2025, 3, 1), QTime(18, 31, 0, 123)));
  EXPECT_EQ(c.tasks[1].lastRunAtMicroseconds, 456);
  EXPECT_TRUE(c.tasks[1].enabled);
  EXPECT_EQ(c.tasks[2].target, ScheduleTarget::group);
  // A task aimed at a group may come out of a file without a group id, so code that uses the
  // target has to allow for that.
  EXPECT_FALSE(c.tasks[2].targetGroupId.has_value());
  EXPECT_FALSE(c.tasks[2].weekdays.has_value());

  // Each part is padded to full width and the milliseconds are written even when small: 7 becomes
  // 007.
  EXPECT_EQ(formatProjectDateTime(QDateTime(QDate(2025, 3, 1), QTime(8, 5, 9, 7))),
            QStringLiteral("2025-03-01T08:05:09.007"));
  EXPECT_EQ(parseProjectDateTime(QStringLiteral("2025-03-01T18:30")),
            (ProjectDateTime{QDateTime(QDate(2025, 3, 1), QTime(18, 30)), 0}));
  EXPECT_FALSE(parseProjectDateTime(QStringLiteral("2025-13-01T18:30:00")).has_value());
}

// Clocks in Berlin go from 02:00 to 03:00 on 28 March 2027: 02:30 never comes. The text is
// valid, so the task keeps it, writes it back as it was, and is due from 03:00 on.
TEST_F(ProjectFileTest, OneTimeMomentInADaylightSavingGap) {
  // Must stand before the first local QDateTime and live to the end of the test, as the gap exists
  // only while this zone is in force.
  const test::ScopedTimeZone berlin("Europe/Berlin");
  const QByteArray file =
      R"({"version":3,"groups":[],"nodes":[],"scheduledTasks":[{"id":"t","name":"T","command":"PON",)"
      R"("commandLabel":"Power On","target":"all","scheduleType":"once","oneTimeAt":"2027-03-28T02:30:00.000",)"
      R"("enabled":true}],"computers":[],"computerGroups":[]})";
  const ProjectFileContents c = decodeOk(file);
  ASSERT_EQ(c.tasks.size(), 1);
  const ScheduledTask& t = c.tasks[0];
  ASSERT_TRUE(t.oneTimeAt && t.oneTimeAt->isValid());
  // The moment held is the end of the gap, 03:00, not 03:30 as adding the lost hour would give.
  // The text of the file is kept separately, which is why the encoding below still says 02:30.
  EXPECT_EQ(*t.oneTimeAt, QDateTime(QDate(2027, 3, 28), QTime(3, 0)));
  EXPECT_EQ(encode(c).toStdString(), file.toStdString());
  EXPECT_FALSE(isTaskDue(t, QDateTime(QDate(2027, 3, 28), QTime(1, 59, 30))));
  EXPECT_TRUE(isTaskDue(t, QDateTime(QDate(2027, 3, 28), QTime(3, 0, 0, 5))));

  // Other spellings of a skipped time keep their text too; a new moment replaces it.
  const auto spaced = parseProjectDateTime(QStringLiteral("2027-03-28 02:00"));
  ASSERT_TRUE(spaced);
  EXPECT_TRUE(spaced->skipped);
  EXPECT_EQ(spaced->at, QDateTime(QDate(2027, 3, 28), QTime(3, 0)));
  // The gap starts at exactly 02:00, so that is the first skipped minute and 01:59 the last real
  // one before it.
  EXPECT_FALSE(parseProjectDateTime(QStringLiteral("2027-03-28T01:59:00.000"))->skipped);
  const ScheduledTask moved = t.copyWith({.oneTimeAt = QDateTime(QDate(2027, 3, 29), QTime(9, 0))});
  // The kept spelling goes with the old moment; if it stayed, the save would write 02:30 on the
  // 28th instead of the new time.
  EXPECT_FALSE(moved.oneTimeAtAsWritten);
  EXPECT_TRUE(encode({.tasks = {moved}}).contains(R"("oneTimeAt":"2027-03-29T09:00:00.000")"));
}

TEST_F(ProjectFileTest, WriteFailures) {
  ProjectFileContents c;
  ProjectorNode n;
  n.id = QStringLiteral("n");
  // JSON has no form for NaN, so the encoder must refuse and give a reason, not write a file that
  // cannot be read back.
  n.x = std::nan("");
  c.nodes = {n};
  QString error;
  EXPECT_FALSE(encodeProjectFile(c, protection, &error));
  EXPECT_FALSE(error.isEmpty());

  // More projectors than a file may hold: saved, it could never be opened again.
  c.nodes = QList<ProjectorNode>(maxProjectNodes + 1, ProjectorNode{});
  EXPECT_FALSE(encodeProjectFile(c, protection, &error));
  EXPECT_EQ(error, QStringLiteral("The project holds 501 projectors; a project file holds at most 500"));
  // Exactly 500 default projectors are accepted, which shows that it was the count alone that
  // failed above, not their empty fields.
  c.nodes.resize(maxProjectNodes);
  EXPECT_TRUE(encodeProjectFile(c, protection, &error));

  c.nodes = {n};
  // The copied projector still carries the NaN; clearing it leaves the failing protection as the
  // only cause of error. No password was set on it, so even a projector without one goes through
  // the protection when it is saved.
  c.nodes[0].x = 0;
  protection.failProtect = true;
  EXPECT_FALSE(encodeProjectFile(c, protection, &error));
  EXPECT_EQ(error, protection.failReason);  // the protection's own reason (which key file, what is wrong)
}

}  // namespace
}  // namespace halvex
