#include "core/platform/json_document.h"

#include <algorithm>

#include "core/platform/file_io.h"

namespace halvex {

namespace {

// Counts the nesting without building anything. Brackets inside strings do not count; a file
// that the parser would refuse anyway may be counted loosely, since the parser stops at its
// first fault and builds nothing beyond it.
bool nestsDeeperThan(const QByteArray& bytes, int limit) {
  int depth = 0;
  bool inString = false;
  const char* p = bytes.constData();
  const char* const end = p + bytes.size();
  for (; p < end; ++p) {
    const char c = *p;
    if (inString) {
      if (c == '\\')
        ++p;  // an escaped character never ends the string
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > limit) return true;
        break;
      case ']':
      case '}':
        depth = std::max(depth - 1, 0);
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

JsonDocument parseJsonDocument(const QByteArray& bytes) {
  JsonDocument d;
  if (nestsDeeperThan(bytes, maxJsonNesting)) {
    d.failure = JsonFailure::tooDeep;
    return d;
  }
  try {
    d.value = nlohmann::json::parse(bytes.cbegin(), bytes.cend());
  } catch (const nlohmann::json::parse_error& ex) {
    d.failure = JsonFailure::syntax;
    // ex.byte counts from 1 and stands on the character that did not fit (one past the last
    // at the end of the text).
    const qsizetype at = std::clamp<qsizetype>(static_cast<qsizetype>(ex.byte), 1, bytes.size() + 1);
    const QByteArrayView before(bytes.constData(), at - 1);
    const qsizetype lastBreak = before.lastIndexOf('\n');
    d.line = before.count('\n') + 1;
    d.column = at - (lastBreak + 1);
  } catch (const nlohmann::json::exception&) {
    // The parser's only other refusal: a number too large for a double.
    d.failure = JsonFailure::numberOutOfRange;
  }
  return d;
}

QString describeJsonFailure(const JsonDocument& d, const QString& subject) {
  switch (d.failure) {
    case JsonFailure::none:
      return {};
    case JsonFailure::syntax:
      return QStringLiteral("%1 is not valid JSON (line %2, column %3)").arg(subject).arg(d.line).arg(d.column);
    case JsonFailure::numberOutOfRange:
      return QStringLiteral("%1 holds a number out of range").arg(subject);
    case JsonFailure::tooDeep:
      return QStringLiteral("%1 nests arrays or objects deeper than %2 levels").arg(subject).arg(maxJsonNesting);
  }
  return {};
}

std::optional<QByteArray> readUserFile(const QString& path) { return readRegularFile(path, maxUserFileBytes).bytes; }

std::optional<nlohmann::json> readUserJsonFile(const QString& path) {
  const std::optional<QByteArray> bytes = readUserFile(path);
  if (!bytes) return std::nullopt;
  return parseJsonDocument(*bytes).value;
}

}  // namespace halvex
