/*
 * Tests how JSON is parsed under a nesting limit, how failures are located and worded, and how
 * user files are read. parseJsonDocument returns either a value or a kind of failure, with line
 * and column for syntax errors, and describeJsonFailure turns that into a sentence. The user file
 * functions add the check for a regular file of limited size and return a false result for
 * whatever they refuse.
 */
#include "core/platform/json_document.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "core/platform/file_io.h"

namespace halvex {
namespace {

// Gives nested empty arrays, so arrays(3) is "[[[]]]".
std::string arrays(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonDocumentTest, FailuresAndWhereTheyStand) {
  // Line and column count from 1 and are compared for syntax failures only; the zeros in the other
  // rows are fillers. A text cut off early is reported just past its end: {"a": has five
  // characters, so the column is 6.
  struct Case {
    const char* what;
    QByteArray bytes;
    JsonFailure failure;
    qsizetype line, column;
  } cases[] = {
      {"fine", R"({"a":[1,2,{"b":null}]})", JsonFailure::none, 0, 0},
      {"empty", "", JsonFailure::syntax, 1, 1},
      {"cut off", "{\"a\":", JsonFailure::syntax, 1, 6},
      {"second line", "{\"a\":1,\n  x}", JsonFailure::syntax, 2, 3},
      {"ill-formed UTF-8 in a text", "[\"\xff\"]", JsonFailure::syntax, 1, 3},
      {"number beyond a double", QByteArray("[") + QByteArray(400, '9') + "]", JsonFailure::numberOutOfRange, 0, 0},
      {"32 levels", QByteArray::fromStdString(arrays(maxJsonNesting)), JsonFailure::none, 0, 0},
      {"33 levels", QByteArray::fromStdString(arrays(maxJsonNesting + 1)), JsonFailure::tooDeep, 0, 0},
      {"33 levels of objects, unclosed", QByteArray(33, '{'), JsonFailure::tooDeep, 0, 0},
      // Brackets inside texts, also after escaped quotes and backslashes, do not count.
      {"brackets in texts", QByteArray::fromStdString(R"(["\"[[[", "\\", ")" + std::string(100, '{') + R"("])"),
       JsonFailure::none, 0, 0},
  };
  for (const auto& c : cases) {
    const JsonDocument d = parseJsonDocument(c.bytes);
    EXPECT_EQ(d.failure, c.failure) << c.what;
    EXPECT_EQ(d.value.has_value(), c.failure == JsonFailure::none) << c.what;
    if (c.failure == JsonFailure::syntax) {
      EXPECT_EQ(d.line, c.line) << c.what;
      EXPECT_EQ(d.column, c.column) << c.what;
    }
  }
}

TEST(JsonDocumentTest, MessagesAreShortAndOurOwn) {
  const QString file = QStringLiteral("The file");
  EXPECT_EQ(describeJsonFailure(parseJsonDocument("{\n\"a\" 1}"), file),
            QStringLiteral("The file is not valid JSON (line 2, column 5)"));
  // The number has five million digits, yet the message must not quote it.
  EXPECT_EQ(describeJsonFailure(parseJsonDocument(QByteArray(5'000'000, '8')), file),
            QStringLiteral("The file holds a number out of range"));
  // These brackets are also never closed, but the depth is what gets reported.
  EXPECT_EQ(describeJsonFailure(parseJsonDocument(QByteArray(100, '[')), file),
            QStringLiteral("The file nests arrays or objects deeper than 32 levels"));
  EXPECT_EQ(describeJsonFailure(parseJsonDocument("[]"), file), QString());
}

TEST(JsonDocumentTest, UserFiles) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("file.json"));
  EXPECT_FALSE(readUserJsonFile(path)) << "missing";
  ASSERT_TRUE(writeFileAtomically(path, "[1,"));
  EXPECT_FALSE(readUserJsonFile(path)) << "broken";
  // About 260,000 bytes is far below the size limit, so the nesting limit has to refuse it. A
  // parser that recursed once per level could run out of stack here.
  ASSERT_TRUE(writeFileAtomically(path, QByteArray::fromStdString("[" + arrays(130000) + "]")));
  EXPECT_FALSE(readUserJsonFile(path)) << "260 KB of nesting";

  // Nothing but a regular file of at most 16 MiB is read: a FIFO would block the start, a link
  // to a device or a huge file would fill the memory.
  const QString fifo = QDir(dir.path()).filePath(QStringLiteral("fifo.json"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_FALSE(readUserFile(fifo));
  const QString zero = QDir(dir.path()).filePath(QStringLiteral("zero.json"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
  EXPECT_FALSE(readUserJsonFile(zero));
  const QString large = QDir(dir.path()).filePath(QStringLiteral("large.json"));
  // The two brackets and maxUserFileBytes - 2 spaces make exactly the limit. Spaces are valid JSON
  // padding, so size alone decides between this file and the next one.
  ASSERT_TRUE(writeFileAtomically(large, "[" + QByteArray(maxUserFileBytes - 2, ' ') + "]"));
  EXPECT_TRUE(readUserJsonFile(large)) << "16 MiB exactly";
  ASSERT_TRUE(writeFileAtomically(large, "[" + QByteArray(maxUserFileBytes - 1, ' ') + "]"));
  EXPECT_FALSE(readUserFile(large)) << "one byte over";

  // Many keys in one object, the last of a repeated key winning.
  std::string many = "{";
  // Each pair ends in a comma, which the repeated "k5" below needs. The text then holds 100,001
  // pairs but only 100,000 different keys.
  for (int i = 0; i < 100000; ++i) many += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  many += R"("k5":"last"})";
  ASSERT_TRUE(writeFileAtomically(path, QByteArray::fromStdString(many)));
  const auto value = readUserJsonFile(path);
  ASSERT_TRUE(value && value->is_object());
  EXPECT_EQ(value->size(), 100000u);
  EXPECT_EQ(value->at("k99999"), 99999);
  EXPECT_EQ(value->at("k5"), "last");
}

TEST(JsonDocumentTest, Unsigned32) {
  // 4294967295 is the largest 32-bit value and 4294967296 the first beyond it. 1.0 is refused
  // although it is whole, because it is stored as a floating-point number.
  const auto v = nlohmann::json::parse(R"([0, 4294967295, -1, 4294967296, 1.0, "1", -9223372036854775808])");
  EXPECT_EQ(jsonUnsigned32(v[0]), 0u);
  EXPECT_EQ(jsonUnsigned32(v[1]), 0xFFFFFFFFu);
  for (size_t i = 2; i < v.size(); ++i) EXPECT_FALSE(jsonUnsigned32(v[i])) << v[i].dump();
  // The function must accept the ordered JSON type too. This 7 is built from an int and stored as
  // signed, while the parser stores non-negative numbers as unsigned.
  EXPECT_EQ(jsonUnsigned32(nlohmann::ordered_json(7)), 7u);
}

}  // namespace
}  // namespace halvex
