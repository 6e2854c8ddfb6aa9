#pragma once

#include "features/workspace/domain/log_event.h"

#include <QDateTime>
#include <QList>
#include <QRgb>
#include <QString>

#include <optional>

namespace halvex {

// The tabs of the event log panel, in their order.
enum class LogFilter { all, errors, commands, connectivity, osc };

inline constexpr LogFilter allLogFilters[] = {LogFilter::all, LogFilter::errors, LogFilter::commands,
                                              LogFilter::connectivity, LogFilter::osc};

QString logFilterCaption(LogFilter filter);
// "全部" alone for 0, else the caption, two blanks and the count.
QString logTabText(LogFilter filter, int count);

bool matchesTypeFilter(const LogEvent& event, LogFilter filter);
// The query as typed (blanks included), lower-cased; an empty query matches every event.
bool matchesSearch(const LogEvent& event, const QString& query);
// The events that pass both, in the log's order (newest first).
QList<LogEvent> filterEvents(const QList<LogEvent>& events, LogFilter filter, const QString& query);
// Events of the whole log that pass the tab's type test; the search does not count.
int countForFilter(const QList<LogEvent>& events, LogFilter filter);

// Local time as two-digit hours, minutes and seconds.
QString formatTime(const QDateTime& time);
// "ERROR", "WARNING", "INFO", "SUCCESS".
QString severityName(LogSeverity severity);
// One line of the copied text, without its line end:
// "[hh:mm:ss] [SEVERITY] [ip or –]" + " (name)" when there is one + " " + message.
QString copyLine(const QDateTime& time, LogSeverity severity, const std::optional<QString>& ip,
                  const std::optional<QString>& name, const QString& message);
QString copyLine(const LogEvent& event);
// Every line ended by "\n", the last one too.
QString copyText(const QList<LogEvent>& events);
QString copiedNotice(int lines);

// The dot's colour (and the message's, for errors): the device going offline or coming online
// first, then the severity.
QRgb overrideColor(const LogEvent& event);
QRgb overrideColor(LogSeverity severity, const QString& message);

// The panel's height limits.
inline constexpr int logPanelMinHeight = 100;
inline constexpr int logPanelPreferredHeight = 240;
// What the main screen allows the panel: the body's height minus 150, within 100..240.
int logPanelMaxHeight(int bodyHeight);
// A height kept within 100..maxHeight.
int clampLogPanelHeight(int height, int maxHeight);
// Dragging the top edge by dy (down is positive) from a start height.
int dragHeight(int startHeight, int dy, int maxHeight);

}  // namespace halvex
