/*
 * Shows the save and open dialogs for project files as coroutines that resume with the chosen path
 * or with none. Both build a window-modal dialog, set its mode and hand it to one runner, which
 * opens it without blocking and waits for a single end signal. The dialog deletes itself on
 * closing, so the path is taken while its finished signal is handled.
 */
#include "ui/platform/qt_project_file_dialogs.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QFileDialog>

namespace halvex {

namespace {

// Reports the dialog's end once: its chosen file, or none when it was cancelled or destroyed
// with its parent before the operator answered (the awaiting code must always resume).
class DialogOutcome : public QObject {
  Q_OBJECT
 public:
  explicit DialogOutcome(QFileDialog* dialog) {
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
      const QStringList files = dialog->selectedFiles();
      if (result == QDialog::Accepted && !files.isEmpty() && !files.first().trimmed().isEmpty())
        end(files.first());
      else
        end(std::nullopt);
    });
    // After a normal end the dialog's destruction may arrive here too; end() lets only the first
    // report through.
    connect(dialog, &QObject::destroyed, this, [this] { end(std::nullopt); });
  }

 Q_SIGNALS:
  void ended(std::optional<QString> file);

 private:
  void end(std::optional<QString> file) {
    if (_ended) return;
    // Set before the signal goes out, as the resumed code may run inside the emit.
    _ended = true;
    Q_EMIT ended(std::move(file));
  }
  bool _ended = false;
};

QCoro::Task<std::optional<QString>> runDialog(QFileDialog* dialog) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Lives in the coroutine's frame across the wait, and is connected before the dialog opens so
  // that no end is missed.
  DialogOutcome outcome(dialog);
  dialog->open();
  std::optional<QString> file = co_await qCoro(&outcome, &DialogOutcome::ended);
  co_return file;
}

QFileDialog* makeDialog(QWidget* parent, const QString& title) {
  // The caller's parent is a guarded pointer, so a destroyed parent also arrives as null and falls
  // back to the active window.
  auto* dialog = new QFileDialog(parent ? parent : QApplication::activeWindow(), title);
  dialog->setNameFilter(QString::fromLatin1(QtProjectFileDialogs::filter));
  dialog->setWindowModality(Qt::WindowModal);
  return dialog;
}

}  // namespace

QCoro::Task<std::optional<QString>> QtProjectFileDialogs::showSaveDialog(QString suggestedName) {
  QFileDialog* dialog = makeDialog(_parent, QStringLiteral("Save Project"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setDefaultSuffix(QStringLiteral("tovan"));
  // "show" is suggested as "show.tovan", while "show.tovan" stays as it is.
  if (!suggestedName.endsWith(QStringLiteral(".tovan"))) suggestedName += QStringLiteral(".tovan");
  dialog->selectFile(suggestedName);
  std::optional<QString> file = co_await runDialog(dialog);
  co_return file;
}

QCoro::Task<std::optional<QString>> QtProjectFileDialogs::showOpenDialog() {
  QFileDialog* dialog = makeDialog(_parent, QStringLiteral("Open Project"));
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  std::optional<QString> file = co_await runDialog(dialog);
  co_return file;
}

}  // namespace halvex

#include "qt_project_file_dialogs.moc"
