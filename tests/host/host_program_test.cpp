/*
 * Runs the host program's runHost inside the test process, mostly with a fake module in place of
 * the built one, and checks its exit code and what the module's entry was given. A test puts its
 * behaviour in g_entry, and fakeModule gives runHost a plain function that forwards to it. An
 * entry either returns an end code at once or returns halvexAppRunning, after which zero-delay
 * timers act on the window from the event loop. Display scales are tested in child processes,
 * because Qt reads the scale factor when the application object starts.
 */
#include "host_program.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace {

// What the fake module's entry does; a plain function pointer cannot carry state itself.
std::function<int(const HalvexHostContext*)> g_entry;
// The lambdas in g_entry refer to locals of the test that set them, so a test must set its own
// before a run that reaches the entry.
int fakeEntry(const HalvexHostContext* context) { return g_entry(context); }

// The loader keeps the loadedPath pointer, so the string must live until runHost returns.
ModuleLoader fakeModule(QString* loadedPath = nullptr) {
  return [loadedPath](const QString& path, QString*) -> HalvexAppMainFunction {
    if (loadedPath) *loadedPath = path;
    return &fakeEntry;
  };
}

bool anyVisibleWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) return true;
  return false;
}

TEST(HostProgramTest, MissingOrBrokenModuleEndsWithOneAndShowsNothing) {
  QTemporaryDir dir;
  // No loader is passed here or for the broken file below, so runHost's own loading is what fails.
  EXPECT_EQ(runHost({}, dir.path()), 1);
  EXPECT_FALSE(anyVisibleWindow());

  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data")));
  QFile notALibrary(dir.filePath(QStringLiteral("data/app.so")));
  ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
  notALibrary.write("not a shared object");
  notALibrary.close();
  EXPECT_EQ(runHost({}, dir.path()), 1);

  // A module without the entry.
  g_entry = nullptr;
  EXPECT_EQ(runHost({}, dir.path(), [](const QString&, QString*) -> HalvexAppMainFunction { return nullptr; }), 1);
  EXPECT_FALSE(anyVisibleWindow());
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST(HostProgramTest, WindowIsHiddenAtTheLogicalGeometryWhenTheEntryRuns) {
  QString loaded;
  QRect geometry;
  // Starts as true, so an entry that never ran fails the check below. The values are copied out
  // inside the entry because the window no longer exists once runHost returns.
  bool visible = true;
  QString title;
  QStringList arguments;
  g_entry = [&](const HalvexHostContext* c) {
    geometry = c->window->geometry();
    visible = c->window->isVisible();
    title = c->window->windowTitle();
    for (int i = 0; i < c->argc; ++i) arguments << QString::fromUtf8(c->argv[i]);
    EXPECT_EQ(c->argv[c->argc], nullptr);
    EXPECT_EQ(c->structSize, sizeof(HalvexHostContext));
    return 0;
  };
  // The empty argument must keep its place, and no program path comes before the first one.
  // QString() in the expected list equals the empty text that fromUtf8 gives.
  EXPECT_EQ(runHost({"ä-arg", "", "--x"}, QStringLiteral("/opt/halvex"), fakeModule(&loaded)), 0);
  EXPECT_EQ(loaded, QStringLiteral("/opt/halvex/data/app.so"));
  EXPECT_EQ(geometry, QRect(10, 10, 1280, 720));
  EXPECT_FALSE(visible);
  EXPECT_EQ(title, QStringLiteral("Halvex"));
  EXPECT_EQ(arguments, (QStringList{QStringLiteral("ä-arg"), QString(), QStringLiteral("--x")}));
  // The module asked to end at once: the window is gone and nothing was shown.
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST(HostProgramTest, EntryCodesOtherThanRunning) {
  // Zero and positive codes pass through; the negative -7 becomes 1. Passed on unchanged, -7 would
  // reach a Linux shell as 249, since only the low eight bits are kept.
  struct Case {
    int entryResult;
    int exitCode;
  } cases[] = {{0, 0}, {3, 3}, {-7, 1}};
  for (const auto& c : cases) {
    g_entry = [&](const HalvexHostContext*) { return c.entryResult; };
    EXPECT_EQ(runHost({}, QStringLiteral("/x"), fakeModule()), c.exitCode) << c.entryResult;
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
  }
}

TEST(HostProgramTest, RunsUntilTheWindowIsDestroyedAndContentFillsIt) {
  QRect contentGeometry;
  g_entry = [&](const HalvexHostContext* c) {
    QWidget* window = c->window;
    auto* content = new QWidget(window);
    // The timer fires only in the event loop, so after the entry has returned. With the window as
    // its context it is dropped if the window goes first.
    QTimer::singleShot(0, window, [window, content, &contentGeometry] {
      // Shown before the resize, because Qt holds back the resize event of a hidden widget.
      // Nothing here lays out the content: the 900 x 700 it ends up with is the host's doing.
      window->show();
      window->resize(900, 700);
      contentGeometry = content->geometry();
      // What the window service's destroy does.
      window->deleteLater();
    });
    return int(halvexAppRunning);
  };
  EXPECT_EQ(runHost({}, QStringLiteral("/x"), fakeModule()), 0);
  EXPECT_EQ(contentGeometry, QRect(0, 0, 900, 700));
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST(HostProgramTest, CloseThatNobodyPreventsEndsTheProgram) {
  g_entry = [](const HalvexHostContext* c) {
    QWidget* window = c->window;
    // No one handles the close event, so Qt's default accepts it, and runHost must then return by
    // itself.
    QTimer::singleShot(0, window, [window] {
      window->show();
      window->close();
    });
    return int(halvexAppRunning);
  };
  EXPECT_EQ(runHost({}, QStringLiteral("/x"), fakeModule()), 0);
}

TEST(HostProgramTest, ApplicationExitCodeIsTheProgramsCode) {
  // A QPointer turns null when its widget is destroyed, so it can be tested after the run without
  // touching freed memory.
  QPointer<QWidget> content;
  g_entry = [&content](const HalvexHostContext* c) {
    content = new QWidget(c->window);
    // Ends the event loop while the window still exists, unlike the tests above where the window
    // goes first.
    QTimer::singleShot(0, c->window, [] { QCoreApplication::exit(1); });
    return int(halvexAppRunning);
  };
  EXPECT_EQ(runHost({}, QStringLiteral("/x"), fakeModule()), 1);
  // The window object is destroyed before the program returns, taking the application's
  // content with it.
  EXPECT_TRUE(content.isNull());
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
  // EXPECT carries on after a failure, so any leftover windows are removed here before they upset
  // the next test.
  qDeleteAll(QApplication::topLevelWidgets());
}

TEST(HostProgramTest, ArgumentsAfterTheProgramPathAsUtf8) {
  const char* argv[] = {"/usr/bin/Halvex", "plain", "\xe9\xa1\xb9\xe7\x9b\xae.tovan", "\xff\xfe", "", nullptr};
  // The count of 5 includes the program path, which leaves four arguments. The one that is not
  // valid UTF-8 becomes empty but keeps its place.
  EXPECT_EQ(collectCommandLineArguments(5, argv), (QByteArrayList{"plain", "\xe9\xa1\xb9\xe7\x9b\xae.tovan", "", ""}));
  EXPECT_TRUE(collectCommandLineArguments(1, argv).isEmpty());
}

TEST(HostProgramTest, EngineProjectOfTheDataFolder) {
  // The paths are joined as given: a relative folder stays relative.
  const EngineProject p = EngineProject::forDataFolder(QStringLiteral("data"));
  EXPECT_EQ(p.aotLibraryPath, QStringLiteral("data/app.so"));
  EXPECT_EQ(p.icuDataPath, QStringLiteral("data/icudtl.dat"));
  EXPECT_EQ(p.assetsPath, QStringLiteral("data/assets"));
}

// Runs in a child started with a display scale: the window keeps its logical geometry and Qt,
// not the host, multiplies it.
TEST(HostProgramTest, ScaledChild) {
  const QByteArray expected = qgetenv("HALVEX_TEST_EXPECT_SCALE");
  if (expected.isEmpty()) GTEST_SKIP() << "only runs as a child of LogicalGeometryAtEveryScale";
  QRect geometry;
  qreal ratio = 0;
  g_entry = [&](const HalvexHostContext* c) {
    geometry = c->window->geometry();
    // windowHandle is null until the native window exists; the ratio is then 0 and fails the check
    // below.
    ratio = c->window->windowHandle() ? c->window->windowHandle()->devicePixelRatio() : 0;
    return 0;
  };
  EXPECT_EQ(runHost({}, QStringLiteral("/x"), fakeModule()), 0);
  EXPECT_EQ(geometry, QRect(10, 10, 1280, 720));
  EXPECT_DOUBLE_EQ(ratio, expected.toDouble());
}

TEST(HostProgramTest, LogicalGeometryAtEveryScale) {
  // The binary starts itself once per scale. At 1.5 the child must still see 1280 x 720 with a
  // ratio of 1.5, which makes 1920 x 1080 device pixels.
  for (const char* scale : {"1", "1.25", "1.5"}) {
    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
    env.insert(QStringLiteral("HALVEX_TEST_EXPECT_SCALE"), QString::fromLatin1(scale));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=HostProgramTest.ScaledChild")});
    ASSERT_TRUE(child.waitForFinished(30'000));
    const QByteArray out = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << scale << "\n" << out.constData();
    // Catches a child that skipped ScaledChild, which would also exit with 0.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.constData();
  }
}

}  // namespace
