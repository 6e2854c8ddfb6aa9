#include "features/workspace/domain/project_file.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/platform/file_io.h"
#include "support/fake_password_protection.h"

namespace halvex {
namespace {

QByteArray fixture(const char* name) {
  return readWholeFile(QStringLiteral(QT_TESTCASE_SOURCEDIR "/fixtures/") + QLatin1String(name)).value_or(QByteArray());
}

// A root object around one projector object (and whatever else is given).
QByteArray withNode(const std::string& node, const std::string& rest = "") {
  return QByteArray::fromStdString(R"({"nodes":[)" + node + "]" + rest + "}");
}
const std::string plainNode =
    R"({"id":"n1","name":"P","ipAddress":"127.0.0.1","port":1024,"login":"","password":"pw","x":40,"y":40})";

class ProjectFileTest : public ::testing::Test {
 protected:
  ProjectFileReadResult decode(const QByteArray& bytes) { return decodeProjectFile(bytes, protection); }
  ProjectFileContents decodeOk(const QByteArray& bytes) {
    auto r = decode(bytes);
    EXPECT_TRUE(r.contents) << r.error.toStdString();
    return r.contents.value_or(ProjectFileContents{});
  }
  QByteArray encode(const ProjectFileContents& c) { return encodeProjectFile(c, protection).value_or("<failed>"); }

  test::FakePasswordProtection protection;
};

TEST_F(ProjectFileTest, FullProjectRoundTripsByteForByte) {
  const QByteArray bytes = fixture("full_project.tovan");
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
  EXPECT_EQ(c.nodes[1].y, -20.25);
  EXPECT_FALSE(c.nodes[1].groupId.has_value());
  EXPECT_EQ(c.nodes[0], c.nodes[0].withTransientReset());  // run-time fields at their defaults
  ASSERT_EQ(c.tasks.size(), 3);
  EXPECT_EQ(c.tasks[0].scheduleType, ScheduleType::once);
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

  EXPECT_EQ(encode(c).toStdString(), bytes.toStdString());
}

TEST_F(ProjectFileTest, EmptyProjectIsWrittenWithEveryKey) {
  EXPECT_EQ(encode({}).toStdString(),
            R"({"version":3,"groups":[],"nodes":[],"scheduledTasks":[],"computers":[],"computerGroups":[]})");
}

TEST_F(ProjectFileTest, ReadFailures) {
  std::string many = R"({"nodes":[)";
  for (int i = 0; i < 501; ++i) many += (i ? "," : "") + plainNode;
  many += "]}";
  const std::string task = R"({"id":"t","name":"T","command":"PON","commandLabel":"Power On")";
  struct Case {
    const char* what;
    QByteArray file;
    const char* message;  // the error contains it
  } cases[] = {
      {"not JSON", "{\"nodes\":[", "parse error"},
      {"cut off inside a password", R"({"nodes":[{"id":"n","password":"pw-secret)", "missing closing quote"},
      {"bad literal after a password", R"({"nodes":[{"password":"pw-secret",x)", "parse error at line 1"},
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
  };
  for (const auto& c : cases) {
    const auto r = decode(c.file);
    EXPECT_FALSE(r.contents) << c.what;
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.message))) << c.what << ": " << r.error.toStdString();
    EXPECT_FALSE(r.error.contains(QStringLiteral("pw"))) << c.what;  // no password text in messages
  }
}

TEST_F(ProjectFileTest, FiveHundredProjectorsOpen) {
  std::string file = R"({"nodes":[)";
  for (int i = 0; i < 500; ++i) file += (i ? "," : "") + plainNode;
  file += "]}";
  EXPECT_EQ(decodeOk(QByteArray::fromStdString(file)).nodes.size(), 500);
}

TEST_F(ProjectFileTest, LenientReads) {
  const auto onlyNodes = decodeOk(R"({"nodes":[]})");
  EXPECT_TRUE(onlyNodes.nodes.isEmpty() && onlyNodes.groups.isEmpty() && onlyNodes.tasks.isEmpty());
  EXPECT_FALSE(onlyNodes.computers || onlyNodes.computerGroups);
  const auto nulls =
      decodeOk(R"({"nodes":[],"groups":null,"scheduledTasks":null,"computers":null,"computerGroups":null})");
  EXPECT_FALSE(nulls.computers || nulls.computerGroups);
  const auto emptied = decodeOk(R"({"nodes":[],"computers":[],"computerGroups":[]})");
  ASSERT_TRUE(emptied.computers && emptied.computerGroups);
  EXPECT_TRUE(emptied.computers->isEmpty());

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
  const std::string unknownKeys =
      R"({"id":"n","name":"P","ipAddress":"i","port":1,"login":"","password":"","x":1,"y":1,"isSelected":true,"powerStatus":"on"})";
  EXPECT_FALSE(decodeOk(withNode(unknownKeys, R"(,"extra":1)")).nodes[0].isSelected);
}

TEST_F(ProjectFileTest, IntegersAndMissingKeysAreWrittenInTheirFileForm) {
  // x given as an integer and a group without "oscAddress" come back as 40.0 and "".
  const auto c = decodeOk(withNode(plainNode, R"(,"groups":[{"id":"g","name":"G","color":4280391411}])"));
  EXPECT_EQ(c.groups[0].oscAddress, QString());
  EXPECT_EQ(
      encode(c).toStdString(),
      R"({"version":3,"groups":[{"id":"g","name":"G","color":4280391411,"oscAddress":""}],)"
      R"("nodes":[{"id":"n1","name":"P","ipAddress":"127.0.0.1","port":1024,"login":"","passwordProtected":"FAKE:cHc=","x":40.0,"y":40.0}],)"
      R"("scheduledTasks":[],"computers":[],"computerGroups":[]})");
}

TEST_F(ProjectFileTest, PasswordsLegacyProtectedAndForeign) {
  struct Case {
    const char* what;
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
    EXPECT_EQ(contents.nodes[0].password, QString::fromUtf8(c.password)) << c.what;
  }
  // Saving a legacy file again protects the password and drops the plain key.
  const QByteArray again = encode(decodeOk(withNode(plainNode)));
  EXPECT_FALSE(again.contains("\"password\""));
  EXPECT_TRUE(again.contains("\"passwordProtected\":\"FAKE:cHc=\""));
}

TEST_F(ProjectFileTest, TaskFallbacksAndDates) {
  const std::string head = R"({"id":"t","name":"T","command":"PON","commandLabel":"Power On")";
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
  EXPECT_TRUE(c.tasks[1].enabled);
  EXPECT_EQ(c.tasks[2].target, ScheduleTarget::group);
  EXPECT_FALSE(c.tasks[2].targetGroupId.has_value());
  EXPECT_FALSE(c.tasks[2].weekdays.has_value());

  EXPECT_EQ(formatProjectDateTime(QDateTime(QDate(2025, 3, 1), QTime(8, 5, 9, 7))),
            QStringLiteral("2025-03-01T08:05:09.007"));
  EXPECT_EQ(parseProjectDateTime(QStringLiteral("2025-03-01T18:30")), QDateTime(QDate(2025, 3, 1), QTime(18, 30)));
  EXPECT_FALSE(parseProjectDateTime(QStringLiteral("2025-13-01T18:30:00")).has_value());
}

TEST_F(ProjectFileTest, WriteFailures) {
  ProjectFileContents c;
  ProjectorNode n;
  n.id = QStringLiteral("n");
  n.x = std::nan("");
  c.nodes = {n};
  QString error;
  EXPECT_FALSE(encodeProjectFile(c, protection, &error));
  EXPECT_FALSE(error.isEmpty());

  c.nodes[0].x = 0;
  protection.failProtect = true;
  EXPECT_FALSE(encodeProjectFile(c, protection, &error));
}

}  // namespace
}  // namespace halvex
