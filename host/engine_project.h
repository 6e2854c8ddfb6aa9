#pragma once

#include <QByteArrayList>
#include <QString>

// Where the application module and its data are, relative to the executable's folder, and the
// arguments for the module's entry.
struct EngineProject {
  QString assetsPath;
  QString icuDataPath;
  QString aotLibraryPath;
  QByteArrayList dartEntrypointArguments;

  static EngineProject forDataFolder(const QString& folder) {
    EngineProject p;
    p.assetsPath = folder + QStringLiteral("/assets");
    p.icuDataPath = folder + QStringLiteral("/icudtl.dat");
    p.aotLibraryPath = folder + QStringLiteral("/app.so");
    return p;
  }
};
