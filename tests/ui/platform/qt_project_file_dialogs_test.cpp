/*
 * Runs the open and save dialogs as coroutine tasks and answers them as an operator would. Each
 * case starts a task, finds the dialog it has put up, accepts, rejects or destroys it, and then
 * waits for the task to give a path or nothing. The order matters: waiting on the task first would
 * block with nobody left to answer the dialog.
 */
#include "ui/platform/qt_project_file_dialogs.h"

#include "support/private_user_folders.h"
#include "support/temp_user_folder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// Turns the event loop for up to two seconds until a file dialog is visible, and returns null if
// none appears. With several visible the last one listed wins, so a case should close its dialog
// before another is opened.
QFileDialog* openDialog() {
  QFileDialog* found = nullptr;
  (void)QTest::qWaitFor(
      [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) found = d;
        return found != nullptr;
      },
      2000);
  return found;
}

// Runs the event loop until the task ends; an empty result means the dialog was cancelled.
template <class T>
std::optional<T> finish(QCoro::Task<std::optional<T>>& task) {
  return QCoro::waitFor(task);
}

TEST(QtProjectFileDialogsTest, SaveDialogSettingsAndChosenPath) {
  QTemporaryDir dir;
  QtProjectFileDialogs dialogs;
  auto task = dialogs.showSaveDialog(QStringLiteral("show"));
  QFileDialog* d = openDialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->windowTitle(), QStringLiteral("Save Project"));
  EXPECT_EQ(d->nameFilters(), QStringList{QStringLiteral("Telvane Project (*.tovan)")});
  EXPECT_EQ(d->defaultSuffix(), QStringLiteral("tovan"));
  EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
  ASSERT_FALSE(d->selectedFiles().isEmpty());
  EXPECT_TRUE(d->selectedFiles().first().endsWith(QStringLiteral("/show.tovan")));

  // The folder is set before the name, so that the bare name is taken within it. The file does not
  // exist there, so no question about overwriting comes up.
  d->setDirectory(dir.path());
  d->selectFile(QStringLiteral("new.tovan"));
  // accept() is protected in QFileDialog, so it is called by name through the meta-object.
  QMetaObject::invokeMethod(d, "accept");
  EXPECT_EQ(finish(task), QDir(dir.path()).filePath(QStringLiteral("new.tovan")));
}

TEST(QtProjectFileDialogsTest, SuggestedNameKeepsItsExtensionAndCancelGivesNone) {
  QtProjectFileDialogs dialogs;
  auto task = dialogs.showSaveDialog(QStringLiteral("a.tovan"));
  QFileDialog* d = openDialog();
  ASSERT_TRUE(d);
  // The extension is not added twice: "a.tovan" does not become "a.tovan.tovan".
  EXPECT_TRUE(d->selectedFiles().first().endsWith(QStringLiteral("/a.tovan")));
  d->reject();
  EXPECT_FALSE(finish(task));
}

TEST(QtProjectFileDialogsTest, OpenDialogGivesTheChosenFile) {
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath(QStringLiteral("show.tovan"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  QtProjectFileDialogs dialogs;
  auto task = dialogs.showOpenDialog();
  QFileDialog* d = openDialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->windowTitle(), QStringLiteral("Open Project"));
  EXPECT_EQ(d->nameFilters(), QStringList{QStringLiteral("Telvane Project (*.tovan)")});
  EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
  d->setDirectory(dir.path());
  d->selectFile(file);
  QMetaObject::invokeMethod(d, "accept");
  EXPECT_EQ(finish(task), file);
}

TEST(QtProjectFileDialogsTest, DialogDestroyedWithItsParentEndsAsCancelled) {
  auto* parent = new QWidget;
  parent->show();
  QtProjectFileDialogs dialogs(parent);
  auto task = dialogs.showOpenDialog();
  ASSERT_TRUE(openDialog());
  // The dialog goes with its parent without being answered. The task must still end, or the wait
  // below would never return.
  delete parent;
  EXPECT_FALSE(finish(task));
}

// A closed file dialog writes its history to Qt's settings: here the test program's own.
TEST(QtProjectFileDialogsTest, DialogHistoryStaysInTheTestsOwnFolder) {
  QtProjectFileDialogs dialogs;
  auto task = dialogs.showOpenDialog();
  QFileDialog* d = openDialog();
  ASSERT_TRUE(d);
  d->reject();
  EXPECT_FALSE(finish(task));
  // Qt saves the history when the dialog is destroyed, so a deletion put off to the event loop has
  // to run before the file is looked for.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const QString written = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
  // The slash keeps a neighbouring folder whose name merely begins the same from matching.
  EXPECT_TRUE(written.startsWith(test::PrivateUserFolders::root() + u'/')) << written.toStdString();
  EXPECT_TRUE(QFileInfo::exists(written)) << written.toStdString();
}

}  // namespace
}  // namespace halvex
