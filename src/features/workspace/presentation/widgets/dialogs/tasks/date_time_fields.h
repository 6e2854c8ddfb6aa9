#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The texts of the task editor's date and time fields.

namespace halvex {

// "DD/MM/YYYY": day and month padded to two digits.
QString dateToDisplay(const QDate& date);
// Exactly three "/"-separated integers, a real date, year 2000 or later; none otherwise.
std::optional<QDate> parseDisplayDate(const QString& text);
// The typing filter: digits only, at most 8, a "/" before the third and fifth digit.
QString formatDateInput(const QString& text);
// The time field's commit: trimmed integer (0 when none), clamped to 0..maximum.
int commitTimeText(const QString& text, int maximum);

}  // namespace halvex
