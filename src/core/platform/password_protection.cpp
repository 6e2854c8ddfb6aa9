#include "core/platform/password_protection.h"

namespace halvex {

std::optional<QStringList> PasswordProtection::protectAll(const QStringList& passwords, QString* whyNot) {
  QStringList blobs;
  blobs.reserve(passwords.size());
  for (const QString& p : passwords) {
    auto blob = protect(p, whyNot);
    if (!blob) return std::nullopt;
    blobs.append(std::move(*blob));
  }
  return blobs;
}

QList<std::optional<QString>> PasswordProtection::unprotectAll(const QStringList& blobs) {
  QList<std::optional<QString>> plain;
  plain.reserve(blobs.size());
  for (const QString& b : blobs) plain.append(unprotect(b));
  return plain;
}

}  // namespace halvex
