#pragma once

#include <QByteArray>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <vector>

namespace halvex {

// The keys of one list of a file's root object that a reader asks for: each entry keeps only
// these, every other key is passed over. `maxEntries` (when set) is the most the reader takes.
struct JsonRecordShape {
  const char* list;
  std::span<const char* const> keys;
  std::optional<std::size_t> maxEntries;
};

// Asked of an entry for a key its shape does not keep: the reader is wrong, not the file, and
// the caller falls back to the whole document.
struct JsonRecordKeyNotKept {};

class JsonRecordList;

// One entry of a list: answers the calls a record reader makes of a JSON object.
class JsonRecord {
 public:
  JsonRecord(const JsonRecordList& list, std::size_t index) : _list(&list), _index(index) {}
  bool is_object() const { return true; }
  // The value stored under `key`, or end() when the entry has none.
  const nlohmann::json* find(const char* key) const;
  const nlohmann::json* end() const { return nullptr; }

 private:
  const JsonRecordList* _list;
  std::size_t _index;
};

// The entries of one list, in file order: answers the calls a reader makes of a JSON array.
class JsonRecordList {
 public:
  explicit JsonRecordList(const JsonRecordShape& shape) : _shape(&shape) { _starts.push_back(0); }
  bool is_array() const { return true; }
  std::size_t size() const { return _starts.size() - 1; }
  JsonRecord operator[](std::size_t i) const { return JsonRecord(*this, i); }

 private:
  friend class JsonRecord;
  friend class JsonRecordReader;
  const JsonRecordShape* _shape;
  // Every entry's kept values one after another; entry i holds [_starts[i], _starts[i + 1]).
  std::vector<nlohmann::json> _values;
  std::vector<std::uint8_t> _keys;
  std::vector<std::uint32_t> _starts;
};

// A list key of the root: not there, there as null, or a list.
struct JsonRecordListRead {
  bool present = false;
  std::optional<JsonRecordList> list;  // none when absent or null
};

// Reads the root object's lists in one pass, without building the document: one result per
// shape, in the shapes' order. None when the file holds anything the shapes do not describe
// plainly: not valid JSON, nesting deeper than maxJsonNesting, a root that is not an object, a
// list key given twice or not holding an array, an entry that is not an object, a kept key given
// twice in one entry or holding an object, a list longer than its maxEntries. The caller then
// reads the whole document, which says what is wrong or takes the rarer form.
std::optional<std::vector<JsonRecordListRead>> readJsonRecordLists(const QByteArray& bytes,
                                                                   std::span<const JsonRecordShape> shapes);

}  // namespace halvex
