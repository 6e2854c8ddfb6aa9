#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace halvex {

// Far deeper than any of our files nests (a project's task weekdays stand four levels down),
// and far from the depth at which the recursive JSON conversions, comparisons and writers run
// out of stack.
inline constexpr int maxJsonNesting = 32;

enum class JsonFailure { none, syntax, numberOutOfRange, tooDeep };

struct JsonDocument {
  std::optional<nlohmann::json> value;  // none on failure
  JsonFailure failure = JsonFailure::none;
  // Where a syntax error was found (1-based), for the message.
  qsizetype line = 0;
  qsizetype column = 0;
};

// The whole text of a file as plain JSON, whose objects look keys up fast (callers that write
// a file keep its key order themselves). Nesting deeper than maxJsonNesting is refused before
// anything is parsed. Never throws.
JsonDocument parseJsonDocument(const QByteArray& bytes);

// A short message of our own for a failure, `subject` first ("The project file is not valid
// JSON (line 3, column 7)"). It never quotes the file: the text may be part of a password, and
// a run of digits may be megabytes long.
QString describeJsonFailure(const JsonDocument& document, const QString& subject);

// A JSON integer from 0 to 2^32 - 1 (an ARGB colour), or none for any other value: a colour
// outside that range would otherwise wrap to another colour (-1 to 4294967295).
template <class Json>
std::optional<quint32> jsonUnsigned32(const Json& v) {
  if (v.is_number_unsigned()) {
    const auto u = v.template get<std::uint64_t>();
    if (u <= std::numeric_limits<quint32>::max()) return static_cast<quint32>(u);
  } else if (v.is_number_integer()) {
    const auto i = v.template get<std::int64_t>();
    if (i >= 0 && i <= std::int64_t{std::numeric_limits<quint32>::max()}) return static_cast<quint32>(i);
  }
  return std::nullopt;
}

// Far beyond any per-user file we write (a settings file is a few hundred bytes, the recent
// list ten paths), small enough that a hostile one cannot exhaust the memory.
inline constexpr qint64 maxUserFileBytes = 16 * 1024 * 1024;

// The bytes of a per-user file (settings, custom commands, recent projects, favourites), or
// none when it is missing, unreadable, not a regular file or over maxUserFileBytes. The caller
// then starts from its defaults and leaves the file as it is.
std::optional<QByteArray> readUserFile(const QString& path);
// Its value, or none also when it is not JSON or nested too deeply.
std::optional<nlohmann::json> readUserJsonFile(const QString& path);

}  // namespace halvex
