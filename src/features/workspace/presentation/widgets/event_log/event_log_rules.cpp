/*
 * Pure rules behind the event log panel: which events a tab shows, what its texts and colours are,
 * and how tall it may be. A list of events goes through filterEvents, which keeps those that pass
 * both the type test and the search. copyText then turns a list into clipboard text line by line
 * through copyLine. The height functions all end in a clamp, so a drag cannot leave the limits.
 * Nothing here keeps state between calls.
 */
#include "features/workspace/presentation/widgets/event_log/event_log_rules.h"

#include <algorithm>

namespace halvex {

QString logFilterCaption(LogFilter filter) {
  switch (filter) {
    case LogFilter::all:
      return QStringLiteral("全部");
    case LogFilter::errors:
      return QStringLiteral("错误");
    case LogFilter::commands:
      return QStringLiteral("命令");
    case LogFilter::connectivity:
      return QStringLiteral("连接");
    case LogFilter::osc:
      return QStringLiteral("OSC");
  }
  // Reached only by a value outside the enumerators, which gets an empty caption.
  return {};
}

QString logTabText(LogFilter filter, int count) {
  if (count == 0) return logFilterCaption(filter);
  return logFilterCaption(filter) + QStringLiteral("  ") + QString::number(count);
}

bool matchesTypeFilter(const LogEvent& e, LogFilter filter) {
  switch (filter) {
    case LogFilter::all:
      return true;
    case LogFilter::errors:
      // Warnings count as errors here. A command event that is a warning passes both this tab and
      // the commands tab, so the tab counts need not add up to the total.
      return e.severity() == LogSeverity::error || e.severity() == LogSeverity::warning;
    case LogFilter::commands:
      return e.type() == LogEventType::command;
    case LogFilter::connectivity:
      return e.type() == LogEventType::connectivity;
    case LogFilter::osc:
      return e.type() == LogEventType::osc;
  }
  return false;
}

bool matchesSearch(const LogEvent& e, const QString& query) {
  if (query.isEmpty()) return true;
  const QString q = query.toLower();
  // A missing address or name never matches, and `text` is tested before it is read.
  auto holds = [&q](const std::optional<QString>& text) { return text && text->toLower().contains(q); };
  return holds(e.projectorIp()) || holds(e.projectorName()) || e.message().toLower().contains(q);
}

QList<LogEvent> filterEvents(const QList<LogEvent>& events, LogFilter filter, const QString& query) {
  QList<LogEvent> out;
  for (const LogEvent& e : events)
    if (matchesTypeFilter(e, filter) && matchesSearch(e, query)) out.append(e);
  return out;
}

int countForFilter(const QList<LogEvent>& events, LogFilter filter) {
  return int(std::count_if(events.begin(), events.end(), [filter](const LogEvent& e) { return matchesTypeFilter(e, filter); }));
}

QString formatTime(const QDateTime& time) { return time.toLocalTime().toString(QStringLiteral("HH:mm:ss")); }

QString severityName(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::error:
      return QStringLiteral("ERROR");
    case LogSeverity::warning:
      return QStringLiteral("WARNING");
    case LogSeverity::info:
      return QStringLiteral("INFO");
    case LogSeverity::success:
      return QStringLiteral("SUCCESS");
  }
  return {};
}

QString copyLine(const QDateTime& time, LogSeverity severity, const std::optional<QString>& ip,
                  const std::optional<QString>& name, const QString& message) {
  // The address bracket is written even without an address, so the fields keep their places:
  // "[09:05:07] [ERROR] [–] message".
  QString line = QStringLiteral("[") + formatTime(time) + QStringLiteral("] [") + severityName(severity) +
                 QStringLiteral("] [") + ip.value_or(QStringLiteral("\u2013")) + QStringLiteral("]");
  if (name) line += QStringLiteral(" (") + *name + QStringLiteral(")");
  return line + QStringLiteral(" ") + message;
}

QString copyLine(const LogEvent& e) {
  return copyLine(e.timestamp(), e.severity(), e.projectorIp(), e.projectorName(), e.message());
}

QString copyText(const QList<LogEvent>& events) {
  QString text;
  for (const LogEvent& e : events) text += copyLine(e) + QLatin1Char('\n');
  return text;
}

QString copiedNotice(int lines) {
  return QStringLiteral("已复制 ") + QString::number(lines) + QStringLiteral(" 条事件到剪贴板");
}

QRgb overrideColor(LogSeverity severity, const QString& message) {
  constexpr QRgb red = 0xFFEF5350, green = 0xFF66BB6A, amber = 0xFFFFB300, blue = 0xFF42A5F5;
  // The message wins over the severity: an info event saying "已离线" is red, not blue. A message
  // with both phrases is red, as this test comes first.
  if (message.contains(QStringLiteral("已离线"))) return red;
  if (message.contains(QStringLiteral("已上线"))) return green;
  switch (severity) {
    case LogSeverity::error:
      return red;
    case LogSeverity::warning:
      return amber;
    case LogSeverity::info:
      return blue;
    case LogSeverity::success:
      return green;
  }
  return blue;
}

QRgb overrideColor(const LogEvent& e) { return overrideColor(e.severity(), e.message()); }

// A body of 300 allows 150, one of 250 or less allows 100, and one of 390 or more allows 240.
int logPanelMaxHeight(int bodyHeight) { return std::clamp(bodyHeight - 150, logPanelMinHeight, logPanelPreferredHeight); }

int clampLogPanelHeight(int height, int maxHeight) {
  // std::clamp needs its upper bound to be no less than its lower one, so a maxHeight below 100 is
  // raised to 100.
  return std::clamp(height, logPanelMinHeight, std::max(logPanelMinHeight, maxHeight));
}

// Dragging up makes dy negative: from 200, a dy of -30 asks for 230.
int dragHeight(int startHeight, int dy, int maxHeight) { return clampLogPanelHeight(startHeight - dy, maxHeight); }

}  // namespace halvex
