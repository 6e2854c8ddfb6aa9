// Where the parts of the program may meet, read from the sources themselves: each feature's
// widgets stand alone (the window composes the screens), the UI kit serves both features and
// knows neither, and the core knows no feature.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The path is fixed when the test is compiled, so the rules read the source tree on disk and need
// it present at run time. Each rule gathers quoted includes with includesUnder and keeps the
// forbidden ones with offending; an empty result passes.
const QString sourceRoot = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../src");

struct Include {
  QString file;    // relative to src/
  QString header;  // as written between the quotes
};

// A folder that does not exist yields an empty list, not a failure, so a rule over a misspelt
// folder would pass.
QList<Include> includesUnder(const QString& folder) {
  // MultilineOption lets ^ match at every line start; without it only the top of a file could
  // match. Angle-bracket includes are left out, as is a line that starts with //.
  static const QRegularExpression line(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"),
                                       QRegularExpression::MultilineOption);
  QList<Include> out;
  const QDir root(sourceRoot);
  QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      // Records the failure without leaving the function, so the remaining files are still
      // checked.
      ADD_FAILURE() << "cannot read " << path.toStdString();
      continue;
    }
    const QString text = QString::fromUtf8(f.readAll());
    for (auto m = line.globalMatch(text); m.hasNext();) out.append({root.relativeFilePath(path), m.next().captured(1)});
  }
  return out;
}

QStringList features() {
  return QDir(sourceRoot + QStringLiteral("/features")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// The predicate sees the header as written, so prefixes are compared with paths that start at
// src/, such as "ui/controls/x.h".
QStringList offending(const QList<Include>& includes, const std::function<bool(const QString&)>& forbidden) {
  QStringList out;
  for (const Include& i : includes)
    if (forbidden(i.header)) out << i.file + QStringLiteral(" -> ") + i.header;
  return out;
}

// Keeps the other rules from passing on nothing, as they would if the source root were wrong.
TEST(IncludeRulesTest, TheSourcesAreThere) {
  EXPECT_GE(features().size(), 2);
  EXPECT_FALSE(includesUnder(QStringLiteral("ui")).isEmpty());
}

TEST(IncludeRulesTest, AFeaturesWidgetsIncludeNoOtherFeaturesWidgetsOrAnyScreen) {
  for (const QString& own : features()) {
    const QList<Include> includes = includesUnder(QStringLiteral("features/%1/presentation/widgets").arg(own));
    const QStringList bad = offending(includes, [&own](const QString& header) {
      static const QRegularExpression other(QStringLiteral(R"(^features/([a-z_]+)/presentation/(widgets|screens)/)"));
      // For own = "workspace", features/workspace/presentation/widgets/a.h is allowed, while the
      // same path under screens, or under another feature's widgets, is reported.
      const auto m = other.match(header);
      // Screens compose widgets, never the other way round, whichever the feature.
      return m.hasMatch() && (m.captured(1) != own || m.captured(2) == QLatin1String("screens"));
    });
    EXPECT_TRUE(bad.isEmpty()) << bad.join(QLatin1Char('\n')).toStdString();
  }
}

TEST(IncludeRulesTest, TheUiKitKnowsNoFeatureAndNoApplication) {
  const QStringList bad = offending(includesUnder(QStringLiteral("ui")), [](const QString& header) {
    return header.startsWith(QLatin1String("features/")) || header.startsWith(QLatin1String("app/"));
  });
  EXPECT_TRUE(bad.isEmpty()) << bad.join(QLatin1Char('\n')).toStdString();
}

TEST(IncludeRulesTest, TheCoreKnowsNoFeatureNoKitAndNoApplication) {
  const QStringList bad = offending(includesUnder(QStringLiteral("core")), [](const QString& header) {
    return header.startsWith(QLatin1String("features/")) || header.startsWith(QLatin1String("ui/")) ||
           header.startsWith(QLatin1String("app/"));
  });
  EXPECT_TRUE(bad.isEmpty()) << bad.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
