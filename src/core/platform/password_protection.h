#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace halvex {

// Protects stored projector passwords for the current user (on Windows the per-user data
// protection; on Linux an authenticated secret box under a random key kept in the per-user
// folder). The protected form is Base64 text for the project file.
class PasswordProtection {
 public:
  virtual ~PasswordProtection() = default;
  // None when the password cannot be protected (no key can be made or read), with the reason,
  // naming the key's file, in `whyNot` when given.
  virtual std::optional<QString> protect(const QString& password, QString* whyNot = nullptr) = 0;
  // None for a blob that is not ours (another user or machine, damaged, another format).
  virtual std::optional<QString> unprotect(const QString& blob) = 0;

  // Many at once (every password of a project): the key is looked up once for all of them.
  // None when any one cannot be protected. The defaults call the single forms.
  virtual std::optional<QStringList> protectAll(const QStringList& passwords, QString* whyNot = nullptr);
  // One result per blob, as unprotect gives it.
  virtual QList<std::optional<QString>> unprotectAll(const QStringList& blobs);
};

// The current user's protection. The key is looked up in the per-user folder as it is at the
// time of each call (tests point APPDATA elsewhere). A key file deleted while the program runs
// is written again from the key in memory before the next protection; a damaged one is never
// replaced (files written before may still need it): protecting then fails with the reason.
std::shared_ptr<PasswordProtection> systemPasswordProtection();

}  // namespace halvex
