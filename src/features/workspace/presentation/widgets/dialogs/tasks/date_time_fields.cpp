/*
 * Converts between dates, typed digits and the text the task editor's date and time fields show;
 * the functions keep no state.
 */
#include "features/workspace/presentation/widgets/dialogs/tasks/date_time_fields.h"

#include "ui/theme/app_theme.h"
#include "ui/dialogs/dialog_frame.h"
#include "ui/controls/digits_validator.h"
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

QString dateToDisplay(const QDate& d) {
  return QStringLiteral("%1/%2/%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year());
}

// A year still being typed fails the floor of 2000: "25/12/203" gives year 203 and so no date.
// That lets a caller run this after every keystroke.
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
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 2000) return std::nullopt;
  const QDate d(year, month, day);
  if (!d.isValid() || d.month() != month || d.day() != day) return std::nullopt;
  return d;
}

// The slash comes with the digit after it: "25" stays "25" and "251" becomes "25/1", so deleting
// backwards does not get stuck on a slash.
QString formatDateInput(const QString& text) {
  const QString digits = keepDigits(text, 8);
  QString out;
  for (int i = 0; i < digits.size(); ++i) {
    if (i == 2 || i == 4) out += QLatin1Char('/');
    out += digits[i];
  }
  return out;
}

// Text that is no integer, or overflows int, counts as 0. With a maximum of 59, "75" gives 59 and
// "-3" gives 0.
int commitTimeText(const QString& text, int maximum) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return std::clamp(ok ? v : 0, 0, maximum);
}

}  // namespace halvex
