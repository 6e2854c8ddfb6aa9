#include "features/workspace/presentation/widgets/dialogs/custom_commands/custom_command_dialog.h"

#include "ui/theme/app_theme.h"
#include "features/workspace/presentation/providers/custom_commands_provider.h"
#include "ui/controls/elided_label.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvex {

namespace {

QLabel* fieldLabel(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  QFont f = l->font();
  f.setPixelSize(13);
  f.setWeight(QFont::Medium);
  l->setFont(f);
  return l;
}

QLabel* errorLabel(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setTextFormat(Qt::PlainText);
  QFont f = l->font();
  f.setPixelSize(12);
  l->setFont(f);
  // The line is kept, so the dialog does not jump as a message comes and goes.
  l->setFixedHeight(QFontMetrics(f).height());
  return l;
}

}  // namespace

CustomCommandDialog::CustomCommandDialog(ProviderContainer& container, QWidget* from,
                                         std::optional<CustomCommand> command)
    : DialogFrame(from, command ? QStringLiteral("编辑命令") : QStringLiteral("添加命令")),
      _container(container),
      _command(std::move(command)) {
  setObjectName(QStringLiteral("CustomCommandDialog"));
  setFixedWidth(400);
  // The list is read at every keystroke; watching keeps it from being released meanwhile.
  _container.watch(customCommandsProvider, this);

  QVBoxLayout* body = bodyLayout();
  body->setSpacing(4);
  // A label, the field and its message line.
  auto field = [this, body](const QString& label, const QString& name, QLabel*& error) {
    body->addWidget(fieldLabel(label, this));
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMinimumHeight(34);
    edit->setTextMargins(6, 0, 6, 0);
    body->addWidget(edit);
    // The pointer comes in by reference, so this sets _nameError or _cmdError itself; _rebuild
    // needs both, which is why it is first called after the two fields exist.
    error = errorLabel(this);
    error->setObjectName(name + QStringLiteral("Error"));
    body->addWidget(error);
    body->addSpacing(6);
    return edit;
  };
  _nameCtrl = field(QStringLiteral("名称"), QStringLiteral("name"), _nameError);
  _cmdCtrl = field(QStringLiteral("命令"), QStringLiteral("command"), _cmdError);
  _address = new ElidedLabel(QString(), this);
  _address->setObjectName(QStringLiteral("address"));
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPixelSize(12);
  _address->setFont(mono);
  body->addWidget(_address);

  _cancel = addButton(QStringLiteral("取消"), ButtonStyle::text);
  _cancel->setObjectName(QStringLiteral("cancel"));
  _confirm = addButton(_command ? QStringLiteral("保存") : QStringLiteral("添加"), ButtonStyle::filled);
  _confirm->setObjectName(QStringLiteral("confirm"));
  connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(_confirm, &QPushButton::clicked, this, [this] { _submit(); });

  // Filled before textChanged is connected, so _rebuild does not run on a half-filled form; the
  // single call at the end covers both texts.
  if (_command) {
    _nameCtrl->setText(_command->name);
    _cmdCtrl->setText(_command->command);
  }
  for (QLineEdit* field : {_nameCtrl, _cmdCtrl}) {
    connect(field, &QLineEdit::textChanged, this, &CustomCommandDialog::_rebuild);
    connect(field, &QLineEdit::returnPressed, this, [this] {
      if (_form._isValid) _submit();
    });
  }
  // Brings the widgets in step with the starting texts: a new command opens with the placeholder
  // address and a disabled confirm button.
  _rebuild();
}

void CustomCommandDialog::showEvent(QShowEvent* event) {
  DialogFrame::showEvent(event);
  _nameCtrl->setFocus(Qt::OtherFocusReason);
}

void CustomCommandDialog::_rebuild() {
  const auto& list = _container.read(customCommandsProvider).state();
  // The command's own id goes along, so that an edit which keeps the name is not reported as a
  // duplicate of itself.
  _form = evaluateCustomCommandForm(_nameCtrl->text(), _cmdCtrl->text(), list,
                                    _command ? std::optional<QString>(_command->id) : std::nullopt);
  const QColor error = AppTheme::current().error;
  for (QLabel* l : {_nameError, _cmdError}) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, error);
    l->setPalette(pal);
  }
  _nameError->setText(_form.nameError());
  _cmdError->setText(_form.commandError());
  const QString address = _form.address();
  _address->setText(address.isEmpty() ? customCommandAddressPlaceholder : address);
  _address->setTone(address.isEmpty() ? ElidedLabel::Tone::dimmed : ElidedLabel::Tone::normal);
  _confirm->setEnabled(_form._isValid);
}

bool CustomCommandDialog::_submit() {
  // The disabled button already blocks a click, but _submit is public and can be called directly,
  // so it checks again.
  if (!_form._isValid) return false;
  CustomCommandsNotifier& store = _container.read(customCommandsProvider);
  const bool ok = _command ? store.update(_command->id, _nameCtrl->text(), _cmdCtrl->text())
                           : store.add(_nameCtrl->text(), _cmdCtrl->text());
  if (!ok) {
    // Refused (another command took the slug meanwhile): stay open and show why.
    _rebuild();
    return false;
  }
  // The result is read back from the list rather than built from the field texts, so it is the
  // command as stored. An edit finds it by id; an addition takes the last entry, which counts on
  // add() appending.
  const QList<CustomCommand>& list = store.state();
  if (_command) {
    for (const CustomCommand& c : list)
      if (c.id == _command->id) *_saved = c;
  } else if (!list.isEmpty()) {
    *_saved = list.last();
  }
  accept();
  return true;
}

}  // namespace halvex
