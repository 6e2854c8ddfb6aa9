#include "core/services/single_instance_service.h"

#include <QCoreApplication>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <thread>

#include <csignal>

namespace halvex {
namespace {

QString uniqueName() { return QStringLiteral("halvex-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces); }

constexpr const char* kHoldEnv = "HALVEX_TEST_HOLD_LOCK";

// Not a test of its own: the body of the child process that the tests below start.
TEST(SingleInstanceTest, HolderProcess) {
  const QString name = qEnvironmentVariable(kHoldEnv);
  if (name.isEmpty()) GTEST_SKIP() << "only runs as a child of the tests below";
  const auto r = SingleInstanceService::acquire(name);
  if (qEnvironmentVariableIsSet("HALVEX_TEST_SPAWN_CHILD")) {
    qint64 pid = 0;
    QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("30")}, QString(), &pid);
    printf("child %lld\n", pid);
  }
  printf("%s\n", r == SingleInstanceResult::firstInstance ? "held" : "refused");
  fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(60));
}

std::unique_ptr<QProcess> startHolder(const QString& name, bool spawnChild = false) {
  auto p = std::make_unique<QProcess>();
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kHoldEnv), name);
  if (spawnChild) env.insert(QStringLiteral("HALVEX_TEST_SPAWN_CHILD"), QStringLiteral("1"));
  p->setProcessEnvironment(env);
  p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SingleInstanceTest.HolderProcess")});
  return p;
}

bool waitForLine(QProcess& p, const QByteArray& line, QByteArray* all = nullptr) {
  QByteArray out;
  while (p.waitForReadyRead(10'000)) {
    out += p.readAllStandardOutput();
    if (all) *all = out;
    if (out.contains(line + '\n')) return true;
  }
  return false;
}

TEST(SingleInstanceTest, SecondAcquireInTheSameProcessIsRefused) {
  const QString name = uniqueName();
  EXPECT_EQ(SingleInstanceService::acquire(name), SingleInstanceResult::firstInstance);
  EXPECT_EQ(SingleInstanceService::acquire(name), SingleInstanceResult::alreadyRunning);
  EXPECT_EQ(SingleInstanceService::acquire(uniqueName()), SingleInstanceResult::firstInstance);
}

TEST(SingleInstanceTest, NamesThatCannotBeLocksAreErrors) {
  EXPECT_EQ(SingleInstanceService::acquire(QString()), SingleInstanceResult::error);
  EXPECT_EQ(SingleInstanceService::acquire(QString(200, QLatin1Char('x'))), SingleInstanceResult::error);
}

TEST(SingleInstanceTest, LockNameIsTheMutexNameUnlessOverridden) {
  qunsetenv("HALVEX_SINGLE_INSTANCE_NAME");
  EXPECT_EQ(SingleInstanceService::lockName(), QStringLiteral("Global\\Halvex.SingleInstance.Mutex"));
  qputenv("HALVEX_SINGLE_INSTANCE_NAME", "other");
  EXPECT_EQ(SingleInstanceService::lockName(), QStringLiteral("other"));
  qunsetenv("HALVEX_SINGLE_INSTANCE_NAME");
}

TEST(SingleInstanceTest, AnotherProcessHoldsTheLockUntilItIsKilled) {
  const QString name = uniqueName();
  auto holder = startHolder(name);
  ASSERT_TRUE(waitForLine(*holder, "held"));
  EXPECT_EQ(SingleInstanceService::acquire(name), SingleInstanceResult::alreadyRunning);

  // A second child is refused as well.
  auto second = startHolder(name);
  EXPECT_TRUE(waitForLine(*second, "refused"));
  second->kill();
  second->waitForFinished();

  holder->kill();
  ASSERT_TRUE(holder->waitForFinished());
  EXPECT_EQ(SingleInstanceService::acquire(name), SingleInstanceResult::firstInstance);
}

TEST(SingleInstanceTest, ProgramsTheHolderStartedDoNotKeepTheLock) {
  const QString name = uniqueName();
  auto holder = startHolder(name, /*spawnChild=*/true);
  QByteArray out;
  ASSERT_TRUE(waitForLine(*holder, "held", &out));
  qint64 childPid = 0;
  for (const QByteArray& line : out.split('\n'))
    if (line.startsWith("child ")) childPid = line.mid(6).toLongLong();
  ASSERT_GT(childPid, 0) << out.constData();
  holder->kill();
  holder->waitForFinished();
  // The holder's child still runs, yet the name is free again.
  EXPECT_EQ(SingleInstanceService::acquire(name), SingleInstanceResult::firstInstance);
  ::kill(pid_t(childPid), SIGKILL);
}

}  // namespace
}  // namespace halvex
