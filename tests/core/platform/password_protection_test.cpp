/*
 * Tests the protection of passwords with a key kept in a file in the per-user folder. protect
 * turns a password into a Base64 blob and unprotect opens it again, while protectAll and
 * unprotectAll do the same for lists. The first use creates the key file and later ones keep it;
 * the key is also held in memory, so the file can be deleted or damaged while the program runs.
 * Each test sets up its own temporary user folder before it protects anything, because the folder
 * in use decides which key applies.
 */
#include "core/platform/password_protection.h"

#include "core/platform/file_io.h"
#include "support/temp_user_folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace halvex {
namespace {

const char* keyFile = "password_key.bin";

TEST(PasswordProtectionTest, RoundTripWithoutTheClearText) {
  test::TempUserFolder folder;
  auto protection = systemPasswordProtection();
  for (const QString& password : {QStringLiteral("secret"), QStringLiteral("密码 pässwört"), QString()}) {
    const auto blob = protection->protect(password);
    ASSERT_TRUE(blob) << password.toStdString();
    // The empty text is contained in any string, so these two checks would fail for the empty
    // password without saying anything about the blob.
    if (!password.isEmpty()) {
      EXPECT_FALSE(blob->contains(password));
      // Also rules out a blob that merely carries the password in Base64.
      EXPECT_FALSE(blob->contains(QString::fromLatin1(password.toUtf8().toBase64())));
    }
    // The empty password must come back as a present but empty text; a missing result would not
    // compare equal.
    EXPECT_EQ(protection->unprotect(*blob), password);
    EXPECT_NE(protection->protect(password), blob);  // a fresh nonce every time
  }
}

// A whole project's passwords at once: one key look-up, a nonce of its own for each, and blobs
// that the single calls open (and the other way round); a foreign blob among them reads as none.
TEST(PasswordProtectionTest, ManyAtOnceMatchTheSingleCalls) {
  test::TempUserFolder folder;
  auto protection = systemPasswordProtection();
  const QStringList passwords{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("密码"), QString()};
  const auto blobs = protection->protectAll(passwords);
  ASSERT_TRUE(blobs);
  ASSERT_EQ(blobs->size(), passwords.size());
  // Both entries protect the same "a", so only a separate nonce for each can make the blobs
  // differ.
  EXPECT_NE((*blobs)[0], (*blobs)[1]);
  for (qsizetype i = 0; i < passwords.size(); ++i) EXPECT_EQ(protection->unprotect((*blobs)[i]), passwords[i]);

  QStringList mixed = *blobs;
  // Put in at index 1, it moves the later entries up by one: the blob at index 2 is expected at
  // index 3 below. A blob that cannot be opened keeps its place in the result as an empty
  // optional.
  mixed.insert(1, QStringLiteral("AQAAANCMnd8BFdERjHoAwE/Cl+sBAAAA"));
  mixed.append(*protection->protect(QStringLiteral("single")));
  const auto plain = protection->unprotectAll(mixed);
  ASSERT_EQ(plain.size(), mixed.size());
  EXPECT_EQ(plain[0], QStringLiteral("a"));
  EXPECT_FALSE(plain[1]);
  EXPECT_EQ(plain[3], QStringLiteral("密码"));
  EXPECT_EQ(plain.last(), QStringLiteral("single"));
  EXPECT_TRUE(protection->unprotectAll({}).isEmpty());
}

TEST(PasswordProtectionTest, KeyFileIsPrivateAndKept) {
  test::TempUserFolder folder;
  auto protection = systemPasswordProtection();
  const auto blob = protection->protect(QStringLiteral("pw"));
  ASSERT_TRUE(blob);
  QFile key(folder.file(QString::fromLatin1(keyFile)));
  ASSERT_TRUE(key.exists());
  EXPECT_EQ(key.size(), 32);
  // Qt reports the current user's rights next to the owner's. Those user bits are masked out, and
  // what remains must be reading and writing for the owner alone.
  EXPECT_EQ(key.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::Permissions{} | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const auto before = readWholeFile(key.fileName());
  protection->protect(QStringLiteral("again"));
  // A rewritten key would make the blobs protected earlier unreadable.
  EXPECT_EQ(readWholeFile(key.fileName()), before);
}

TEST(PasswordProtectionTest, ForeignAndDamagedBlobsFailCleanly) {
  std::optional<QString> otherUsersBlob;
  {
    // The inner scope ends the other user's folder before this test's own begins, so the two blobs
    // are made under different keys.
    test::TempUserFolder otherUser;
    otherUsersBlob = systemPasswordProtection()->protect(QStringLiteral("theirs"));
    ASSERT_TRUE(otherUsersBlob);
  }
  test::TempUserFolder folder;
  auto protection = systemPasswordProtection();
  const QString mine = protection->protect(QStringLiteral("mine")).value();
  QByteArray raw = QByteArray::fromBase64(mine.toLatin1());
  QByteArray otherFormat = raw;
  // Changes the format byte at the front and nothing else, so the refusal must come from there or
  // from the integrity check.
  otherFormat[0] = char(2);
  QByteArray flipped = raw;
  // Flips one bit and leaves length and format as they were, so only a check of the contents can
  // notice it.
  flipped[flipped.size() - 1] = char(flipped[flipped.size() - 1] ^ 1);

  struct Case {
    const char* what;
    QString blob;
  } cases[] = {
      {"another user's key", *otherUsersBlob},
      {"not Base64", QStringLiteral("***")},
      {"empty", QString()},
      {"too short", QString::fromLatin1(raw.left(20).toBase64())},
      {"another format", QString::fromLatin1(otherFormat.toBase64())},
      {"tampered", QString::fromLatin1(flipped.toBase64())},
      {"a Windows blob", QStringLiteral("AQAAANCMnd8BFdERjHoAwE/Cl+sBAAAA")},
  };
  for (const auto& c : cases) EXPECT_FALSE(protection->unprotect(c.blob)) << c.what;
  EXPECT_EQ(protection->unprotect(mine), QStringLiteral("mine"));
}

// The key kept in memory is forgotten when another per-user folder is used: what follows reads
// the key file as a new start of the program would.
void forgetKeyInMemory() {
  // This folder lasts only as long as the function. Protecting something in it loads a different
  // key, and the callers then go on with their own folder.
  test::TempUserFolder elsewhere;
  ASSERT_TRUE(systemPasswordProtection()->protect(QStringLiteral("x")));
}

TEST(PasswordProtectionTest, DamagedKeyFileIsNotReplaced) {
  struct Case {
    const char* what;
    QByteArray content;
    const char* size;
  } cases[] = {{"short", "short", "5 bytes"}, {"long", QByteArray(64, 'k'), "64 bytes"}, {"empty", "", "0 bytes"}};
  for (const auto& c : cases) {
    test::TempUserFolder folder;
    const QString path = folder.file(QString::fromLatin1(keyFile));
    ASSERT_TRUE(writeFileAtomically(path, c.content));
    QString why;
    EXPECT_FALSE(systemPasswordProtection()->protect(QStringLiteral("pw"), &why)) << c.what;
    // The message has to give the path and the size found, so the user can tell which file is
    // damaged and how.
    EXPECT_TRUE(why.contains(QStringLiteral("damaged")) && why.contains(path) && why.contains(QLatin1String(c.size)))
        << c.what << ": " << why.toStdString();
    // The damaged file must stay as it is: a new key written over it would not open blobs made
    // with the old one.
    EXPECT_EQ(readWholeFile(path), c.content) << c.what;
  }
}

TEST(PasswordProtectionTest, KeyFileDeletedWhileRunningIsWrittenAgain) {
  test::TempUserFolder folder;
  auto protection = systemPasswordProtection();
  const QString path = folder.file(QString::fromLatin1(keyFile));
  const QString before = protection->protect(QStringLiteral("before")).value();
  const auto key = readWholeFile(path);
  ASSERT_TRUE(key);

  ASSERT_TRUE(QFile::remove(path));
  // The file is missing but the key is still in memory, so that key is saved again instead of a
  // new one being made. This is why "before" and "after" both open later.
  const QString after = protection->protect(QStringLiteral("after")).value();
  EXPECT_EQ(readWholeFile(path), key) << "the same key, written again";
  EXPECT_EQ(QFile(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::Permissions{} | QFileDevice::ReadOwner | QFileDevice::WriteOwner);

  // The next start reads what was protected before and after.
  forgetKeyInMemory();
  EXPECT_EQ(protection->unprotect(before), QStringLiteral("before"));
  EXPECT_EQ(protection->unprotect(after), QStringLiteral("after"));
}

TEST(PasswordProtectionTest, KeyFileDamagedWhileRunning) {
  test::TempUserFolder folder;
  auto protection = systemPasswordProtection();
  const QString path = folder.file(QString::fromLatin1(keyFile));
  const QString blob = protection->protect(QStringLiteral("pw")).value();
  // Unlike a deleted file, one with the wrong contents is not written over, although the right key
  // is in memory. protect therefore has to look at the file even when it already holds a key.
  ASSERT_TRUE(writeFileAtomically(path, "damaged"));
  QString why;
  EXPECT_FALSE(protection->protect(QStringLiteral("pw"), &why)) << "a blob under the old key would be lost at the next start";
  EXPECT_TRUE(why.contains(path)) << why.toStdString();
  EXPECT_EQ(readWholeFile(path), QByteArray("damaged"));
  // What this run protected still opens with the key it holds.
  EXPECT_EQ(protection->unprotect(blob), QStringLiteral("pw"));
  // Deleted, the file is written again from that key.
  ASSERT_TRUE(QFile::remove(path));
  // With the damaged file gone, protect succeeds again. The blob made before the damage must then
  // open from the rewritten file alone.
  ASSERT_TRUE(protection->protect(QStringLiteral("pw")));
  forgetKeyInMemory();
  EXPECT_EQ(protection->unprotect(blob), QStringLiteral("pw"));
}

}  // namespace
}  // namespace halvex
