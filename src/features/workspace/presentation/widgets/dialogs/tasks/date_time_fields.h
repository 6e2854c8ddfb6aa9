#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;


namespace halvex {

// "DD/MM/YYYY": day and month padded to two digits.
QString dateToDisplay(const QDate& date);
// Exactly three "/"-separated integers, a real date, year 2000 or later; none otherwise.
std::optional<QDate> parseDisplayDate(const QString& text);
// The typing filter: digits only, at most 8, a "/" before the third and fifth digit.
QString formatDateInput(const QString& text);
// The time field's commit: trimmed integer (0 when none), clamped to 0..maximum.
int commitTimeText(const QString& text, int maximum);

// The date field of the task editor: typed as DD/MM/YYYY or picked from a calendar from today
// to 1,825 days ahead. Reports a date only when it is valid and not in the past.
class HybridDateField : public QWidget {
  Q_OBJECT
 public:
  static constexpr int calendarRoomNeeded = 340;

  HybridDateField(std::optional<QDate> date, std::function<void(QDate)> onChanged, QWidget* parent = nullptr);

  void setDate(std::optional<QDate> date);  // from the owner; ignored while the field has focus
  void setShowError(bool show);
  // Today, for tests.
  void setToday(std::function<QDate()> today) { _today = std::move(today); }

  QLineEdit* edit() const { return _edit; }
  QString errorText() const;
  void toggleCalendar();
  QCalendarWidget* calendar() const { return _calendar; }
  bool calendarOpensUpwards() const { return _upwards; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void onTextEdited(const QString& text);
  void showCalendar();
  void hideCalendar();
  void refreshError();

  std::function<void(QDate)> _onChanged;
  std::function<QDate()> _today = [] { return QDate::currentDate(); };
  std::optional<QDate> _date;
  QLineEdit* _edit;
  QToolButton* _calendarButton;
  QLabel* _error;
  QString _localError;
  bool _showError = false;
  bool _upwards = false;
  QPointer<QCalendarWidget> _calendar;
};

// The two-digit hour or minute field.
class TimeField : public QLineEdit {
  Q_OBJECT
 public:
  TimeField(int value, int maximum, const QString& caption, std::function<void(int)> onChanged,
            QWidget* parent = nullptr);
  void setValue(int value);  // ignored while focused
  void commit();
  QString caption() const { return _caption; }

  static constexpr int kWidth = 68;
  static constexpr int kHeight = 46;
  static constexpr int kCaptionHeight = 16;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int _value;
  int _maximum;
  QString _caption;
  std::function<void(int)> _onChanged;
};

}  // namespace halvex
