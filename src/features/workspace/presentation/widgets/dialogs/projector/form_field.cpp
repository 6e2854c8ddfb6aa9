#include "features/workspace/presentation/widgets/dialogs/projector/form_field.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/controls/divider_line.h"
#include "ui/theme/app_theme.h"
#include "ui/icons.h"
#include "features/workspace/presentation/widgets/dialogs/projector/projector_form_rules.h"

namespace halvex {

void setTextColor(QWidget* widget, const QColor& color) {
  QPalette pal = widget->palette();
  // Skips setPalette when both roles already have the colour, so repeated applyColors calls cause
  // no further palette events.
  if (pal.color(QPalette::WindowText) == color && pal.color(QPalette::Text) == color) return;
  pal.setColor(QPalette::WindowText, color);
  pal.setColor(QPalette::Text, color);
  widget->setPalette(pal);
}

FormField::FormField(const QString& label, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  _label = new QLabel(label, this);
  _label->setObjectName(QStringLiteral("FieldLabel"));
  _label->setTextFormat(Qt::PlainText);
  QFont small = _label->font();
  small.setPixelSize(12);
  _label->setFont(small);
  _edit = new QLineEdit(this);
  _edit->setMinimumHeight(34);
  _edit->setTextMargins(6, 0, 6, 0);
  _edit->setAccessibleName(label);
  _label->setBuddy(_edit);
  _error = new QLabel(this);
  _error->setObjectName(QStringLiteral("FieldError"));
  _error->setTextFormat(Qt::PlainText);
  _error->setWordWrap(true);
  _error->setFont(small);
  _error->hide();
  layout->addWidget(_label);
  layout->addWidget(_edit);
  layout->addWidget(_error);
  // Must come last: it reads the hidden state of _error and colours both labels.
  applyColors();
}

QString FormField::text() const { return _edit->text(); }

void FormField::setText(const QString& text) { _edit->setText(text); }

void FormField::setMasked(bool masked) { _edit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal); }

void FormField::setDigitsOnly() {
  // textEdited fires for user edits but not for setText, so the correction below does not re-enter
  // this handler, and text set by code is not filtered. Call setDigitsOnly once per field, as each
  // call adds another connection.
  connect(_edit, &QLineEdit::textEdited, this, [this](const QString& typed) {
    const QString digits = digitsOnly(typed);
    if (digits == typed) return;
    const int cursor = _edit->cursorPosition();
    // Counts the digits left of the cursor, so that it stays at the same place among them: "12a3"
    // with the cursor after the "a" becomes "123" with the cursor at 2.
    const int dropped = static_cast<int>(digitsOnly(typed.left(cursor)).size());
    _edit->setText(digits);
    _edit->setCursorPosition(dropped);
  });
}

void FormField::setError(const std::optional<QString>& error) {
  _error->setText(error.value_or(QString()));
  _error->setVisible(error.has_value());
  applyColors();
}

QString FormField::error() const {
  // isVisibleTo asks whether the label would show if this field did, so the message can be read
  // even before the dialog is on screen.
  return _error->isVisibleTo(const_cast<FormField*>(this)) ? _error->text() : QString();
}

QString FormField::labelText() const { return _label->text(); }

void FormField::changeEvent(QEvent* event) {
  // The labels carry explicit palette colours, which do not follow a theme change by themselves.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) applyColors();
  QWidget::changeEvent(event);
}

void FormField::applyColors() {
  const ColorScheme& c = AppTheme::current();
  // isHidden reflects the label's own hide or show state, unlike isVisible, which is also false
  // while the parent window is not shown.
  const bool failing = !_error->isHidden();
  setTextColor(_label, failing ? c.error : c.primary);
  setTextColor(_error, c.error);
}

QLabel* makeTextLabel(const QString& text, QWidget* parent, int pixelSize, QFont::Weight weight, const QColor& color) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  QFont f = label->font();
  // setPixelSize needs a positive size, so 0 keeps the inherited font size.
  if (pixelSize > 0) f.setPixelSize(pixelSize);
  f.setWeight(weight);
  label->setFont(f);
  setTextColor(label, color);
  return label;
}

QFrame* makeDivider(QWidget* parent) {
  auto* line = new DividerLine(parent);
  line->setObjectName(QStringLiteral("Divider"));
  return line;
}

QScrollArea* makeScrollArea(QWidget* content, QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  // The scroll area takes ownership of content and deletes it with itself.
  scroll->setWidget(content);
  return scroll;
}

QWidget* makeHintLine(const QString& icon, const QString& text, bool warning, QWidget* parent) {
  auto* line = new QWidget(parent);
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  const ColorScheme& c = AppTheme::current();
  const QColor color = warning ? c.error : c.onSurfaceVariant;
  auto* symbol = new QLabel(line);
  // Rendered for the device pixel ratio of the new line, so the icon stays sharp on scaled
  // screens.
  symbol->setPixmap(tintedPixmap(icon, color, 16, line->devicePixelRatioF()));
  auto* words = makeTextLabel(text, line, warning ? 13 : 12, QFont::Normal, color);
  words->setObjectName(QStringLiteral("HintText"));
  words->setWordWrap(true);
  // Top alignment keeps the icon beside the first line when the text wraps.
  row->addWidget(symbol, 0, Qt::AlignTop);
  row->addWidget(words, 1);
  return line;
}

QHBoxLayout* makeButtonRow() {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addStretch(1);
  return row;
}

}  // namespace halvex
