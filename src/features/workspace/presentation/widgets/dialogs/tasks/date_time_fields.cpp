/*
 * Provides the date and time inputs of the task editor, with the text rules behind them. Typed
 * date text runs through formatDateInput, then parseDisplayDate, then a check against today; only
 * text that passes is stored and reported through the callback. A calendar pick skips those steps
 * because the calendar's range already limits it. Time text is normalised by commitTimeText when
 * its field commits. Values pushed in by the owner never call back, so an owner can refresh the
 * fields from inside its own callback.
 */
#include "features/workspace/presentation/widgets/dialogs/tasks/date_time_fields.h"

#include "core/theme/app_theme.h"
#include "features/workspace/presentation/widgets/common/icons.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace halvex {

QString dateToDisplay(const QDate& d) {
  return QStringLiteral("%1/%2/%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year());
}

std::optional<QDate> parseDisplayDate(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('/'));
  if (parts.size() != 3) return std::nullopt;
  int v[3];
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    v[i] = parts[i].toInt(&ok);
    if (!ok) return std::nullopt;
  }
  const int day = v[0], month = v[1], year = v[2];
  // The year limit also turns away a year still being typed: "12/03/202" gives 202 and so no date
  // yet.
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 2000) return std::nullopt;
  const QDate d(year, month, day);
  // The range test lets 31/02/2025 through; QDate finds it invalid here.
  if (!d.isValid() || d.month() != month || d.day() != day) return std::nullopt;
  return d;
}

// Drops typed slashes with all other non-digits and sets them anew, so "12032025" becomes
// "12/03/2025" and deleting the 3 of "12/3" leaves "12".
QString formatDateInput(const QString& text) {
  QString digits;
  for (QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < 8) digits += c;
  QString out;
  for (int i = 0; i < digits.size(); ++i) {
    if (i == 2 || i == 4) out += QLatin1Char('/');
    out += digits[i];
  }
  return out;
}

// With maximum 23, "7" gives 7, "99" gives 23 and an empty text gives 0.
int commitTimeText(const QString& text, int maximum) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return std::clamp(ok ? v : 0, 0, maximum);
}

HybridDateField::HybridDateField(std::optional<QDate> date, std::function<void(QDate)> onChanged, QWidget* parent)
    : QWidget(parent), _onChanged(std::move(onChanged)), _date(date) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  _edit = new QLineEdit(this);
  _edit->setObjectName(QStringLiteral("DateText"));
  _edit->setPlaceholderText(QStringLiteral("DD/MM/YYYY"));
  _edit->setInputMethodHints(Qt::ImhDigitsOnly);
  if (date) _edit->setText(dateToDisplay(*date));
  row->addWidget(_edit, 1);
  _calendarButton = new QToolButton(this);
  _calendarButton->setObjectName(QStringLiteral("CalendarButton"));
  _calendarButton->setAutoRaise(true);
  _calendarButton->setFocusPolicy(Qt::NoFocus);
  _calendarButton->setIcon(tintedIcon(QStringLiteral("calendar"), AppTheme::current().onSurfaceVariant, 18));
  row->addWidget(_calendarButton);
  column->addLayout(row);
  _error = new QLabel(this);
  _error->setObjectName(QStringLiteral("DateError"));
  _error->setTextFormat(Qt::PlainText);
  QPalette pal = _error->palette();
  pal.setColor(QPalette::WindowText, AppTheme::current().error);
  _error->setPalette(pal);
  _error->hide();
  column->addWidget(_error);

  // Every edit passes the filter; the caret goes to the end.
  connect(_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
    // setText does not emit textEdited, so writing the formatted text back cannot start this
    // handler again.
    const QString formatted = formatDateInput(text);
    if (formatted != text) {
      _edit->setText(formatted);
      _edit->setCursorPosition(formatted.size());
    }
    onTextEdited(formatted);
  });
  connect(_calendarButton, &QToolButton::clicked, this, &HybridDateField::toggleCalendar);
}

// An empty date changes nothing. While the user is in the field a new date is stored but the text
// stays, so typing is not overwritten.
void HybridDateField::setDate(std::optional<QDate> date) {
  if (!date || date == _date || _edit->hasFocus()) {
    if (date) _date = date;
    return;
  }
  _date = date;
  _edit->setText(dateToDisplay(*date));
  _localError.clear();
  refreshError();
}

void HybridDateField::setShowError(bool show) {
  _showError = show;
  refreshError();
}

// isHidden reports only an explicit hide, so the message can be read even while a parent is not
// shown.
QString HybridDateField::errorText() const { return _error->isVisible() || !_error->isHidden() ? _error->text() : QString(); }

// The field's own message wins over the owner's request for a date.
void HybridDateField::refreshError() {
  const QString text = !_localError.isEmpty() ? _localError : _showError ? QStringLiteral("Please enter a date") : QString();
  _error->setText(text);
  _error->setVisible(!text.isEmpty());
}

// Incomplete or invalid text clears the past-date message and reports nothing. Today itself is
// accepted.
void HybridDateField::onTextEdited(const QString& text) {
  const auto d = parseDisplayDate(text);
  if (!d) {
    _localError.clear();
    refreshError();
    return;
  }
  if (*d < _today()) {
    _localError = QStringLiteral("Date cannot be in the past");
    refreshError();
    return;
  }
  _localError.clear();
  refreshError();
  // Stored before the callback, so an owner that answers with setDate of the same date returns
  // early there.
  _date = d;
  if (_onChanged) _onChanged(*d);
}

void HybridDateField::toggleCalendar() {
  if (_calendar && _calendar->isVisible())
    hideCalendar();
  else
    showCalendar();
}

void HybridDateField::showCalendar() {
  QWidget* window = this->window();
  if (!_calendar) {
    // The window is the parent, so the calendar can extend beyond this small field; the window may
    // delete it, hence the QPointer.
    _calendar = new QCalendarWidget(window);
    _calendar->setObjectName(QStringLiteral("DateCalendar"));
    _calendar->setGridVisible(false);
    _calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    _calendar->setAutoFillBackground(true);
    connect(_calendar, &QCalendarWidget::clicked, this, [this](const QDate& d) {
      // Setting the text by code does not run onTextEdited, so the date, the message and the
      // callback are handled here.
      _date = d;
      _edit->setText(dateToDisplay(d));
      _localError.clear();
      refreshError();
      hideCalendar();
      if (_onChanged) _onChanged(d);
    });
  }
  const QDate today = _today();
  const QDate last = QDateTime(today, QTime::currentTime()).addSecs(157'680'000).date();
  _calendar->setDateRange(today, last);
  // A stored date outside the range is pulled in: last week's date selects today.
  _calendar->setSelectedDate(std::clamp(_date.value_or(today), today, last));
  _calendar->setFixedWidth(300);
  _calendar->adjustSize();
  const QPoint fieldTop = _edit->mapTo(window, QPoint(0, 0));
  const int fieldBottom = fieldTop.y() + _edit->height();
  // In a window 600 high with the field ending at 300, 300 pixels remain, less than 340, so it
  // opens upwards.
  if (window->height() > 0) _upwards = window->height() - fieldBottom < calendarRoomNeeded;
  const int h = std::max(_calendar->sizeHint().height(), _calendar->minimumSizeHint().height());
  const int y = _upwards ? fieldTop.y() - 4 - h : fieldBottom + 4;
  _calendar->setGeometry(fieldTop.x(), y, 300, h);
  _calendar->show();
  _calendar->raise();
  _calendarButton->setIcon(tintedIcon(QStringLiteral("calendar"), AppTheme::current().primary, 18));
  // Watching the whole application is what lets a press on any other widget close the calendar;
  // hideCalendar ends the watch.
  qApp->installEventFilter(this);
}

void HybridDateField::hideCalendar() {
  qApp->removeEventFilter(this);
  if (_calendar) _calendar->hide();
  _calendarButton->setIcon(tintedIcon(QStringLiteral("calendar"), AppTheme::current().onSurfaceVariant, 18));
}

bool HybridDateField::eventFilter(QObject* watched, QEvent* event) {
  // A click anywhere outside the calendar (and its button) closes it.
  if (event->type() == QEvent::MouseButtonPress && _calendar && _calendar->isVisible()) {
    auto* w = qobject_cast<QWidget*>(watched);
    // The button is left out because closing on its press would make the click that follows open
    // the calendar again.
    if (w && w != _calendarButton && w != _calendar && !_calendar->isAncestorOf(w)) hideCalendar();
  }
  // The press is not consumed, so it still reaches the widget under it.
  return false;
}

TimeField::TimeField(int value, int maximum, const QString& caption, std::function<void(int)> onChanged, QWidget* parent)
    : QLineEdit(parent), _value(value), _maximum(maximum), _onChanged(std::move(onChanged)) {
  setFixedWidth(68);
  setAlignment(Qt::AlignCenter);
  setMaxLength(2);
  setPlaceholderText(caption);
  setToolTip(caption);
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), this));
  setText(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
}

void TimeField::setValue(int value) {
  if (value == _value || hasFocus()) return;
  _value = value;
  setText(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
}

// Rewrites the text as two digits and reports the value even when it has not changed.
void TimeField::commit() {
  _value = commitTimeText(text(), _maximum);
  setText(QStringLiteral("%1").arg(_value, 2, 10, QLatin1Char('0')));
  if (_onChanged) _onChanged(_value);
}

void TimeField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Losing focus because the field was hidden does not commit.
  if (isVisible()) commit();
}

void TimeField::keyPressEvent(QKeyEvent* event) {
  // Accepting the key keeps it from reaching the dialog, where Enter would press the default
  // button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    commit();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace halvex
