#include "features/workspace/domain/project_file.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/platform/file_io.h"
#include "core/platform/json_document.h"
#include "core/platform/json_records.h"
#include "features/computer_manager/domain/computer_json.h"
#include "features/workspace/domain/card_position.h"

namespace halvex {

using nlohmann::ordered_json;

namespace {

std::string utf8(const QString& s) { return s.toStdString(); }

const char* targetName(ScheduleTarget t) { return t == ScheduleTarget::group ? "group" : "all"; }

// The switch has no default, so a compiler can warn when an enumerator is added; the return after
// it covers values outside the enum.
const char* scheduleTypeName(ScheduleType t) {
  switch (t) {
    case ScheduleType::once:
      return "once";
    case ScheduleType::daily:
      return "daily";
    case ScheduleType::weekly:
      return "weekly";
  }
  return "daily";
}

// ---- writing ----------------------------------------------------------------------------

struct EncodeFailure {
  QString message;
};

// An ordered object with room for its keys: growing one copies every value already in it.
ordered_json objectFor(size_t keys) {
  ordered_json o = ordered_json::object();
  // The count is a capacity, not a limit: pass the largest number of keys the record can have,
  // optional ones included, such as 12 for a task.
  o.get_ptr<ordered_json::object_t*>()->reserve(keys);
  return o;
}

double finiteCoordinate(double v) {
  // JSON has no NaN or infinity; writing them as null would make the file unreadable.
  if (!std::isfinite(v)) throw EncodeFailure{QStringLiteral("A projector position is not a finite number")};
  return v;
}

ordered_json encodeGroup(const ProjectorGroup& g) {
  ordered_json o = objectFor(4);
  o["id"] = utf8(g.id);
  o["name"] = utf8(g.name);
  // Widened as unsigned so that an opaque colour stays positive: 0xFF000000 is written as
  // 4278190080, which the reader's 0 to 4294967295 range accepts.
  o["color"] = static_cast<std::uint64_t>(g.color);
  o["oscAddress"] = utf8(g.oscAddress);
  return o;
}

// The stored form of every projector's password, in node order: protected in one go (the key
// is looked up once), and one that could not be read when the file was opened as it was stored.
QStringList storedPasswords(const QList<ProjectorNode>& nodes, PasswordProtection& protection) {
  QStringList plain;
  for (const auto& n : nodes)
    if (!n.keptProtectedPassword) plain.append(n.password);
  QStringList blobs;
  if (!plain.isEmpty()) {
    QString whyNot;
    auto protectedAll = protection.protectAll(plain, &whyNot);
    if (!protectedAll || protectedAll->size() != plain.size())
      throw EncodeFailure{whyNot.isEmpty() ? QStringLiteral("A projector password could not be protected") : whyNot};
    blobs = std::move(*protectedAll);
  }
  QStringList stored;
  stored.reserve(nodes.size());
  qsizetype next = 0;
  for (const auto& n : nodes) stored.append(n.keptProtectedPassword ? *n.keptProtectedPassword : blobs[next++]);
  return stored;
}

ordered_json encodeNode(const ProjectorNode& n, const QString& protectedPassword) {
  ordered_json o = objectFor(10);
  o["id"] = utf8(n.id);
  o["name"] = utf8(n.name);
  o["ipAddress"] = utf8(n.ipAddress);
  o["port"] = n.port;
  o["login"] = utf8(n.login);
  o["passwordProtected"] = utf8(protectedPassword);
  o["x"] = finiteCoordinate(n.x);
  o["y"] = finiteCoordinate(n.y);
  if (n.groupId) o["groupId"] = utf8(*n.groupId);
  return o;
}

ordered_json encodeTask(const ScheduledTask& t) {
  ordered_json o = objectFor(12);
  o["id"] = utf8(t.id);
  o["name"] = utf8(t.name);
  o["command"] = utf8(t.command);
  o["commandLabel"] = utf8(t.commandLabel);
  o["target"] = targetName(t.target);
  if (t.targetGroupId) o["targetGroupId"] = utf8(*t.targetGroupId);
  o["scheduleType"] = scheduleTypeName(t.scheduleType);
  if (t.oneTimeAt)
    o["oneTimeAt"] = utf8(t.oneTimeAtAsWritten ? *t.oneTimeAtAsWritten
                                               : formatProjectDateTime(*t.oneTimeAt, t.oneTimeAtMicroseconds));
  if (t.timeOfDay) o["timeOfDay"] = utf8(*t.timeOfDay);
  if (t.weekdays) {
    ordered_json days = ordered_json::array();
    for (int d : *t.weekdays) days.push_back(d);
    o["weekdays"] = std::move(days);
  }
  o["enabled"] = t.enabled;
  if (t.lastRunAt) o["lastRunAt"] = utf8(formatProjectDateTime(*t.lastRunAt, t.lastRunAtMicroseconds));
  return o;
}

// ---- reading ----------------------------------------------------------------------------

// Read into plain JSON: key order does not matter when reading, and building ordered objects
// copies every value already inserted each time an object grows.
using Json = nlohmann::json;

// Expects a value already known to be a string; get_ref throws a JSON type error for anything
// else.
QString text(const Json& v) { return QString::fromStdString(v.get_ref<const std::string&>()); }

struct ReadFailure {
  QString message;
};

// Joins place and problem into one message, for example: nodes[3]: "port" must be an integer.
[[noreturn]] void fail(const QString& where, const QString& what) {
  throw ReadFailure{where + QStringLiteral(": ") + what};
}

const Json* findIn(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}
const Json* findIn(const JsonRecord& record, const char* key) { return record.find(key); }

// Looks one key up in an entry (an object of the document, or a record read in one pass),
// telling a missing key from a null one.
template <class Object>
class Entry {
 public:
  // Where it stands ("nodes[3]") is only spelt out for an error message.
  Entry(const Object& value, const char* list, size_t index) : _object(value), _list(list), _index(index) {
    if (!value.is_object()) fail(where(), QStringLiteral("must be an object"));
  }

  const Json* find(const char* key) const { return findIn(_object, key); }
  // Present and not null.
  const Json* given(const char* key) const {
    const Json* v = find(key);
    return v && !v->is_null() ? v : nullptr;
  }

  // Absent, null and wrongly typed values all fail; an empty string is accepted.
  QString requiredString(const char* key) const {
    const Json* v = find(key);
    if (!v || !v->is_string()) wrongType(key, "a string");
    return text(*v);
  }
  // Null counts as absent, but a value of another type is still an error rather than none.
  std::optional<QString> optionalString(const char* key) const {
    const Json* v = given(key);
    if (!v) return std::nullopt;
    if (!v->is_string()) wrongType(key, "a string");
    return text(*v);
  }
  // `ok` tests the JSON type before the caller converts the value, and `expected` completes the
  // "must be ..." message when the test fails.
  const Json& required(const char* key, bool ok(const Json&), const char* expected) const {
    const Json* v = find(key);
    if (!v || !ok(*v)) wrongType(key, expected);
    return *v;
  }

  [[noreturn]] void wrongType(const char* key, const char* expected) const {
    fail(where(), QStringLiteral("\"%1\" must be %2").arg(QLatin1String(key), QLatin1String(expected)));
  }

 private:
  const Object& _object;
  QString where() const { return QStringLiteral("%1[%2]").arg(QLatin1String(_list)).arg(_index); }
  const char* _list;
  size_t _index;
};

// A JSON integer that fits an int.
std::optional<int> smallInteger(const Json& v) {
  // The parser stores non-negative integers as unsigned and negative ones as signed, so each kind
  // is compared in its own type. 3000000000 is refused here instead of wrapping to a negative int.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > std::uint64_t(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  // Refuses fractions and non-numbers; 1.0 is a floating-point value in JSON terms and is refused
  // too.
  if (!v.is_number_integer()) return std::nullopt;
  const auto i = v.get<std::int64_t>();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(i);
}

// True for signed and unsigned integers alike, so the callers still have to deal with both kinds
// and with the range.
bool isInteger(const Json& v) { return v.is_number_integer(); }
bool isNumber(const Json& v) { return v.is_number(); }

// Out-of-range ports are pulled to the nearest end instead of failing: 0 and -5 become 1, 70000
// becomes 65535. The value must already be known to be an integer.
int clampedPort(const Json& v) {
  // Clamped as unsigned because a huge value read as signed would turn negative and end up as 1
  // instead of 65535.
  if (v.is_number_unsigned()) return static_cast<int>(std::clamp<std::uint64_t>(v.get<std::uint64_t>(), 1, 65535));
  return static_cast<int>(std::clamp<std::int64_t>(v.get<std::int64_t>(), 1, 65535));
}

// A protected password is left in keptProtectedPassword for unprotectPasswords.
template <class Object>
ProjectorNode readNode(const Object& value, size_t index) {
  const Entry e(value, "nodes", index);
  ProjectorNode n;  // a new record: unselected, standby, closed, offline, "-" texts
  n.id = e.requiredString("id");
  n.name = e.requiredString("name");
  n.ipAddress = e.requiredString("ipAddress");
  n.port = clampedPort(e.required("port", isInteger, "an integer"));
  n.login = e.requiredString("login");
  if (const auto blob = e.optionalString("passwordProtected"))
    n.keptProtectedPassword = *blob;
  else
    n.password = e.requiredString("password");
  // A card far off the canvas could not be reached, and a huge value would overflow the
  // canvas's integer arithmetic; positions on the canvas keep their exact value.
  n.x = clampCardX(e.required("x", isNumber, "a number").template get<double>());
  n.y = clampCardY(e.required("y", isNumber, "a number").template get<double>());
  n.groupId = e.optionalString("groupId");
  return n;
}

// Every stored password in one go (the key is looked up once). One that cannot be unprotected
// reads as "" and stays in keptProtectedPassword: exchanges go without, a save writes it back.
void unprotectPasswords(QList<ProjectorNode>& nodes, PasswordProtection& protection) {
  QStringList blobs;
  for (const auto& n : nodes)
    if (n.keptProtectedPassword) blobs.append(*n.keptProtectedPassword);
  if (blobs.isEmpty()) return;
  const QList<std::optional<QString>> plain = protection.unprotectAll(blobs);
  qsizetype next = 0;
  for (auto& n : nodes) {
    if (!n.keptProtectedPassword) continue;
    const qsizetype i = next++;
    if (i < plain.size() && plain[i]) {
      n.password = *plain[i];
      n.keptProtectedPassword.reset();
    }
  }
}

template <class Object>
ProjectorGroup readGroup(const Object& value, size_t index) {
  const Entry e(value, "groups", index);
  ProjectorGroup g;
  g.id = e.requiredString("id");
  g.name = e.requiredString("name");
  const auto color = jsonUnsigned32(e.required("color", isInteger, "an integer"));
  if (!color) e.wrongType("color", "a 32-bit ARGB value (0 to 4294967295)");
  g.color = *color;
  g.oscAddress = e.optionalString("oscAddress").value_or(QString());
  return g;
}

// A moment, or none when absent, null or not a date-time; `asWritten` (when given) gets the
// text of a local time that the clock skips.
template <class Object>
void readDateTime(const Entry<Object>& e, const char* key, std::optional<QDateTime>& at, int& microseconds,
                  std::optional<QString>* asWritten = nullptr) {
  const auto s = e.optionalString(key);
  const auto t = s ? parseProjectDateTime(*s) : std::nullopt;
  at = t ? std::optional<QDateTime>(t->at) : std::nullopt;
  microseconds = t ? t->microseconds : 0;
  if (asWritten && t && t->skipped) *asWritten = s;
}

template <class Object>
ScheduledTask readTask(const Object& value, size_t index) {
  const Entry e(value, "scheduledTasks", index);
  ScheduledTask t;
  t.id = e.requiredString("id");
  t.name = e.requiredString("name");
  t.command = e.requiredString("command");
  t.commandLabel = e.requiredString("commandLabel");
  // Unknown names (or none, or another type) fall back rather than fail.
  const Json* target = e.find("target");
  t.target = target && *target == "group" ? ScheduleTarget::group : ScheduleTarget::all;
  t.targetGroupId = e.optionalString("targetGroupId");
  const Json* type = e.find("scheduleType");
  t.scheduleType = ScheduleType::daily;
  if (type && *type == "once") t.scheduleType = ScheduleType::once;
  if (type && *type == "weekly") t.scheduleType = ScheduleType::weekly;
  readDateTime(e, "oneTimeAt", t.oneTimeAt, t.oneTimeAtMicroseconds, &t.oneTimeAtAsWritten);
  t.timeOfDay = e.optionalString("timeOfDay");
  if (const Json* days = e.given("weekdays")) {
    if (!days->is_array()) e.wrongType("weekdays", "an array of integers");
    QList<int> list;
    list.reserve(static_cast<qsizetype>(days->size()));
    for (const auto& d : *days) {
      const auto day = smallInteger(d);
      if (!day) e.wrongType("weekdays", "an array of integers");
      list.append(*day);
    }
    t.weekdays = std::move(list);
  }
  if (const Json* enabled = e.given("enabled")) {
    if (!enabled->is_boolean()) e.wrongType("enabled", "true or false");
    t.enabled = enabled->get<bool>();
  }
  readDateTime(e, "lastRunAt", t.lastRunAt, t.lastRunAtMicroseconds);
  return t;
}

// The value of a list key of the root: none when absent or null; otherwise it must be an array.
const Json* optionalArray(const Json& root, const char* key) {
  // The returned pointer refers into `root`, so it is valid as long as the document is.
  auto it = root.find(key);
  if (it == root.end() || it->is_null()) return nullptr;
  if (!it->is_array()) fail(QLatin1String(key), QStringLiteral("must be an array"));
  return &*it;
}

template <class T>
QList<T> readOrFail(JsonListRead<T> read) {
  // Bridges readers that return an error text to the exceptions used here; `read` is taken by
  // value so that its list can be moved out.
  if (!read.value) throw ReadFailure{read.error};
  return std::move(*read.value);
}

// The lists of a project, from the document or from records read in one pass: a list type
// answers size() and [] with entries that answer is_object() and find(). `listAt(key)` gives
// the optional lists, checked only when their turn comes so that the first fault found is the
// one reported.
template <class List, class ListAt>
ProjectFileContents readLists(const List& nodes, ListAt listAt, PasswordProtection& protection) {
  ProjectFileContents c;
  if (nodes.size() > size_t(maxProjectNodes))
    throw ReadFailure{
        QStringLiteral("Project contains too many nodes (%1); maximum is %2").arg(nodes.size()).arg(maxProjectNodes)};
  c.nodes.reserve(static_cast<qsizetype>(nodes.size()));
  for (size_t i = 0; i < nodes.size(); ++i) c.nodes.append(readNode(nodes[i], i));
  unprotectPasswords(c.nodes, protection);

  if (const List* groups = listAt("groups"))
    for (size_t i = 0; i < groups->size(); ++i) c.groups.append(readGroup((*groups)[i], i));
  if (const List* tasks = listAt("scheduledTasks"))
    for (size_t i = 0; i < tasks->size(); ++i) c.tasks.append(readTask((*tasks)[i], i));
  // Both computer keys are checked before either is used.
  const List* computers = listAt("computers");
  const List* computerGroups = listAt("computerGroups");
  if (computers) c.computers = readOrFail(computersFromJson(*computers));
  if (computerGroups) c.computerGroups = readOrFail(computerGroupsFromJson(*computerGroups));
  return c;
}

ProjectFileContents readDocument(const QByteArray& bytes, PasswordProtection& protection) {
  // Nesting beyond what the format holds is refused before anything recursive sees it.
  const JsonDocument document = parseJsonDocument(bytes);
  if (!document.value) throw ReadFailure{describeJsonFailure(document, QStringLiteral("The project file"))};
  const Json& root = *document.value;
  if (!root.is_object()) throw ReadFailure{QStringLiteral("The project file is not a JSON object")};

  auto nodes = root.find("nodes");
  if (nodes == root.end() || !nodes->is_array()) fail(QStringLiteral("nodes"), QStringLiteral("must be an array"));
  return readLists(*nodes, [&](const char* key) { return optionalArray(root, key); }, protection);
}

// The keys each list's reader asks for; an entry read in one pass keeps only these.
constexpr const char* nodeKeys[] = {"id",       "name", "ipAddress", "port", "login", "passwordProtected",
                                    "password", "x",    "y",         "groupId"};
constexpr const char* groupKeys[] = {"id", "name", "color", "oscAddress"};
constexpr const char* taskKeys[] = {"id",        "name",     "command",   "commandLabel", "target",  "targetGroupId",
                                    "scheduleType", "oneTimeAt", "timeOfDay", "weekdays",     "enabled", "lastRunAt"};
constexpr const char* computerKeys[] = {"id", "name", "ipAddress", "macAddress", "notes", "groupId"};
constexpr const char* computerGroupKeys[] = {"id", "name", "color"};
const JsonRecordShape projectShapes[] = {{"nodes", nodeKeys, size_t(maxProjectNodes)},
                                         {"groups", groupKeys, std::nullopt},
                                         {"scheduledTasks", taskKeys, std::nullopt},
                                         {"computers", computerKeys, std::nullopt},
                                         {"computerGroups", computerGroupKeys, std::nullopt}};

}  // namespace

std::optional<ProjectFileContents> decodeProjectFileInOnePass(const QByteArray& bytes,
                                                              PasswordProtection& protection) {
  auto lists = readJsonRecordLists(bytes, projectShapes);
  if (!lists || !(*lists)[0].list) return std::nullopt;
  const auto listAt = [&](const char* key) -> const JsonRecordList* {
    for (size_t i = 0; i < std::size(projectShapes); ++i)
      if (std::strcmp(projectShapes[i].list, key) == 0) return (*lists)[i].list ? &*(*lists)[i].list : nullptr;
    throw JsonRecordKeyNotKept{};
  };
  try {
    return readLists(*(*lists)[0].list, listAt, protection);
  } catch (const ReadFailure&) {
  } catch (const JsonRecordKeyNotKept&) {
  } catch (const nlohmann::json::exception&) {
  }
  return std::nullopt;
}

ProjectFileReadResult decodeProjectFileDocument(const QByteArray& bytes, PasswordProtection& protection) {
  try {
    return {readDocument(bytes, protection), {}};
  } catch (const ReadFailure& f) {
    return {std::nullopt, f.message};
  } catch (const nlohmann::json::exception&) {
    // Not expected after the type checks; its text could quote the file, so it is not shown.
    return {std::nullopt, QStringLiteral("The project file holds a value of an unexpected type")};
  }
}

QString formatProjectDateTime(const QDateTime& t, int microseconds) {
  // Converted first because the text carries no offset: a UTC time written unconverted would be
  // read back as local time and shift.
  QString text = t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
  // "zzz" is padded to three digits and so is this, letting the two join into one fraction: 250 ms
  // and 7 microseconds give ".250007". Zero or a value outside 1 to 999 adds nothing.
  if (microseconds > 0 && microseconds < 1000) text += QStringLiteral("%1").arg(microseconds, 3, 10, QLatin1Char('0'));
  return text;
}

std::optional<ProjectDateTime> parseProjectDateTime(const QString& s) {
  QString iso = s;
  if (iso.size() > 10 && iso[10] == QLatin1Char(' ')) iso[10] = QLatin1Char('T');
  // QDateTime keeps milliseconds: the next three digits are kept beside it, later ones dropped.
  int microseconds = 0;
  const qsizetype dot = iso.indexOf(QLatin1Char('.'), 19);
  if (dot == 19) {
    qsizetype end = dot + 1;
    while (end < iso.size() && iso[end] >= QLatin1Char('0') && iso[end] <= QLatin1Char('9')) ++end;
    const qsizetype digits = end - dot - 1;
    if (digits > 3) {
      const QString micro = iso.mid(dot + 4, std::min<qsizetype>(digits - 3, 3)).leftJustified(3, QLatin1Char('0'));
      microseconds = micro.toInt();
      iso.remove(dot + 4, digits - 3);
    }
  }
  const QDateTime t = QDateTime::fromString(iso, Qt::ISODateWithMs);
  if (!t.isValid()) {
    // Qt reads a local time in a daylight-saving gap as an invalid moment that still holds the
    // date and time it was given.
    if (t.timeSpec() != Qt::LocalTime || !t.date().isValid() || !t.time().isValid()) return std::nullopt;
    const QDateTime after = localMoment(t.date(), t.time());
    if (!after.isValid()) return std::nullopt;
    return ProjectDateTime{after, 0, true};
  }
  return ProjectDateTime{t.timeSpec() == Qt::LocalTime ? t : t.toLocalTime(), microseconds};
}

std::optional<QByteArray> encodeProjectFile(const ProjectFileContents& contents, PasswordProtection& protection,
                                            QString* error) {
  try {
    if (contents.nodes.size() > maxProjectNodes)
      throw EncodeFailure{QStringLiteral("The project holds %1 projectors; a project file holds at most %2")
                              .arg(contents.nodes.size())
                              .arg(maxProjectNodes)};
    ordered_json groups = ordered_json::array();
    for (const auto& g : contents.groups) groups.push_back(encodeGroup(g));
    const QStringList passwords = storedPasswords(contents.nodes, protection);
    ordered_json nodes = ordered_json::array();
    for (qsizetype i = 0; i < contents.nodes.size(); ++i) nodes.push_back(encodeNode(contents.nodes[i], passwords[i]));
    ordered_json tasks = ordered_json::array();
    for (const auto& t : contents.tasks) tasks.push_back(encodeTask(t));

    ordered_json root = objectFor(6);
    root["version"] = projectFileVersion;
    root["groups"] = std::move(groups);
    root["nodes"] = std::move(nodes);
    root["scheduledTasks"] = std::move(tasks);
    root["computers"] = computersToJson(contents.computers.value_or(QList<ComputerNode>{}));
    root["computerGroups"] = computerGroupsToJson(contents.computerGroups.value_or(QList<ComputerGroup>{}));
    const std::string out = root.dump();
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
  } catch (const EncodeFailure& f) {
    if (error) *error = f.message;
  } catch (const ordered_json::exception& ex) {
    if (error) *error = QString::fromUtf8(ex.what());
  }
  return std::nullopt;
}

ProjectFileReadResult decodeProjectFile(const QByteArray& bytes, PasswordProtection& protection) {
  // A file as we write it reads in one pass; anything else (a fault to describe, a rarer form)
  // is read again as a whole document.
  if (auto contents = decodeProjectFileInOnePass(bytes, protection)) return {std::move(contents), {}};
  return decodeProjectFileDocument(bytes, protection);
}

ProjectFileReadResult readProjectFile(const QString& path, PasswordProtection& protection) {
  const RegularFileRead read = readRegularFile(path, maxProjectFileBytes);
  switch (read.failure) {
    case ReadFileFailure::none:
      return decodeProjectFile(*read.bytes, protection);
    case ReadFileFailure::tooLarge:
      return {std::nullopt, QStringLiteral("The project file is larger than %1 MiB").arg(maxProjectFileBytes >> 20)};
    case ReadFileFailure::notRegular:
      return {std::nullopt, QStringLiteral("%1 is not a regular file").arg(path)};
    case ReadFileFailure::missing:
    case ReadFileFailure::unreadable:
      break;
  }
  return {std::nullopt, QStringLiteral("Cannot read the file %1").arg(path)};
}

}  // namespace halvex
