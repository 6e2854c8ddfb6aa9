#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace halvex {

// Hands a web address to the desktop, which opens it in the user's browser. No shell is
// involved, so nothing in the address can become a command.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // An error text when the desktop refused the address; none on success.
  virtual std::optional<QString> openUrl(const QUrl& url) = 0;
};

}  // namespace halvex
