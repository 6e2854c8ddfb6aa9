#include "features/computer_manager/presentation/widgets/dialogs/add_computer_dialog.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/theme/app_theme.h"
#include "features/computer_manager/presentation/widgets/dialogs/add_computer_validation.h"

namespace halvex {

using namespace add_computer;

namespace {
constexpr int kFormWidth = 400;
}  // namespace

AddComputerDialog::AddComputerDialog(QWidget* from, Options options)
    : DialogFrame(from, options.initialIp ? QStringLiteral("编辑电脑") : QStringLiteral("添加电脑")),
      _options(std::move(options)) {
  setObjectName(QStringLiteral("AddComputerDialog"));
  bodyLayout()->setSpacing(16);

  _nameController = new QLineEdit(_options.initialName.value_or(QString()), this);
  _nameController->setObjectName(QStringLiteral("name"));
  _nameController->setPlaceholderText(QStringLiteral("例如: 办公电脑1"));
  _nameError = addField(QStringLiteral("名称"), _nameController);

  _ipController = new QLineEdit(_options.initialIp.value_or(QString()), this);
  _ipController->setObjectName(QStringLiteral("ip"));
  _ipController->setPlaceholderText(QStringLiteral("例如: 192.168.1.100"));
  _ipError = addField(QStringLiteral("IP地址"), _ipController);

  _macController = new QLineEdit(_options.initialMac.value_or(QString()), this);
  _macController->setObjectName(QStringLiteral("mac"));
  _macController->setPlaceholderText(QStringLiteral("例如: 00:11:22:33:44:55"));
  _macError = addField(QStringLiteral("MAC地址"), _macController);

  _notesController = new QPlainTextEdit(this);
  _notesController->setObjectName(QStringLiteral("notes"));
  _notesController->setPlainText(_options.initialNotes.value_or(QString()));
  _notesController->setTabChangesFocus(true);
  const int line = _notesController->fontMetrics().lineSpacing();
  _notesController->setFixedHeight(2 * line + 2 * static_cast<int>(_notesController->document()->documentMargin()) +
                                   2 * _notesController->frameWidth() + 4);
  addField(QStringLiteral("备注（可选）"), _notesController);

  _cancelButton = addButton(QStringLiteral("取消"), ButtonStyle::text);
  _cancelButton->setObjectName(QStringLiteral("cancel"));
  connect(_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  _submitButton = addButton(isEditMode() ? QStringLiteral("保存") : QStringLiteral("添加"), ButtonStyle::filled);
  _submitButton->setObjectName(QStringLiteral("submit"));
  connect(_submitButton, &QPushButton::clicked, this, &AddComputerDialog::submit);
  applyColors();
  _nameController->setFocus(Qt::OtherFocusReason);
}

void AddComputerDialog::applyColors() {
  const ColorScheme& c = AppTheme::current();
  const auto recolor = [](QWidget* w, QPalette::ColorRole role, const QColor& color) {
    // Starts from the widget's present palette so that its other roles keep their colours.
    QPalette pal = w->palette();
    pal.setColor(role, color);
    w->setPalette(pal);
  };
  for (auto* l : findChildren<QLabel*>(QStringLiteral("caption"))) recolor(l, QPalette::WindowText, c.onSurfaceVariant);
  for (auto* l : findChildren<QLabel*>(QStringLiteral("message")))
    recolor(l, QPalette::WindowText, AppTheme::status().error);
  // Hints fainter than typed text, so an example is not taken for a value.
  QColor hint = c.onSurfaceVariant;
  hint.setAlphaF(0.55f);
  for (QWidget* field :
       std::initializer_list<QWidget*>{_nameController, _ipController, _macController, _notesController})
    recolor(field, QPalette::PlaceholderText, hint);
}

void AddComputerDialog::changeEvent(QEvent* event) {
  DialogFrame::changeEvent(event);
  // The flag keeps a palette change that arrives during applyColors() from starting it again.
  if (event->type() == QEvent::PaletteChange && !_recoloring) {
    _recoloring = true;
    applyColors();
    _recoloring = false;
  }
}

QLabel* AddComputerDialog::addField(const QString& label, QWidget* field) {
  auto* column = new QVBoxLayout;
  column->setSpacing(4);
  auto* caption = new QLabel(label, this);
  caption->setObjectName(QStringLiteral("caption"));
  caption->setTextFormat(Qt::PlainText);
  column->addWidget(caption);
  field->setFixedWidth(kFormWidth);
  column->addWidget(field);
  auto* error = new QLabel(this);
  error->setObjectName(QStringLiteral("message"));
  error->setTextFormat(Qt::PlainText);
  QFont f = error->font();
  f.setPixelSize(12);
  error->setFont(f);
  // Hidden labels take no space in the layout, so a form without errors stays compact.
  error->hide();
  column->addWidget(error);
  bodyLayout()->addLayout(column);
  return error;
}

QStringList AddComputerDialog::shownMessages() const {
  QStringList out;
  // isVisibleTo() asks whether the label would show together with the dialog, so the answer holds
  // even while the dialog itself is not on screen.
  for (QLabel* l : {_nameError, _ipError, _macError}) out << (l->isVisibleTo(this) ? l->text() : QString());
  return out;
}

void AddComputerDialog::submit() {
  const QString name = _nameController->text();
  const QString ip = _ipController->text();
  const QString mac = _macController->text();
  const std::pair<QLabel*, QString> checks[] = {
      {_nameError, validateName(name)},
      {_ipError, validateIp(ip, _options.existingIps, isEditMode())},
      {_macError, validateMac(mac)},
  };
  bool ok = true;
  // Every failing field shows its message at once; they stay until the next press.
  for (const auto& [label, message] : checks) {
    label->setText(message);
    label->setVisible(!message.isEmpty());
    ok = ok && message.isEmpty();
  }
  // A message shown or hidden refits the dialog (DialogFrame, on the layout's request).
  if (!ok) return;
  const Submission s = normalizedSubmission(name, ip, mac, _notesController->toPlainText());
  QPointer<AddComputerDialog> self(this);
  emit submitted(s.name, s.ipAddress, s.macAddress, s.notes);
  if (self) self->accept();
}

}  // namespace halvex
