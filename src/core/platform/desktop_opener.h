#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace halvex {

// Hands an address to the desktop: a web page opens in the user's browser, a local file with
// the program registered for its type. No shell is involved, so nothing in the address can
// become a command.
class DesktopOpener {
 public:
  virtual ~DesktopOpener() = default;
  // An error text when the desktop refused the address; none on success.
  virtual std::optional<QString> openUrl(const QUrl& url) = 0;
  // A local file is its file URL.
  std::optional<QString> openFile(const QString& path) { return openUrl(QUrl::fromLocalFile(path)); }
};

}  // namespace halvex
