// Starts the real Halvex (build/Halvex with build/data/app.so) under Xvfb.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>
#include <vector>

#ifdef HALVEX_HAVE_XCB
#include "support/x11_windows.h"
#endif

namespace {

// The mark tells the one test binary which side it is on: the outer test sets it for its child,
// and UnderX skips without it.
constexpr const char* kUnderX = "HALVEX_TEST_UNDER_X";

TEST(HalvexProcessTest, ShowsItsWindowOnceAndEndsWithZeroWhenClosed) {
#ifndef HALVEX_HAVE_XCB
  GTEST_SKIP() << "built without libxcb";
#else
  if (qEnvironmentVariableIsSet(kUnderX)) GTEST_SKIP() << "the child itself";
  const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
  if (xvfbRun.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
  QProcess x;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kUnderX), QStringLiteral("1"));
  x.setProcessEnvironment(env);
  x.setProcessChannelMode(QProcess::MergedChannels);
  x.start(xvfbRun,
          {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x900x24"),
           QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=HalvexProcessTest.UnderX")});
  ASSERT_TRUE(x.waitForFinished(120'000));
  const QByteArray out = x.readAll();
  EXPECT_EQ(x.exitCode(), 0) << out.constData();
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.constData();
#endif
}

#ifdef HALVEX_HAVE_XCB
struct Halvex {
  QProcess process;
  explicit Halvex(const QProcessEnvironment& env, const QStringList& arguments = {QStringLiteral("--ignored-argument")}) {
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QDir(qEnvironmentVariable("HALVEX_BINARY_DIR")).filePath(QStringLiteral("Halvex")), arguments);
  }
  ~Halvex() {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished();
    }
  }
};
#endif

// The module is loaded on a thread of its own from the top of main; Qt must still take the main
// thread for its own, or application-wide event filters see nothing (no window icon, no work
// after the first frame). The lost race showed in about one start in twelve, fewer when many
// start at once: a few at a time, many times.
TEST(HalvexProcessTest, QtKeepsTheMainThreadAsItsMainThread) {
  const QDir build(qEnvironmentVariable("HALVEX_BINARY_DIR"));
  ASSERT_TRUE(QFileInfo::exists(build.filePath(QStringLiteral("Halvex"))));
  QTemporaryDir appData;
  int started = 0;
  for (int round = 0; round < 10; ++round) {
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < 4; ++i) {
      auto env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("APPDATA"), appData.filePath(QString::number(started++)));
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
      env.insert(QStringLiteral("HALVEX_SINGLE_INSTANCE_NAME"),
                 QStringLiteral("halvex-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
      auto& p = processes.emplace_back(std::make_unique<QProcess>());
      p->setProcessEnvironment(env);
      p->start(build.filePath(QStringLiteral("Halvex")), {});
    }
    for (auto& p : processes) ASSERT_TRUE(p->waitForStarted(10'000));
    // Past the application object, which writes the warning.
    QTest::qWait(500);
    for (auto& p : processes) {
      p->kill();
      p->waitForFinished(10'000);
      const QByteArray err = p->readAllStandardError();
      EXPECT_FALSE(err.contains("not created in the main() thread")) << err.constData();
    }
  }
}

TEST(HalvexProcessTest, UnderX) {
#ifdef HALVEX_HAVE_XCB
  if (!qEnvironmentVariableIsSet(kUnderX)) GTEST_SKIP() << "runs under xvfb-run, started by the test above";
  const QDir build(qEnvironmentVariable("HALVEX_BINARY_DIR"));
  ASSERT_TRUE(QFileInfo::exists(build.filePath(QStringLiteral("Halvex"))));
  ASSERT_TRUE(QFileInfo::exists(build.filePath(QStringLiteral("data/app.so"))));

  halvex::test::X11Windows x11;
  ASSERT_TRUE(x11.ok());
  QTemporaryDir appData;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("APPDATA"), appData.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("HALVEX_SINGLE_INSTANCE_NAME"),
             QStringLiteral("halvex-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
  env.remove(QString::fromLatin1(kUnderX));

  auto first = std::make_unique<Halvex>(env);
  const auto window = x11.waitForWindow("Halvex", 20'000);
  ASSERT_TRUE(window.has_value()) << "no window titled Halvex";
  EXPECT_EQ(x11.geometry(*window).size(), QSize(1280, 720));
  // Centred in the one 1600 x 900 display, which holds the pointer; never below 800 x 600.
  EXPECT_EQ(x11.geometry(*window).topLeft(), QPoint(160, 90));
  EXPECT_EQ(x11.minimumSize(*window), std::optional<QSize>(QSize(800, 600)));

  // A second start ends at once with 0 and shows nothing.
  {
    Halvex second(env);
    ASSERT_TRUE(second.process.waitForFinished(20'000));
    EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process.exitCode(), 0);
    EXPECT_EQ(x11.viewableWindowsNamed("Halvex").size(), 1u);
  }

  // Killed, the first leaves the lock free for the next start.
  first->process.kill();
  ASSERT_TRUE(first->process.waitForFinished(10'000));
  first.reset();

  // The toolkit's own options are not the program's: with them the window still comes up on
  // this display, as the environment says, and not on the one "-platform" would choose.
  Halvex third(env, {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-reverse"),
                     QStringLiteral("-stylesheet"), QStringLiteral("/nonexistent.qss")});
  const auto thirdWindow = x11.waitForWindow("Halvex", 20'000);
  ASSERT_TRUE(thirdWindow.has_value()) << "the toolkit took \"-platform offscreen\"";
  x11.requestClose(*thirdWindow);
  ASSERT_TRUE(third.process.waitForFinished(20'000));
  EXPECT_EQ(third.process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(third.process.exitCode(), 0);
#else
  GTEST_SKIP() << "built without libxcb";
#endif
}

}  // namespace
