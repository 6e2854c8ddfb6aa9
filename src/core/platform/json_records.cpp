#include "core/platform/json_records.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "core/platform/json_document.h"

namespace halvex {

using Json = nlohmann::json;

const Json* JsonRecord::find(const char* key) const {
  const auto keys = _list->_shape->keys;
  // The readers ask with the same literals the shapes list, so a pointer usually matches.
  std::size_t k = 0;
  while (k < keys.size() && keys[k] != key && std::strcmp(keys[k], key) != 0) ++k;
  if (k == keys.size()) throw JsonRecordKeyNotKept{};
  for (std::uint32_t i = _list->_starts[_index]; i < _list->_starts[_index + 1]; ++i)
    if (_list->_keys[i] == k) return &_list->_values[i];
  return nullptr;
}

// What the scanner finds, followed by depth: 1 the root's members, 2 a list's entries, 3 an
// entry's members, 4 the elements of an array an entry keeps. Anything under a key nobody
// keeps is passed over by counting its brackets. Every method answers false to give up.
class JsonRecordReader {
 public:
  explicit JsonRecordReader(std::span<const JsonRecordShape> shapes) : _shapes(shapes), _lists(shapes.size()) {
    for (const auto& shape : shapes) _keyNames.emplace_back(shape.keys.begin(), shape.keys.end());
  }

  std::vector<JsonRecordListRead> take() { return std::move(_lists); }

  bool startObject() {
    if (!enter()) return false;
    if (_skipping) return ++_skipping, true;
    switch (_depth) {
      case 1:
        return true;
      case 2:
        return unkept();  // a list key holding an object
      case 3:
        return startEntry();
      case 4:
        return unkept();  // an object as a member's value
      default:
        return false;  // an object inside a kept array
    }
  }

  bool startArray() {
    if (!enter()) return false;
    if (_skipping) return ++_skipping, true;
    switch (_depth) {
      case 1:
        return false;  // the root is an array
      case 2:
        if (!_rootKey) return unkept();
        _list = &*(_lists[*_rootKey].list = JsonRecordList(_shapes[*_rootKey]));
        return true;
      case 3:
        return false;  // a list entry that is an array
      case 4:
        if (!_entryKey) return unkept();
        _array = Json::array();
        return true;
      default:
        return false;  // an array inside a kept array
    }
  }

  void endObject() {
    if (leaveSkipped()) return;
    if (_depth == 3) _list->_starts.push_back(static_cast<std::uint32_t>(_list->_keys.size()));
    --_depth;
  }

  void endArray() {
    if (leaveSkipped()) return;
    if (_depth == 4) {
      keep(std::move(_array));
    } else if (_depth == 2) {
      _list = nullptr;
      _rootKey.reset();
    }
    --_depth;
  }

  bool key(std::string_view k) {
    if (_skipping) return true;
    if (_depth == 1) {
      _rootKey.reset();
      for (std::size_t s = 0; s < _shapes.size(); ++s)
        if (k == _shapes[s].list) {
          if (_lists[s].present) return false;  // given twice: the whole document decides
          _lists[s].present = true;
          _rootKey = s;
        }
      return true;
    }
    // An entry's member.
    _entryKey.reset();
    const auto& keys = _keyNames[*_rootKey];
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (k == keys[i]) {
        for (std::uint32_t j = _list->_starts.back(); j < _list->_keys.size(); ++j)
          if (_list->_keys[j] == i) return false;  // given twice
        _entryKey = static_cast<std::uint8_t>(i);
        break;
      }
    return true;
  }

  bool scalar(Json&& value) {
    if (_skipping) return true;
    switch (_depth) {
      case 0:
        return false;  // the root is not an object
      case 1:
        if (_rootKey && !value.is_null()) return false;  // a list key holding a plain value
        _rootKey.reset();
        return true;
      case 2:
        return false;  // a list entry that is not an object
      case 3:
        keep(std::move(value));
        return true;
      default:
        _array.push_back(std::move(value));
        return true;
    }
  }

  // Whether a string at this point is kept: one passed over is only checked, not copied.
  bool wantsValue() const {
    return !_skipping && ((_depth == 1 && _rootKey) || (_depth == 3 && _entryKey) || _depth >= 4);
  }

 private:
  bool enter() { return ++_depth <= maxJsonNesting; }
  // A value under a key that nobody keeps is passed over; one under a kept key in a form the
  // shapes do not describe sends the file to the whole-document reader.
  bool unkept() {
    if ((_depth == 2 && _rootKey) || (_depth == 4 && _entryKey)) return false;
    _skipping = 1;
    return true;
  }
  bool leaveSkipped() {
    if (!_skipping) return false;
    --_skipping;
    --_depth;
    return true;
  }
  bool startEntry() {
    const auto& max = _list->_shape->maxEntries;
    return !max || _list->size() < *max;
  }
  void keep(Json&& value) {
    if (!_entryKey) return;
    _list->_values.push_back(std::move(value));
    _list->_keys.push_back(*_entryKey);
    _entryKey.reset();
  }

  std::span<const JsonRecordShape> _shapes;
  std::vector<std::vector<std::string_view>> _keyNames;  // each shape's keys, measured once
  std::vector<JsonRecordListRead> _lists;
  int _depth = 0;
  int _skipping = 0;  // open brackets of a value passed over
  std::optional<std::size_t> _rootKey;
  JsonRecordList* _list = nullptr;
  std::optional<std::uint8_t> _entryKey;
  Json _array;
};

namespace {

// Strict JSON (RFC 8259, UTF-8, no comments, nothing after the root), read as nlohmann's
// parser reads it. Anything unusual (a byte order mark, an integer beyond 64 bits, a number out
// of a double's range) is given up on: the whole-document reader takes it. The recursion is
// bounded by the reader's nesting limit.
class JsonScanner {
 public:
  JsonScanner(const QByteArray& bytes, JsonRecordReader& reader)
      : _p(bytes.constData()), _end(bytes.constData() + bytes.size()), _reader(reader) {}

  bool run() {
    skipSpace();
    if (!value()) return false;
    skipSpace();
    return _p == _end;
  }

 private:
  int peek() const { return _p < _end ? static_cast<unsigned char>(*_p) : -1; }
  void skipSpace() {
    while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
  }

  bool value() {
    switch (peek()) {
      case '{':
        return container(true);
      case '[':
        return container(false);
      case '"': {
        const bool wanted = _reader.wantsValue();
        std::string_view s;
        if (!string(s, wanted)) return false;
        return _reader.scalar(wanted ? Json(std::string(s)) : Json());
      }
      case 't':
        return literal("true", 4) && _reader.scalar(Json(true));
      case 'f':
        return literal("false", 5) && _reader.scalar(Json(false));
      case 'n':
        return literal("null", 4) && _reader.scalar(Json(nullptr));
      default:
        return number();
    }
  }

  // An object's members or an array's elements, up to the closing bracket.
  bool container(bool object) {
    ++_p;
    if (!(object ? _reader.startObject() : _reader.startArray())) return false;
    const int close = object ? '}' : ']';
    skipSpace();
    if (peek() == close) {
      ++_p;
    } else {
      for (;;) {
        skipSpace();
        if (object && !memberName()) return false;
        if (!value()) return false;
        skipSpace();
        const int c = peek();
        if (c < 0) return false;
        ++_p;
        if (c == close) break;
        if (c != ',') return false;
      }
    }
    if (object)
      _reader.endObject();
    else
      _reader.endArray();
    return true;
  }

  // A member's name and the colon after it.
  bool memberName() {
    if (peek() != '"') return false;
    std::string_view k;
    if (!string(k, true) || !_reader.key(k)) return false;
    skipSpace();
    if (peek() != ':') return false;
    ++_p;
    skipSpace();
    return true;
  }

  bool literal(const char* word, std::ptrdiff_t length) {
    if (_end - _p < length || std::memcmp(_p, word, static_cast<size_t>(length)) != 0) return false;
    _p += length;
    return true;
  }

  // A string's text: a view of the bytes when it has no escapes, else decoded into _decoded.
  // `wanted` false only checks it.
  bool string(std::string_view& out, bool wanted) {
    const char* start = ++_p;
    bool escaped = false;
    for (;;) {
      if (_p == _end) return false;
      const auto c = static_cast<unsigned char>(*_p);
      if (c == '"') break;
      if (c == '\\') {
        if (!escaped) _decoded.assign(start, _p);
        escaped = true;
        ++_p;
        if (!escape()) return false;
        continue;
      }
      if (c < 0x20) return false;
      const char* from = _p;
      if (c < 0x80)
        ++_p;
      else if (!utf8Sequence())
        return false;
      if (escaped) _decoded.append(from, _p);
    }
    if (wanted) out = escaped ? std::string_view(_decoded) : std::string_view(start, static_cast<size_t>(_p - start));
    ++_p;
    return true;
  }

  // One multi-byte character, by the ranges of well-formed UTF-8 (no overlong forms, no
  // surrogates, nothing beyond U+10FFFF).
  bool utf8Sequence() {
    const auto c = static_cast<unsigned char>(*_p);
    int more = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (_end - _p <= more) return false;
    for (int i = 1; i <= more; ++i) {
      const auto b = static_cast<unsigned char>(_p[i]);
      if (b < low || b > high) return false;
      low = 0x80;
      high = 0xBF;
    }
    _p += more + 1;
    return true;
  }

  bool hex4(std::uint32_t& v) {
    if (_end - _p < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *_p++;
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= std::uint32_t(c - '0');
      else if (c >= 'a' && c <= 'f')
        v |= std::uint32_t(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        v |= std::uint32_t(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  bool escape() {
    const int c = peek();
    if (c < 0) return false;
    ++_p;
    if (c == 'u') return unicodeEscape();
    constexpr std::string_view named = "\"\\/bfnrt", meant = "\"\\/\b\f\n\r\t";
    const auto at = named.find(static_cast<char>(c));
    if (at == std::string_view::npos) return false;
    _decoded.push_back(meant[at]);
    return true;
  }

  bool unicodeEscape() {
    std::uint32_t cp = 0;
    if (!hex4(cp)) return false;
    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate alone
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      std::uint32_t low = 0;
      if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u') return false;
      _p += 2;
      if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    if (cp < 0x80) {
      _decoded.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      _decoded.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      _decoded.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      _decoded.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      _decoded.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      _decoded.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      _decoded.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      _decoded.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      _decoded.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      _decoded.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return true;
  }

  bool digits() {
    const char* from = _p;
    while (_p < _end && *_p >= '0' && *_p <= '9') ++_p;
    return _p > from;
  }

  // A negative integer is a signed value, another integer an unsigned one, anything with a
  // fraction or an exponent a double: the types nlohmann gives them.
  bool number() {
    const char* start = _p;
    const bool negative = peek() == '-';
    if (negative) ++_p;
    if (peek() == '0')
      ++_p;
    else if (peek() < '1' || peek() > '9' || !digits())
      return false;
    bool integer = true;
    if (peek() == '.') {
      ++_p;
      if (!digits()) return false;
      integer = false;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++_p;
      if (peek() == '+' || peek() == '-') ++_p;
      if (!digits()) return false;
      integer = false;
    }
    if (integer && negative) {
      std::int64_t v = 0;
      const auto r = std::from_chars(start, _p, v);
      return r.ec == std::errc() && r.ptr == _p && _reader.scalar(Json(v));
    }
    if (integer) {
      std::uint64_t v = 0;
      const auto r = std::from_chars(start, _p, v);
      return r.ec == std::errc() && r.ptr == _p && _reader.scalar(Json(v));
    }
    double v = 0;
    const auto r = std::from_chars(start, _p, v);
    return r.ec == std::errc() && r.ptr == _p && _reader.scalar(Json(v));
  }

  const char* _p;
  const char* const _end;
  JsonRecordReader& _reader;
  std::string _decoded;
};

}  // namespace

std::optional<std::vector<JsonRecordListRead>> readJsonRecordLists(const QByteArray& bytes,
                                                                   std::span<const JsonRecordShape> shapes) {
  JsonRecordReader reader(shapes);
  if (!JsonScanner(bytes, reader).run()) return std::nullopt;
  return reader.take();
}

}  // namespace halvex
