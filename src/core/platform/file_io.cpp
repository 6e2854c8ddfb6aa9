/*
 * Reads a file into memory; an empty file gives an empty array, not none.
 */
#include "core/platform/file_io.h"

#include <QFile>

namespace halvex {

std::optional<QByteArray> readWholeFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return f.readAll();
}

}  // namespace halvex
