#include "core/platform/password_protection.h"

#include "core/platform/user_folder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMutex>

#include <sodium.h>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvex {

namespace {

// Blob layout, Base64-encoded: format byte, nonce, secret box (MAC and cipher text).
constexpr unsigned char blobFormat = 1;
constexpr const char* keyFileName = "password_key.bin";
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

bool writeAll(int fd, const unsigned char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::optional<Key> readKeyFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = f.read(crypto_secretbox_KEYBYTES + 1);
  if (bytes.size() != crypto_secretbox_KEYBYTES) return std::nullopt;
  Key key;
  std::copy(bytes.cbegin(), bytes.cend(), key.begin());
  QByteArray wipe = bytes;
  sodium_memzero(wipe.data(), static_cast<size_t>(wipe.size()));
  return key;
}

// A new random key, written to a private temporary file and linked into place, so that a
// reader never sees half a key and two processes creating it at once agree on one key.
std::optional<Key> createKeyFile(const QString& path) {
  Key key;
  randombytes_buf(key.data(), key.size());
  const QByteArray finalPath = QFile::encodeName(path);
  const QByteArray tempPath = finalPath + ".tmp" + QByteArray::number(::getpid());
  ::unlink(tempPath.constData());
  const int fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return std::nullopt;
  const bool written = writeAll(fd, key.data(), key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  const bool linked = written && ::link(tempPath.constData(), finalPath.constData()) == 0;
  ::unlink(tempPath.constData());
  if (linked) return key;
  sodium_memzero(key.data(), key.size());
  return std::nullopt;
}

class SodiumPasswordProtection : public PasswordProtection {
 public:
  std::optional<QString> protect(const QString& password) override {
    const auto key = loadKey(true);
    if (!key) return std::nullopt;
    QByteArray plain = password.toUtf8();
    QByteArray blob(1 + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(blob.data());
    out[0] = blobFormat;
    unsigned char* nonce = out + 1;
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce, key->data());
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    return QString::fromLatin1(blob.toBase64());
  }

  std::optional<QString> unprotect(const QString& text) override {
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    const QByteArray& blob = *decoded;
    constexpr qsizetype header = 1 + crypto_secretbox_NONCEBYTES;
    if (blob.size() < header + qsizetype(crypto_secretbox_MACBYTES) || static_cast<unsigned char>(blob[0]) != blobFormat)
      return std::nullopt;
    const auto key = loadKey(false);
    if (!key) return std::nullopt;
    const auto* in = reinterpret_cast<const unsigned char*>(blob.constData());
    const qsizetype boxSize = blob.size() - header;
    QByteArray plain(boxSize - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), in + header,
                                   static_cast<unsigned long long>(boxSize), in + 1, key->data()) != 0)
      return std::nullopt;
    QString result = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    return result;
  }

 private:
  // The key of the per-user folder of this moment, cached per folder: a project of hundreds of
  // projectors must not read the key file hundreds of times.
  std::optional<Key> loadKey(bool createWhenMissing) {
    if (sodium_init() < 0) return std::nullopt;
    const QString folder = userFolderLocation();
    QMutexLocker lock(&_mutex);
    if (_cachedKey && _cachedFolder == folder) return _cachedKey;
    if (createWhenMissing) QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QString::fromLatin1(keyFileName));
    auto key = readKeyFile(path);
    // Only a missing file is replaced: a damaged one may still belong to files written before.
    if (!key && createWhenMissing && !QFile::exists(path)) {
      key = createKeyFile(path);
      if (!key) key = readKeyFile(path);  // another process made it first
    }
    if (!key) return std::nullopt;
    _cachedFolder = folder;
    _cachedKey = key;
    return key;
  }

  QMutex _mutex;
  QString _cachedFolder;
  std::optional<Key> _cachedKey;
};

}  // namespace

std::shared_ptr<PasswordProtection> systemPasswordProtection() {
  static auto protection = std::make_shared<SodiumPasswordProtection>();
  return protection;
}

}  // namespace halvex
