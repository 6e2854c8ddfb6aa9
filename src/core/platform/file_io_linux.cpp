#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/platform/file_io.h"
#include "core/platform/file_io_calls_linux.h"

namespace halvex {

namespace file_io_calls {

namespace {
int systemOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
}  // namespace

Calls systemCalls() { return {systemOpen, ::write, ::fsync, ::close, ::rename, ::link, ::unlink}; }

Calls& current() {
  static Calls calls = systemCalls();
  return calls;
}

}  // namespace file_io_calls

namespace {

QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

bool failWith(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

// The bytes in a new temporary file beside `target`, flushed to the disk, created with `mode`
// (less the umask) or with exactly `exactMode`; the temporary file's name, or none (nothing is
// left behind).
std::optional<QByteArray> writeTemporary(const QByteArray& target, const QByteArray& bytes, mode_t mode,
                                         std::optional<mode_t> exactMode, QString* error) {
  auto& sys = file_io_calls::current();
  int fd = -1;
  QByteArray temp;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = target + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
    fd = sys.open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    failWith(error,
             QStringLiteral("Cannot create a file beside %1: %2").arg(QFile::decodeName(target), systemError(errno)));
    return std::nullopt;
  }
  int err = 0;
  if (exactMode && ::fchmod(fd, *exactMode) != 0) err = errno;
  const char* data = bytes.constData();
  size_t left = static_cast<size_t>(bytes.size());
  while (err == 0 && left > 0) {
    const ssize_t n = sys.write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      break;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  // The bytes must be on the disk before the name moves to them; otherwise a crash soon after
  // the rename can leave an empty file under the name.
  if (err == 0 && sys.fsync(fd) != 0) err = errno;
  if (sys.close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    sys.unlink(temp.constData());
    failWith(error, QStringLiteral("Cannot write %1: %2").arg(QFile::decodeName(target), systemError(err)));
    return std::nullopt;
  }
  return temp;
}

// The absolute path, with its folder created; a symbolic link is written through to its target.
std::optional<QByteArray> preparedTarget(const QString& path, QString* error) {
  const QFileInfo info(path);
  if (!QDir().mkpath(info.absolutePath())) {
    failWith(error, QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()));
    return std::nullopt;
  }
  const QString canonical = info.canonicalFilePath();
  return QFile::encodeName(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

}  // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  const auto target = preparedTarget(path, error);
  if (!target) return false;
  std::optional<mode_t> keep;
  struct stat st {};
  if (::stat(target->constData(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return failWith(error, QStringLiteral("%1 is a folder").arg(path));
    keep = st.st_mode & 07777;  // the file keeps its permissions
  }
  const auto temp = writeTemporary(*target, bytes, 0666, keep, error);
  if (!temp) return false;
  auto& sys = file_io_calls::current();
  if (sys.rename(temp->constData(), target->constData()) != 0) {
    const int err = errno;
    sys.unlink(temp->constData());
    return failWith(error, QStringLiteral("Cannot replace %1: %2").arg(path, systemError(err)));
  }
  return true;
}

RegularFileRead readRegularFile(const QString& path, qint64 maxBytes) {
  RegularFileRead r;
  // Non-blocking, so a FIFO without a writer cannot hold the caller; fstat then tells what was
  // opened (no gap between a check and the open).
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    r.failure = errno == ENOENT || errno == ENOTDIR ? ReadFileFailure::missing : ReadFileFailure::unreadable;
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    r.failure = ReadFileFailure::unreadable;
  } else if (!S_ISREG(st.st_mode)) {
    r.failure = ReadFileFailure::notRegular;
  } else if (st.st_size > maxBytes) {
    r.failure = ReadFileFailure::tooLarge;
  } else {
    // One byte beyond the limit tells a file that grew past it since fstat.
    QByteArray bytes(static_cast<qsizetype>(std::min<qint64>(st.st_size, maxBytes)) + 1, Qt::Uninitialized);
    qsizetype have = 0;
    while (r.failure == ReadFileFailure::none) {
      if (have == bytes.size()) {
        if (have > maxBytes) {
          r.failure = ReadFileFailure::tooLarge;
          break;
        }
        bytes.resize(std::min<qint64>(maxBytes + 1, std::max<qint64>(2 * have, 4096)));
      }
      const ssize_t n = ::read(fd, bytes.data() + have, static_cast<size_t>(bytes.size() - have));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) r.failure = ReadFileFailure::unreadable;
      if (n <= 0) break;
      have += n;
    }
    if (r.failure == ReadFileFailure::none && have > maxBytes) r.failure = ReadFileFailure::tooLarge;
    if (r.failure == ReadFileFailure::none) {
      bytes.truncate(have);
      r.bytes = std::move(bytes);
    }
  }
  ::close(fd);
  return r;
}

CreateFileResult createFileExclusively(const QString& path, const QByteArray& bytes, QString* error) {
  const auto target = preparedTarget(path, error);
  if (!target) return CreateFileResult::failed;
  const auto temp = writeTemporary(*target, bytes, S_IRUSR | S_IWUSR, S_IRUSR | S_IWUSR, error);
  if (!temp) return CreateFileResult::failed;
  auto& sys = file_io_calls::current();
  // link, unlike rename, never replaces a file that is already there.
  const int linked = sys.link(temp->constData(), target->constData());
  const int err = errno;
  sys.unlink(temp->constData());
  if (linked == 0) return CreateFileResult::created;
  if (err == EEXIST) return CreateFileResult::alreadyExists;
  failWith(error, QStringLiteral("Cannot create %1: %2").arg(path, systemError(err)));
  return CreateFileResult::failed;
}

}  // namespace halvex
