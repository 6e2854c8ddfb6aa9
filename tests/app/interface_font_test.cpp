// The font the widgets really draw with, in the program as the host starts it: the host window
// exists (with its native window) before the application sets its font, as in the real start.
#include "app/app_main.h"

#include "app/my_app.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/interface_font.h"
#include "support/fake_screen_information_service.h"
#include "support/fake_window_management_service.h"
#include "support/temp_user_folder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QStackedWidget>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace halvex {
namespace {

const QString interfaceFamily = QString::fromLatin1(interfaceFontFamily);
const QString fullFamily = QString::fromLatin1(AppTheme::fontFamily);

struct StartedProgram {
  test::TempUserFolder folder;
  std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
  QPointer<AppSession> session;

  StartedProgram() {
    host->resize(1280, 720);
    host->winId();
    auto screens = std::make_shared<test::FakeScreenInformationService>();
    screens->primary = test::FakeScreenInformationService::display(QStringLiteral("p"), {1920, 1080});
    screens->displays = {screens->primary};
    AppStart s;
    s.hostWindow = host.get();
    s.window = std::make_shared<test::FakeWindowManagementService>();
    s.screens = screens;
    s.acquireSingleInstance = [] { return SingleInstanceResult::firstInstance; };
    s.endProcess = [](int) {};
    EXPECT_EQ(main(std::move(s), &session), std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return session && session->root(); }, 2000));
    host->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
  }
};

// The families the glyphs of `text` come from, sorted and each once, as one string.
QString familiesDrawing(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  QStringList out;
  for (const QGlyphRun& run : layout.glyphRuns()) out << run.rawFont().familyName();
  out.sort();
  out.removeDuplicates();
  return out.join(QStringLiteral(", "));
}

TEST(InterfaceFontTest, EveryWidgetOfEveryViewResolvesToTheInterfaceFace) {
  StartedProgram program;
  ASSERT_TRUE(program.session && program.session->root());
  QStackedWidget* views = program.session->root()->home()->viewStack();
  ASSERT_NE(views, nullptr);
  ASSERT_EQ(views->count(), 3);
  // The menu bar, the toolbar and everything outside the views as well.
  const auto all = program.host->findChildren<QWidget*>();
  ASSERT_GT(all.size(), 100);
  for (int view = 0; view < views->count(); ++view) {
    QWidget* page = views->widget(view);
    int checked = 0;
    for (QWidget* w : all) {
      if (w != page && !page->isAncestorOf(w)) continue;
      const QFontInfo info(w->font());
      // The command texts are monospace on purpose.
      if (info.fixedPitch()) continue;
      ++checked;
      EXPECT_EQ(info.family().toStdString(), interfaceFamily.toStdString())
          << "view " << view << ": " << w->metaObject()->className() << " " << qPrintable(w->objectName());
    }
    EXPECT_GT(checked, 0) << "view " << view;
  }
  int outside = 0;
  for (QWidget* w : all) {
    if (views->isAncestorOf(w) || QFontInfo(w->font()).fixedPitch()) continue;
    ++outside;
    EXPECT_EQ(QFontInfo(w->font()).family().toStdString(), interfaceFamily.toStdString())
        << w->metaObject()->className() << " " << qPrintable(w->objectName());
  }
  EXPECT_GT(outside, 10);
}

TEST(InterfaceFontTest, HanTextKeepsSimplifiedFormsInsideAndOutsideTheCutFace) {
  StartedProgram program;
  const QFont font = program.session->root()->home()->font();
  // "龘" is in no text of the program: it comes from the full face, still the Chinese one.
  const QString rare = QStringLiteral("龘");
  ASSERT_FALSE(QRawFont::fromFont(QFont(interfaceFamily)).supportsCharacter(rare.at(0)));
  struct Case {
    QString text;
    QString families;
  } cases[] = {
      {QStringLiteral("投影机 PJ-1"), interfaceFamily},
      {rare, fullFamily},
      {QStringLiteral("投影机") + rare, interfaceFamily + QStringLiteral(", ") + fullFamily},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(familiesDrawing(c.text, font).toStdString(), c.families.toStdString()) << qPrintable(c.text);
    QFont bold = font;
    bold.setBold(true);
    EXPECT_EQ(familiesDrawing(c.text, bold).toStdString(), c.families.toStdString()) << "bold: " << qPrintable(c.text);
  }
}

// Qt shares one font engine per size between Latin and Han text only for a family it counts as
// Latin, which it reads from fontconfig's "en": without it every size of the interface face
// needs a second engine, with a font match of its own, when the first Han or Latin text comes.
TEST(InterfaceFontTest, TheCutFaceCountsAsLatinSoOneEngineServesLatinAndHanText) {
  StartedProgram program;
  EXPECT_TRUE(QFontDatabase::writingSystems(interfaceFamily).contains(QFontDatabase::Latin));
}

TEST(InterfaceFontTest, TheCutFaceHoldsEveryCharacterOfTheProgramsTexts) {
  StartedProgram program;
  QFile chars(QDir(qEnvironmentVariable("HALVEX_BINARY_DIR")).filePath(QStringLiteral("ui_font/ui_chars.txt")));
  ASSERT_TRUE(chars.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(chars.readAll()).trimmed();
  for (const QChar c : QStringLiteral("投影机…A"))
    ASSERT_TRUE(text.contains(c)) << "U+" << std::hex << unsigned(c.unicode());
  for (bool bold : {false, true}) {
    QFont cut(interfaceFamily), full(fullFamily);
    cut.setBold(bold);
    full.setBold(bold);
    const QRawFont cutFace = QRawFont::fromFont(cut), fullFace = QRawFont::fromFont(full);
    ASSERT_EQ(cutFace.familyName().toStdString(), interfaceFamily.toStdString());
    ASSERT_EQ(cutFace.weight() >= QFont::Bold, bold);
    for (const char32_t c : text.toUcs4()) {
      // What the full face lacks cannot be in the cut one either.
      if (!fullFace.supportsCharacter(c)) continue;
      EXPECT_TRUE(cutFace.supportsCharacter(c)) << "U+" << std::hex << unsigned(c) << (bold ? " bold" : "");
    }
  }
}

}  // namespace
}  // namespace halvex
