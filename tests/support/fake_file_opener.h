#pragma once

#include <QStringList>

#include "core/platform/file_opener.h"

namespace halvex::test {

// Records the files it was asked to open; fails with `error` when that is set.
class FakeFileOpener : public FileOpener {
 public:
  std::optional<QString> openFile(const QString& path) override {
    opened.append(path);
    return error;
  }
  QStringList opened;
  std::optional<QString> error;
};

}  // namespace halvex::test
