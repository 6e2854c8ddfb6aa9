/*
 * Checks how a remote shutdown is turned into one Samba command and how its outcome is reported.
 * The address is checked first; then the authentication file, if it exists, must pass a type and
 * permission check, and without one Kerberos is required instead. The result keeps two things
 * apart: sent says that the command succeeded, while refused holds a message when the file was
 * turned down and nothing was run.
 */
#include "core/platform/remote_shutdown.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/fake_process_runner.h"
#include "support/temp_user_folder.h"

namespace halvex {
namespace {

using test::FakeProcessRunner;

// The part shared by both ways to authenticate. Tests append the authentication option, so its
// place at the end is checked too.
const QStringList kBase{"rpc", "shutdown", "-I", "10.0.0.7", "-f", "-t", "0"};

// Waits for the coroutine so that tests can be written as plain calls. Leaving out authFile passes
// an empty path, which counts as having no file.
RemoteShutdownResult shutDown(ProcessRunner& runner, const QString& ip, const QString& authFile = {}) {
  return QCoro::waitFor(shutdownRemoteComputer(runner, ip, authFile));
}

TEST(RemoteShutdown, RunsSambaForcedAndImmediateWithTheOperatorsTicketWithoutAnAuthFile) {
  QTemporaryDir dir;
  FakeProcessRunner runner([](const test::ProcessCall&) { return FakeProcessRunner::exited(0); });
  // The directory is new and empty, so this path names a file that does not exist and the Kerberos
  // option is expected.
  const auto result = shutDown(runner, QStringLiteral("10.0.0.7"), dir.filePath("remote_shutdown.auth"));
  EXPECT_TRUE(result.sent);
  EXPECT_TRUE(result.refused.isEmpty());
  const auto calls = runner.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].program, "net");
  EXPECT_EQ(calls[0].arguments, kBase + QStringList({"--use-kerberos=required"}));
}

// The file holds a password: only a regular file of this user that nobody else may read is used.
TEST(RemoteShutdown, AnAuthFileIsPassedWithDashAOnlyWhenOnlyItsOwnerCanReadIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath("remote_shutdown.auth");
  const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  // The check is stricter than readability by others: group write in 0620 is refused too, and so
  // is 0200, which the owner cannot read. 0400 is accepted, being tighter than 0600.
  struct Case {
    const char* name;
    QFileDevice::Permissions permissions;
    bool used;
  } cases[] = {
      {"0600", owner, true},
      {"0400", QFileDevice::ReadOwner, true},
      {"0644", owner | QFileDevice::ReadGroup | QFileDevice::ReadOther, false},
      {"0640", owner | QFileDevice::ReadGroup, false},
      {"0604", owner | QFileDevice::ReadOther, false},
      {"0620", owner | QFileDevice::WriteGroup, false},
      {"0200", QFileDevice::WriteOwner, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have left a file that is read-only for its owner, which could not be
    // opened for writing again. Each case therefore starts with a new file.
    QFile::remove(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("username = operator\npassword = s3cret\n");
    file.close();
    // Set after writing, since modes such as 0400 would get in the way of filling the file.
    ASSERT_TRUE(file.setPermissions(c.permissions));
    FakeProcessRunner runner([](const test::ProcessCall&) { return FakeProcessRunner::exited(0); });
    const auto result = shutDown(runner, QStringLiteral("10.0.0.7"), path);
    if (c.used) {
      EXPECT_TRUE(result.sent);
      ASSERT_EQ(runner.calls().size(), 1u);
      EXPECT_EQ(runner.calls()[0].arguments, kBase + QStringList({"-A", path}));
    } else {
      EXPECT_FALSE(result.sent);
      // A refused file stops the shutdown altogether; there is no fallback to Kerberos.
      EXPECT_TRUE(runner.calls().empty());
      EXPECT_EQ(result.refused, "远程关机认证文件权限不安全（应为 0600），已拒绝使用：" + path);
    }
  }
  // Not a regular file.
  QFile::remove(path);
  // A directory now takes the place of the file under the same path.
  ASSERT_TRUE(QDir().mkdir(path));
  FakeProcessRunner runner([](const test::ProcessCall&) { return FakeProcessRunner::exited(0); });
  const auto result = shutDown(runner, QStringLiteral("10.0.0.7"), path);
  EXPECT_TRUE(result.refused.startsWith("远程关机认证文件不是当前用户的普通文件")) << result.refused.toStdString();
  EXPECT_TRUE(runner.calls().empty());
}

TEST(RemoteShutdown, TheAuthFileLivesInThePerUserFolder) {
  test::TempUserFolder folder;
  EXPECT_EQ(remoteShutdownAuthFile(), folder.file("remote_shutdown.auth"));
}

TEST(RemoteShutdown, OnlyExitCodeZeroIsSuccess) {
  // Exit code 0 together with a timeout, so the exit code by itself is not enough for success.
  ProcessResult timedOut = FakeProcessRunner::exited(0);
  timedOut.timedOut = true;
  const std::pair<const char*, ProcessResult> cases[] = {
      {"exit 1", FakeProcessRunner::exited(1)},
      {"exit 255", FakeProcessRunner::exited(255)},
      {"not started", ProcessResult{}},
      {"timed out", timedOut},
  };
  for (const auto& [name, result] : cases) {
    FakeProcessRunner runner([&](const test::ProcessCall&) { return result; });
    const auto outcome = shutDown(runner, QStringLiteral("10.0.0.7"));
    EXPECT_FALSE(outcome.sent) << name;
    // A command that ran and failed is no refusal, so the message stays empty.
    EXPECT_TRUE(outcome.refused.isEmpty()) << name;
  }
}

TEST(RemoteShutdown, RefusesAddressesThatCouldBeOptionsOrOtherHosts) {
  FakeProcessRunner runner([](const test::ProcessCall&) { return FakeProcessRunner::exited(0); });
  // These include a leading zero, a trailing space and a host name. The runner would report
  // success for each of them, so the address check alone can cause the failure.
  for (const char* bad : {"-f", "--help", "10.0.0.07", "10.0.0.7 ", "host.example", ""})
    EXPECT_FALSE(shutDown(runner, QString::fromUtf8(bad)).sent) << bad;
  EXPECT_TRUE(runner.calls().empty());
}

}  // namespace
}  // namespace halvex
