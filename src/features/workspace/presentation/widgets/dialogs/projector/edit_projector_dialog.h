#pragma once

#include <QSet>
#include <QString>

#include "features/workspace/domain/projector_node.h"
#include "ui/dialogs/dialog_frame.h"

class QPushButton;

namespace halvex {

class FormField;

// "编辑投影机": the address and credentials of one projector. `saved` hands on the three
// texts as typed; the dialog then closes.
class EditProjectorDialog : public DialogFrame {
  Q_OBJECT
 public:
  EditProjectorDialog(QWidget* from, ProjectorNode node, QSet<QString> otherIps);

  FormField* ipField() const { return _ip; }
  FormField* loginField() const { return _login; }
  FormField* passwordField() const { return _password; }
  QPushButton* saveButton() const { return _save; }
  QPushButton* cancelButton() const { return _cancel; }

 signals:
  void saved(const QString& ip, const QString& login, const QString& password);

 private:
  void _submit();

  ProjectorNode _node;
  QSet<QString> _otherIps;
  FormField* _ip;
  FormField* _login;
  FormField* _password;
  QPushButton* _cancel;
  QPushButton* _save;
};

}  // namespace halvex
