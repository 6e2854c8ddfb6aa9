/*
 * Keeps one date in step between a typed text and a pop-up calendar and reports valid choices to
 * the owner through dateChosen. Typed text goes through the filter, the parser and the check
 * against today; a calendar click brings a finished date and skips the first two. Both paths store
 * _date before they emit, so an owner that answers with setDate() of the same date changes
 * nothing. While the calendar is open the field filters the events of the whole application, and
 * hideCalendar() ends that.
 */
#include "features/workspace/presentation/widgets/dialogs/tasks/hybrid_date_field.h"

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

HybridDateField::HybridDateField(std::optional<QDate> date, QWidget* parent) : QWidget(parent), _date(date) {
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
  // A click on the button leaves the keyboard focus where it is, so the user can go on typing.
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
    const QString formatted = formatDateInput(text);
    if (formatted != text) {
      // setText() does not emit textEdited, so this handler does not call itself.
      _edit->setText(formatted);
      _edit->setCursorPosition(formatted.size());
    }
    onTextEdited(formatted);
  });
  connect(_calendarButton, &QToolButton::clicked, this, &HybridDateField::toggleCalendar);
}

// A missing date leaves both the text and _date as they are. While the user is in the text field a
// new date is stored but not written, since that would replace the text under the caret.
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

// isHidden() looks at the label's own flag, so the text is also returned while the window around
// the field is not shown yet and isVisible() is still false.
QString HybridDateField::errorText() const { return _error->isVisible() || !_error->isHidden() ? _error->text() : QString(); }

void HybridDateField::refreshError() {
  // A message about the typed date goes before the owner's request to enter one.
  const QString text = !_localError.isEmpty() ? _localError : _showError ? QStringLiteral("Please enter a date") : QString();
  _error->setText(text);
  _error->setVisible(!text.isEmpty());
}

void HybridDateField::onTextEdited(const QString& text) {
  const auto d = parseDisplayDate(text);
  if (!d) {
    // Unfinished text is no error of its own: "25/1" shows no past-date message and emits nothing.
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
  _date = d;
  emit dateChosen(*d);
}

void HybridDateField::toggleCalendar() {
  if (_calendar && _calendar->isVisible())
    hideCalendar();
  else
    showCalendar();
}

// The calendar stands in a window of its own over the dialog, so it is never cut by the
// dialog's edges; days outside the offered range are drawn as not selectable.
class DateCalendar : public QCalendarWidget {
 public:
  explicit DateCalendar(QWidget* parent) : QCalendarWidget(parent) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Showing the calendar leaves the dialog the active window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("DateCalendar"));
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setAutoFillBackground(true);
  }

 protected:
  void paintCell(QPainter* painter, const QRect& rect, QDate date) const override {
    // Days within the range get the normal cell; the others show just their number at 30 %
    // opacity.
    if (date >= minimumDate() && date <= maximumDate()) {
      QCalendarWidget::paintCell(painter, rect, date);
      return;
    }
    QColor ink = AppTheme::current().onSurface;
    ink.setAlphaF(0.3f);
    painter->save();
    painter->setPen(ink);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
  }
};

void HybridDateField::showCalendar() {
  // Built on first use and then kept. As a child of the window it can be destroyed before this
  // field, which the QPointer notices.
  if (!_calendar) {
    _calendar = new DateCalendar(window());
    connect(_calendar, &QCalendarWidget::clicked, this, [this](const QDate& d) {
      if (d < _calendar->minimumDate() || d > _calendar->maximumDate()) return;
      _date = d;
      _edit->setText(dateToDisplay(d));
      _localError.clear();
      refreshError();
      hideCalendar();
      emit dateChosen(d);
    });
  }
  // Read again at each opening, so the range moves on when the dialog stays open past midnight.
  const QDate today = _today();
  // 157,680,000 seconds are 1,825 days of 86,400 seconds.
  const QDate last = QDateTime(today, QTime::currentTime()).addSecs(157'680'000).date();
  _calendar->setDateRange(today, last);
  // The stored date may lie before today, as with an older task; the calendar then starts on
  // today, while _date and the text stay unchanged.
  _calendar->setSelectedDate(std::clamp(_date.value_or(today), today, last));
  _calendar->setFixedWidth(300);
  _calendar->adjustSize();
  // Measured against the main window, not the dialog the field stands in.
  const QRect field(_edit->mapToGlobal(QPoint(0, 0)), _edit->size());
  if (QWidget* host = DialogFrame::hostWindow(this); host && host->height() > 0) {
    const int hostBottom = host->mapToGlobal(QPoint(0, host->height())).y();
    // bottom() is the last pixel row inside the field, hence the + 1. With the host ending at 1000
    // and the field at 700, 300 pixels are left, less than 340, so the calendar opens upwards.
    // Without a host the previous direction stays.
    _upwards = hostBottom - (field.bottom() + 1) < calendarRoomNeeded;
  }
  const int h = std::max(_calendar->sizeHint().height(), _calendar->minimumSizeHint().height());
  const int y = _upwards ? field.top() - 4 - h : field.bottom() + 1 + 4;
  _calendar->setGeometry(field.left(), y, 300, h);
  _calendar->show();
  _calendar->raise();
  _calendarButton->setIcon(tintedIcon(QStringLiteral("calendar"), AppTheme::current().primary, 18));
  // Needed to see clicks on other widgets; installing the same filter twice does not make it run
  // twice.
  qApp->installEventFilter(this);
}

void HybridDateField::hideCalendar() {
  // Also runs when no calendar was ever opened, since hideEvent() calls it; removing a filter that
  // is not installed does nothing.
  qApp->removeEventFilter(this);
  if (_calendar) _calendar->hide();
  _calendarButton->setIcon(tintedIcon(QStringLiteral("calendar"), AppTheme::current().onSurfaceVariant, 18));
}

void HybridDateField::hideEvent(QHideEvent* event) {
  // The calendar is a window of its own: it goes with the field.
  hideCalendar();
  QWidget::hideEvent(event);
}

bool HybridDateField::eventFilter(QObject* watched, QEvent* event) {
  // A click anywhere outside the calendar (and its button) closes it.
  if (event->type() == QEvent::MouseButtonPress && _calendar && _calendar->isVisible()) {
    auto* w = qobject_cast<QWidget*>(watched);
    // The button is left out because its own click toggles the calendar: closing on the press
    // would make the click open it again. Objects that are not widgets give a null cast and are
    // skipped.
    if (w && w != _calendarButton && w != _calendar && !_calendar->isAncestorOf(w)) hideCalendar();
  }
  // The event is not consumed, so the click that closes the calendar still reaches its target.
  return false;
}

}  // namespace halvex
