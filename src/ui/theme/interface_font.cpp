/*
 * Names the font families in order of preference and loads the two bundled faces from the
 * compiled-in resources into Qt's font database.
 */
#include "ui/theme/interface_font.h"

#include "ui/theme/app_theme.h"

#include <QFontDatabase>
#include <QResource>

namespace halvex {

QStringList interfaceFontFamilies() {
  return {QString::fromLatin1(interfaceFontFamily), QString::fromLatin1(AppTheme::fontFamily)};
}

namespace {

// Gives false, with a warning, when the resource is absent or the database refuses it. Borrowed
// bytes must stay in place while the font is registered, which compiled-in data does; a compressed
// face is unpacked into a buffer of its own.
bool addFace(const QString& path) {
  const QResource resource(path);
  if (!resource.isValid()) {
    qWarning("Halvex: the interface face %s is missing", qPrintable(path));
    return false;
  }
  // Stored uncompressed: the database reads the face from the module's pages, no copy.
  const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
                              ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                                        static_cast<qsizetype>(resource.size()))
                              : resource.uncompressedData();
  if (QFontDatabase::addApplicationFontFromData(data) < 0) {
    qWarning("Halvex: the interface face %s could not be registered", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

bool registerInterfaceFont() {
  // The static's initialiser runs once, so a failure is remembered too and not tried again. Both
  // faces are tried before the results are combined: a missing Regular does not keep Bold from
  // loading.
  static const bool registered = [] {
    const bool regular = addFace(QStringLiteral(":/fonts/HalvexSansCJKSC-Regular.otf"));
    const bool bold = addFace(QStringLiteral(":/fonts/HalvexSansCJKSC-Bold.otf"));
    return regular && bold;
  }();
  return registered;
}

}  // namespace halvex
