/*
 * Tests atomic replacement, exclusive creation and size-limited reading of files against a real
 * temporary folder. The writers reach the system through a replaceable table of calls; the fixture
 * puts Recorder's functions into it, which log each call, fail a chosen one on request and
 * otherwise pass it on. That lets a test check the order of the steps and the clean-up after a
 * failure as well as the files left behind. The log and the chosen failure are static and shared
 * by the tests, so the fixture resets them before each test and puts the system's own calls back
 * afterwards.
 */
#include "core/platform/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <string>
#include <vector>

#include "core/platform/file_io_calls_linux.h"

namespace halvex {
namespace {

using file_io_calls::Calls;

// Records every call the writers make (and can fail one kind of call), then passes it on to
// the system.
struct Recorder {
  // Static, like the functions that use it: they go into the call table without an object that
  // could hold the log.
  static inline std::vector<std::string> log;
  // Compared with the name each function passes to fail(). close and unlink do not ask, so naming
  // them here has no effect.
  static inline std::string failing;  // the call that fails with EIO, "" for none
  // A copy of the real table, kept apart from current(). Passing calls on through current() would
  // lead back into Recorder and recurse without end.
  static inline Calls system = file_io_calls::systemCalls();

  // Imitates a failing system call: errno is set here and the caller returns -1 before the real
  // call is made, so the disk stays as it was.
  static bool fail(const char* call) {
    if (failing != call) return false;
    errno = EIO;
    return true;
  }
  // Logs before it may fail, so a refused call still shows in the log. Flags and mode go on
  // unchanged, because the permission tests look at the modes of the real files.
  static int open(const char* path, int flags, mode_t mode) {
    log.push_back("open " + std::string(path));
    if (fail("open")) return -1;
    return system.open(path, flags, mode);
  }
  static ssize_t write(int fd, const void* data, size_t size) {
    log.push_back("write");
    if (fail("write")) return -1;
    return system.write(fd, data, size);
  }
  static int fsync(int fd) {
    log.push_back("fsync");
    if (fail("fsync")) return -1;
    return system.fsync(fd);
  }
  // Goes through even while another step is set to fail, so the descriptor is released for real.
  static int close(int fd) {
    log.push_back("close");
    return system.close(fd);
  }
  static int rename(const char* from, const char* to) {
    log.push_back("rename " + std::string(from) + " " + std::string(to));
    if (fail("rename")) return -1;
    return system.rename(from, to);
  }
  static int link(const char* from, const char* to) {
    log.push_back("link " + std::string(from) + " " + std::string(to));
    if (fail("link")) return -1;
    return system.link(from, to);
  }
  // Also goes through in every case, since removing the temporary file after a failed step depends
  // on it.
  static int unlink(const char* path) {
    log.push_back("unlink " + std::string(path));
    return system.unlink(path);
  }
};

class FileIoTest : public ::testing::Test {
 protected:
  // The statics outlive a test. ExclusiveCreationNeverReplaces ends with failing still set to
  // "fsync", and without the reset the next test's first write would fail with EIO.
  FileIoTest() {
    Recorder::log.clear();
    Recorder::failing.clear();
    file_io_calls::current() = {Recorder::open,   Recorder::write, Recorder::fsync, Recorder::close,
                                Recorder::rename, Recorder::link,  Recorder::unlink};
  }
  // Gives later tests in the same program the real calls again. The members are destroyed after
  // this body, so the temporary folder is removed with the system's calls back in place.
  ~FileIoTest() override { file_io_calls::current() = file_io_calls::systemCalls(); }

  QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
  QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::System); }
  // Cuts each log line at its first space, so "rename /a /b" becomes "rename". A line without a
  // space, such as "write", is kept whole because find() returns npos.
  static std::vector<std::string> kinds() {
    std::vector<std::string> out;
    for (const auto& l : Recorder::log) out.push_back(l.substr(0, l.find(' ')));
    return out;
  }
  // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. If
  // stat fails, the zeroed struct gives 0, which matches no mode expected here.
  static mode_t modeOf(const QString& p) {
    struct stat st {};
    ::stat(QFile::encodeName(p).constData(), &st);
    return st.st_mode & 07777;
  }

  QTemporaryDir dir;
};

TEST_F(FileIoTest, BytesReachTheDiskBeforeTheyTakeTheName) {
  const QString file = path(QStringLiteral("settings.json"));
  ASSERT_TRUE(writeFileAtomically(file, "old"));
  // The first write only provides a file to replace. Clearing the log makes entry 0 the open and
  // entry 4 the rename of the second write.
  Recorder::log.clear();
  ASSERT_TRUE(writeFileAtomically(file, "new contents"));
  // fsync has to come before rename. Otherwise a crash could leave the new name on disk while its
  // contents are still missing or incomplete.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"open", "write", "fsync", "close", "rename"}));
  // Written under a temporary name beside the file, which then takes the file's name.
  const std::string temp = Recorder::log[0].substr(5);
  // The five characters of "open " are cut off to get the path. The folder must be the same
  // because rename does not work across file systems.
  EXPECT_EQ(QFileInfo(QString::fromStdString(temp)).absolutePath(), QFileInfo(file).absolutePath());
  EXPECT_EQ(Recorder::log[4], "rename " + temp + " " + QFile::encodeName(file).toStdString());
  EXPECT_EQ(readWholeFile(file), QByteArray("new contents"));
  EXPECT_EQ(entries(), QStringList{QStringLiteral("settings.json")});
}

TEST_F(FileIoTest, AFailedStepLeavesTheOldFileAndNoTemporary) {
  const QString file = path(QStringLiteral("recent.json"));
  for (const char* step : {"open", "write", "fsync", "rename"}) {
    // Must come before the write below, or from the second round on the step chosen last time
    // would make this preparation fail.
    Recorder::failing.clear();
    ASSERT_TRUE(writeFileAtomically(file, "old"));
    Recorder::failing = step;
    QString error;
    EXPECT_FALSE(writeFileAtomically(file, "new", &error)) << step;
    EXPECT_EQ(readWholeFile(file), QByteArray("old")) << step;
    // After a failed open there is nothing to remove, but after write, fsync or rename a temporary
    // file exists and must be gone again.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("recent.json")}) << step;
    EXPECT_TRUE(error.contains(QStringLiteral("recent.json"))) << step << ": " << error.toStdString();
  }
}

TEST_F(FileIoTest, FoldersPermissionsAndLinks) {
  // Missing folders are made.
  const QString deep = path(QStringLiteral("a/b/c.json"));
  ASSERT_TRUE(writeFileAtomically(deep, "x"));
  EXPECT_EQ(readWholeFile(deep), QByteArray("x"));

  // A new file gets the usual permissions less the umask; an existing one keeps its own.
  const mode_t mask = ::umask(022);
  const QString fresh = path(QStringLiteral("fresh.json"));
  ASSERT_TRUE(writeFileAtomically(fresh, "x"));
  // 0666 less 022 is 0644. The umask belongs to the whole process, so the earlier value is put
  // back straight after this check.
  EXPECT_EQ(modeOf(fresh), mode_t(0644));
  ::umask(mask);
  // 0640 differs from what a new file gets under the umask set above, so the check shows that the
  // mode was carried over from the replaced file.
  ASSERT_EQ(::chmod(QFile::encodeName(fresh).constData(), 0640), 0);
  ASSERT_TRUE(writeFileAtomically(fresh, "y"));
  EXPECT_EQ(modeOf(fresh), mode_t(0640));

  // A symbolic link is written through: the link stays, its target changes.
  const QString target = path(QStringLiteral("target.json"));
  ASSERT_TRUE(writeFileAtomically(target, "old"));
  const QString link = path(QStringLiteral("link.json"));
  ASSERT_TRUE(QFile::link(target, link));
  // Renaming onto the link's own path would replace the link by a plain file, so the target has to
  // be found first and replaced instead.
  ASSERT_TRUE(writeFileAtomically(link, "through"));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(readWholeFile(target), QByteArray("through"));

  // A folder in the way is a failure, not a replacement.
  QString error;
  // "a" is the folder made for a/b/c.json at the start of this test.
  EXPECT_FALSE(writeFileAtomically(path(QStringLiteral("a")), "x", &error));
  EXPECT_TRUE(QFileInfo(path(QStringLiteral("a"))).isDir());
}

TEST_F(FileIoTest, ExclusiveCreationNeverReplaces) {
  const QString key = path(QStringLiteral("key.bin"));
  EXPECT_EQ(createFileExclusively(key, "first"), CreateFileResult::created);
  // link takes the place of rename here because it fails when the name exists, whereas rename
  // would silently replace the file. unlink then removes just the temporary name; the contents
  // live on under the new one.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"open", "write", "fsync", "close", "link", "unlink"}));
  EXPECT_EQ(modeOf(key), mode_t(0600));
  EXPECT_EQ(createFileExclusively(key, "second"), CreateFileResult::alreadyExists);
  EXPECT_EQ(readWholeFile(key), QByteArray("first"));
  EXPECT_EQ(entries(), QStringList{QStringLiteral("key.bin")});

  Recorder::failing = "fsync";
  QString error;
  // A write error is reported as failed, distinct from alreadyExists, and leaves neither the new
  // name nor a temporary file.
  EXPECT_EQ(createFileExclusively(path(QStringLiteral("other.bin")), "x", &error), CreateFileResult::failed);
  EXPECT_EQ(entries(), QStringList{QStringLiteral("key.bin")});
  EXPECT_FALSE(error.isEmpty());
}

// Only a regular file within its limit is read; anything else is refused at once, never waited
// on (a FIFO without a writer) and never read whole (a device, a huge sparse file).
TEST_F(FileIoTest, RegularFileReaderRefusesWhatIsNoFileOfItsSize) {
  constexpr qint64 limit = 1000;
  const QString small = path(QStringLiteral("small"));
  ASSERT_TRUE(writeFileAtomically(small, "{}"));
  const QString exact = path(QStringLiteral("exact"));
  ASSERT_TRUE(writeFileAtomically(exact, QByteArray(limit, 'x')));
  const QString over = path(QStringLiteral("over"));
  ASSERT_TRUE(writeFileAtomically(over, QByteArray(limit + 1, 'x')));
  const QString sparse = path(QStringLiteral("sparse"));
  {
    QFile f(sparse);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(qint64(8) << 30)) << "8 GiB of holes";
  }
  const QString fifo = path(QStringLiteral("fifo"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString zero = path(QStringLiteral("zero"));
  // Links are followed before the type is judged: this one leads to a device and is refused, while
  // "linked" leads to a regular file and is read.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
  const QString linked = path(QStringLiteral("linked"));
  ASSERT_TRUE(QFile::link(small, linked));
  const QString folder = path(QStringLiteral("folder"));
  ASSERT_TRUE(QDir().mkpath(folder));

  // The bytes count only where the failure is none. "small/inside" treats a regular file as a
  // folder and is reported as missing, just like a name that does not exist.
  struct Case {
    QString path;
    ReadFileFailure failure;
    QByteArray bytes;
  } cases[] = {
      {small, ReadFileFailure::none, "{}"},
      {linked, ReadFileFailure::none, "{}"},
      {exact, ReadFileFailure::none, QByteArray(limit, 'x')},
      {over, ReadFileFailure::tooLarge, {}},
      {sparse, ReadFileFailure::tooLarge, {}},
      {fifo, ReadFileFailure::notRegular, {}},
      {zero, ReadFileFailure::notRegular, {}},
      {folder, ReadFileFailure::notRegular, {}},
      {path(QStringLiteral("missing")), ReadFileFailure::missing, {}},
      {path(QStringLiteral("small/inside")), ReadFileFailure::missing, {}},
  };
  for (const auto& c : cases) {
    const RegularFileRead r = readRegularFile(c.path, limit);
    EXPECT_EQ(r.failure, c.failure) << c.path.toStdString();
    EXPECT_EQ(r.bytes.has_value(), c.failure == ReadFileFailure::none) << c.path.toStdString();
    if (r.bytes) {
      EXPECT_EQ(*r.bytes, c.bytes) << c.path.toStdString();
    }
  }
  EXPECT_EQ(readRegularFile(path(QStringLiteral("empty")), limit).failure, ReadFileFailure::missing);
  ASSERT_TRUE(writeFileAtomically(path(QStringLiteral("empty")), {}));
  // An empty file is a success with zero bytes. A read without bytes would not compare equal to an
  // empty QByteArray.
  EXPECT_EQ(readRegularFile(path(QStringLiteral("empty")), limit).bytes, QByteArray());

  // Root may read a file whatever its permission bits say, so the refusal can be tested only as
  // another user.
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(QFile::encodeName(small).constData(), 0), 0);
    EXPECT_EQ(readRegularFile(small, limit).failure, ReadFileFailure::unreadable);
  }
}

}  // namespace
}  // namespace halvex
