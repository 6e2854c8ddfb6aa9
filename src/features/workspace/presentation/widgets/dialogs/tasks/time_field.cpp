/*
 * A line edit whose text and stored number are brought into line by commit(), which runs on Enter
 * and on loss of focus and reports the result through valueCommitted. setValue() brings a number
 * in from outside without that signal.
 */
#include "features/workspace/presentation/widgets/dialogs/tasks/time_field.h"

#include "ui/theme/app_theme.h"
#include "ui/dialogs/dialog_frame.h"
#include "ui/controls/digits_validator.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/date_time_fields.h"
#include "ui/controls/number_text.h"
#include "ui/icons.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace halvex {

TimeField::TimeField(int value, int maximum, const QString& caption, QWidget* parent)
    : QLineEdit(parent), _value(value), _maximum(maximum), _caption(caption) {
  setFixedSize(kWidth, kHeight);
  setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  // The top margin keeps the digits clear of the caption that paintEvent() draws there.
  setTextMargins(0, kCaptionHeight, 0, 2);
  setToolTip(caption);
  setAccessibleName(caption);
  // No length limit of the line edit: it would cut a paste before its other characters go.
  setValidator(new DigitsValidator(this, 2));
  setText(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
}

void TimeField::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  // The caption stays above the value, as a field label does once the field holds text.
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  QFont f = font();
  f.setPixelSize(11);
  p.setFont(f);
  p.setPen(hasFocus() ? c.primary : c.onSurfaceVariant);
  p.drawText(QRect(0, 5, width(), kCaptionHeight), Qt::AlignHCenter | Qt::AlignTop, _caption);
}

void TimeField::setValue(int value) {
  // While the field has focus the user's half-typed text must not be overwritten.
  if (value == _value || hasFocus()) return;
  _value = value;
  setText(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
}

// Writes the result back as two digits, so 7 shows as "07", and emits even when the value is
// unchanged.
void TimeField::commit() {
  _value = commitTimeText(text(), _maximum);
  setText(QStringLiteral("%1").arg(_value, 2, 10, QLatin1Char('0')));
  emit valueCommitted(_value);
}

void TimeField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Hiding a focused field also takes its focus; that must not count as a commit.
  if (isVisible()) commit();
}

void TimeField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    commit();
    // Enter ends here: passed on, it could reach the dialog and press its default button.
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace halvex
