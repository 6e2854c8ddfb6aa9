#pragma once

#include <QString>
#include <optional>

namespace halvex {

// Hands a local file to the desktop, which opens it with the program registered for its type.
// No shell is involved.
class FileOpener {
 public:
  virtual ~FileOpener() = default;
  // An error text when the desktop refused the file; none on success.
  virtual std::optional<QString> openFile(const QString& path) = 0;
};

}  // namespace halvex
