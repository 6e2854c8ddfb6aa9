#pragma once

#include "core/platform/password_protection.h"

#include <QByteArray>

namespace halvex::test {

// A deterministic stand-in: "FAKE:" followed by the Base64 of the password, so files written
// in tests can be compared byte for byte. A blob without the prefix is "foreign".
class FakePasswordProtection : public PasswordProtection {
 public:
  std::optional<QString> protect(const QString& password, QString* whyNot = nullptr) override {
    if (failProtect) {
      if (whyNot) *whyNot = failReason;
      return std::nullopt;
    }
    return QStringLiteral("FAKE:") + QString::fromLatin1(password.toUtf8().toBase64());
  }
  std::optional<QString> unprotect(const QString& blob) override {
    if (!blob.startsWith(QStringLiteral("FAKE:"))) return std::nullopt;
    return QString::fromUtf8(QByteArray::fromBase64(blob.mid(5).toLatin1()));
  }
  bool failProtect = false;
  QString failReason = QStringLiteral("the test's key is gone");
};

}  // namespace halvex::test
