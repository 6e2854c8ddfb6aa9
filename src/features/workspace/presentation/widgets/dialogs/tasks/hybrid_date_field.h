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

// The date field of the task editor: typed as DD/MM/YYYY or picked from a calendar from today
// to 1,825 days ahead. Emits dateChosen only for a date that is valid and not in the past.
class HybridDateField : public QWidget {
  Q_OBJECT
 public:
  static constexpr int calendarRoomNeeded = 340;

  explicit HybridDateField(std::optional<QDate> date, QWidget* parent = nullptr);

  void setDate(std::optional<QDate> date);  // from the owner; ignored while the field has focus
  void setShowError(bool show);
  // Today, for tests (a provider of the date, not a listener).
  void setToday(std::function<QDate()> today) { _today = std::move(today); }

  QLineEdit* edit() const { return _edit; }
  QString errorText() const;
  void toggleCalendar();
  QCalendarWidget* calendar() const { return _calendar; }
  bool calendarOpensUpwards() const { return _upwards; }

 signals:
  // A valid date, not in the past, typed or picked.
  void dateChosen(const QDate& date);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void onTextEdited(const QString& text);
  void showCalendar();
  void hideCalendar();
  void refreshError();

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

}  // namespace halvex
