#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace halvex {

// Protects stored projector passwords for the current user (on Windows the per-user data
// protection; on Linux an authenticated secret box under a random key kept in the per-user
// folder). The protected form is Base64 text for the project file.
class PasswordProtection {
 public:
  virtual ~PasswordProtection() = default;
  // None when the password cannot be protected (no key can be made or read).
  virtual std::optional<QString> protect(const QString& password) = 0;
  // None for a blob that is not ours (another user or machine, damaged, another format).
  virtual std::optional<QString> unprotect(const QString& blob) = 0;
};

// The current user's protection. The key is looked up in the per-user folder as it is at the
// time of each call (tests point APPDATA elsewhere).
std::shared_ptr<PasswordProtection> systemPasswordProtection();

}  // namespace halvex
