#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "ui/dialogs/dialog_frame.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace halvex {

// The one dialog in which the operator enters a computer by hand, to add it or to edit it.
// It only checks and normalises; whoever listens to `submitted` decides what happens with the values.
class AddComputerDialog : public DialogFrame {
  Q_OBJECT
 public:
  struct Options {
    std::optional<QStringList> existingIps;  // add mode only
    // Edit mode exactly when initialIp is given.
    std::optional<QString> initialIp;
    std::optional<QString> initialName;
    std::optional<QString> initialMac;
    std::optional<QString> initialNotes;
  };

  AddComputerDialog(QWidget* from, Options options);

  bool isEditMode() const { return _options.initialIp.has_value(); }

  QLineEdit* nameField() const { return _nameController; }
  QLineEdit* ipField() const { return _ipController; }
  QLineEdit* macField() const { return _macController; }
  QPlainTextEdit* notesField() const { return _notesController; }
  QPushButton* submitButton() const { return _submitButton; }
  QPushButton* cancelButton() const { return _cancelButton; }
  // The messages shown under the fields now ("" where none): name, address, hardware address.
  QStringList shownMessages() const;

  // Checks every field; on success hands the values on and closes.
  void submit();

 signals:
  // The checked and normalised values, just before the dialog closes.
  void submitted(const QString& name, const QString& ip, const QString& mac, const QString& notes);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  QLabel* addField(const QString& label, QWidget* field);
  void applyColors();

  Options _options;
  QLineEdit* _nameController;
  QLineEdit* _ipController;
  QLineEdit* _macController;
  QPlainTextEdit* _notesController;
  QLabel* _nameError = nullptr;
  QLabel* _ipError = nullptr;
  QLabel* _macError = nullptr;
  QPushButton* _submitButton;
  QPushButton* _cancelButton;
  bool _recoloring = false;
};

}  // namespace halvex
