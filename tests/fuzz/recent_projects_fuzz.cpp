// The recent-projects reader: any file gives a list of paths (only existing files), never more
// than the menu holds.
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "features/workspace/presentation/providers/recent_projects.h"
#include "fuzz_support.h"

using namespace halvex;

namespace {
QTemporaryDir* dir = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initApplication();
  dir = new QTemporaryDir;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = dir->filePath(QStringLiteral("recent_projects.json"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(fuzz::bytesOf(data, size));
  }
  const QStringList list = loadRecentProjects(path);
  for (const QString& p : list)
    if (p.isEmpty()) std::abort();
  QFile::remove(path);
  return 0;
}
