#include "core/platform/password_protection.h"

#include "core/platform/file_io.h"
#include "core/platform/user_folder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMutex>

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace halvex {

namespace {

// Blob layout, Base64-encoded: format byte, nonce, secret box (MAC and cipher text).
constexpr unsigned char blobFormat = 1;
constexpr const char* keyFileName = "password_key.bin";
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// What tells one key file from another: a file replaced or rewritten since it was read has
// another inode, size or modification time.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  time_t seconds = 0;
  long nanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

QString quoted(const QString& path) { return QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path)); }

// The key in the file, or none with the reason.
std::optional<Key> readKeyFile(const QString& path, QString* whyNot) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (whyNot) *whyNot = QStringLiteral("The password key file %1 cannot be read: %2").arg(quoted(path), f.errorString());
    return std::nullopt;
  }
  QByteArray bytes = f.read(crypto_secretbox_KEYBYTES + 1);
  const bool whole = bytes.size() == crypto_secretbox_KEYBYTES;
  Key key;
  if (whole) std::copy(bytes.cbegin(), bytes.cend(), key.begin());
  sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
  if (!whole) {
    if (whyNot)
      *whyNot = QStringLiteral("The password key file %1 is damaged: it holds %2 bytes, a key is %3 bytes")
                    .arg(quoted(path))
                    .arg(f.size())
                    .arg(crypto_secretbox_KEYBYTES);
    return std::nullopt;
  }
  return key;
}

constexpr qsizetype blobHeader = 1 + crypto_secretbox_NONCEBYTES;

bool isOurBlob(const QByteArray& blob) {
  return blob.size() >= blobHeader + qsizetype(crypto_secretbox_MACBYTES) &&
         static_cast<unsigned char>(blob[0]) == blobFormat;
}

// The Base64 blob of one password under `key` with the given nonce.
QString sealBlob(const Key& key, const QString& password, const unsigned char* nonceIn) {
  QByteArray plain = password.toUtf8();
  QByteArray blob(blobHeader + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
  auto* out = reinterpret_cast<unsigned char*>(blob.data());
  out[0] = blobFormat;
  unsigned char* nonce = out + 1;
  std::memcpy(nonce, nonceIn, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                        static_cast<unsigned long long>(plain.size()), nonce, key.data());
  sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
  return QString::fromLatin1(blob.toBase64());
}

// The password in one of our blobs, or none when it does not open under `key`.
std::optional<QString> openBlob(const Key& key, const QByteArray& blob) {
  const auto* in = reinterpret_cast<const unsigned char*>(blob.constData());
  const qsizetype boxSize = blob.size() - blobHeader;
  QByteArray plain(boxSize - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), in + blobHeader,
                                 static_cast<unsigned long long>(boxSize), in + 1, key.data()) != 0)
    return std::nullopt;
  QString result = QString::fromUtf8(plain);
  sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
  return result;
}

class SodiumPasswordProtection : public PasswordProtection {
 public:
  std::optional<QString> protect(const QString& password, QString* whyNot) override {
    const auto blobs = protectAll({password}, whyNot);
    if (!blobs) return std::nullopt;
    return blobs->front();
  }

  std::optional<QString> unprotect(const QString& text) override { return unprotectAll({text}).front(); }

  std::optional<QStringList> protectAll(const QStringList& passwords, QString* whyNot) override {
    auto key = loadKey(KeyUse::protect, whyNot);
    if (!key) return std::nullopt;
    // One call to the system's random source for every nonce.
    QByteArray nonces(passwords.size() * qsizetype(crypto_secretbox_NONCEBYTES), Qt::Uninitialized);
    randombytes_buf(nonces.data(), static_cast<size_t>(nonces.size()));
    QStringList blobs;
    blobs.reserve(passwords.size());
    for (qsizetype i = 0; i < passwords.size(); ++i)
      blobs.append(sealBlob(*key, passwords[i],
                            reinterpret_cast<const unsigned char*>(nonces.constData()) + i * crypto_secretbox_NONCEBYTES));
    sodium_memzero(key->data(), key->size());
    return blobs;
  }

  QList<std::optional<QString>> unprotectAll(const QStringList& texts) override {
    QList<std::optional<QString>> plain(texts.size());
    std::optional<Key> key;
    bool looked = false;
    for (qsizetype i = 0; i < texts.size(); ++i) {
      const auto decoded =
          QByteArray::fromBase64Encoding(texts[i].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
      if (!decoded || !isOurBlob(*decoded)) continue;
      if (!looked) {
        key = loadKey(KeyUse::unprotect, nullptr);
        looked = true;
      }
      if (!key) break;
      plain[i] = openBlob(*key, *decoded);
    }
    if (key) sodium_memzero(key->data(), key->size());
    return plain;
  }

 private:
  enum class KeyUse { protect, unprotect };

  // The key of the per-user folder of this moment. It is kept in memory per folder (a project
  // of hundreds of projectors must not read the key file hundreds of times) and read again only
  // when the file is no longer the one it came from.
  std::optional<Key> loadKey(KeyUse use, QString* whyNot) {
    if (sodium_init() < 0) {
      if (whyNot) *whyNot = QStringLiteral("The password protection cannot start");
      return std::nullopt;
    }
    const QString folder = userFolderLocation();
    const QString path = QDir(folder).filePath(QString::fromLatin1(keyFileName));
    QMutexLocker lock(&_mutex);
    if (_cachedFolder != folder) {
      forget();
      _cachedFolder = folder;
    }
    // Reading blobs never needs the file once the key is known: blobs written earlier in this
    // run open with it even when the file has gone or been damaged since.
    const std::optional<Key> fallback = use == KeyUse::unprotect ? _cachedKey : std::nullopt;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
      const int err = errno;
      if (use == KeyUse::unprotect) return fallback;
      if (err == ENOENT) return writeKeyFile(path, whyNot);
      if (whyNot)
        *whyNot = QStringLiteral("The password key file %1 cannot be read: %2")
                      .arg(quoted(path), QString::fromLocal8Bit(std::strerror(err)));
      return std::nullopt;
    }
    if (_cachedKey && _identity == identityOf(st)) return _cachedKey;
    const auto key = readKeyFile(path, whyNot);
    if (!key) return fallback;
    remember(*key, st);
    return key;
  }

  // No file: the key of this run is written again (files saved under it would otherwise be
  // unreadable at the next start), or a new random key when there is none yet. Another process
  // that writes one first wins, and its key is taken.
  std::optional<Key> writeKeyFile(const QString& path, QString* whyNot) {
    Key key;
    if (_cachedKey)
      key = *_cachedKey;
    else
      randombytes_buf(key.data(), key.size());
    QByteArray bytes(reinterpret_cast<const char*>(key.data()), static_cast<qsizetype>(key.size()));
    QString error;
    const CreateFileResult created = createFileExclusively(path, bytes, &error);
    sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    struct stat st {};
    const bool found = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    if (created == CreateFileResult::created && found) {
      remember(key, st);
      return key;
    }
    sodium_memzero(key.data(), key.size());
    if (created == CreateFileResult::alreadyExists && found) {
      const auto theirs = readKeyFile(path, whyNot);
      if (theirs) remember(*theirs, st);
      return theirs;
    }
    if (whyNot)
      *whyNot = QStringLiteral("The password key file %1 cannot be written: %2")
                    .arg(quoted(path), error.isEmpty() ? QStringLiteral("it vanished") : error);
    return std::nullopt;
  }

  void remember(const Key& key, const struct stat& st) {
    _cachedKey = key;
    _identity = identityOf(st);
  }
  void forget() {
    if (_cachedKey) sodium_memzero(_cachedKey->data(), _cachedKey->size());
    _cachedKey.reset();
    _identity = {};
  }

  QMutex _mutex;
  QString _cachedFolder;
  std::optional<Key> _cachedKey;
  FileIdentity _identity;
};

}  // namespace

std::shared_ptr<PasswordProtection> systemPasswordProtection() {
  static auto protection = std::make_shared<SodiumPasswordProtection>();
  return protection;
}

}  // namespace halvex
