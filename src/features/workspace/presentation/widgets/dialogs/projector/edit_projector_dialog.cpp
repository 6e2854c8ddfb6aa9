#include "features/workspace/presentation/widgets/dialogs/projector/edit_projector_dialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "features/workspace/presentation/widgets/dialogs/projector/form_field.h"
#include "features/workspace/presentation/widgets/dialogs/projector/projector_form_rules.h"

namespace halvex {

EditProjectorDialog::EditProjectorDialog(QWidget* from, ProjectorNode node, QSet<QString> otherIps)
    : DialogFrame(from, QStringLiteral("编辑投影机")), _node(std::move(node)), _otherIps(std::move(otherIps)) {
  setObjectName(QStringLiteral("EditProjectorDialog"));
  setFixedWidth(400);
  bodyLayout()->addWidget(makeDivider(this));
  bodyLayout()->setSpacing(14);

  _ip = new FormField(QStringLiteral("IP 地址"), this);
  _ip->setText(_node.ipAddress);
  _login = new FormField(QStringLiteral("用户名"), this);
  _login->setText(_node.login);
  _password = new FormField(QStringLiteral("密码"), this);
  _password->setMasked(true);
  _password->setText(_node.password);
  bodyLayout()->addWidget(_ip);
  bodyLayout()->addWidget(_login);
  bodyLayout()->addWidget(_password);

  _cancel = addButton(QStringLiteral("取消"), ButtonStyle::text);
  _save = addButton(QStringLiteral("保存"), ButtonStyle::filled);
  _save->setObjectName(QStringLiteral("SaveButton"));
  connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(_save, &QPushButton::clicked, this, &EditProjectorDialog::_submit);
  _ip->edit()->setFocus(Qt::OtherFocusReason);
}

void EditProjectorDialog::_submit() {
  const std::optional<QString> error = validateEditIp(_ip->text(), _otherIps);
  _ip->setError(error);
  if (error) return;
  QPointer<EditProjectorDialog> self(this);
  emit saved(_ip->text(), _login->text(), _password->text());
  if (self) accept();
}

}  // namespace halvex
