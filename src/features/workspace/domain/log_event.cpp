/*
 * Builds event log entries and turns projector commands into readable labels. Entries draw their
 * identity from a process-wide atomic counter, so events created on different threads still get
 * different serials. Labels come from two constant tables, whole commands first and prefixes
 * second, and a command found in neither is returned as it came.
 */
#include "features/workspace/domain/log_event.h"

#include <atomic>
#include <utility>

namespace halvex {

namespace {
std::atomic<quint64> nextSerial{1};

struct Label {
  const char* key;
  const char* label;
};

constexpr Label exactLabels[] = {
    {"PON", "Power On"},
    {"POF", "Power Standby"},
    {"OSH:0", "快门打开"},
    {"OSH:1", "快门关闭"},
    {"OOS:1", "OSD On"},
    {"OOS:0", "OSD Off"},
    {"IIS:HD1", "Input HDMI 1"},
    {"IIS:HD2", "Input HDMI 2"},
    {"IIS:SD1", "Input SDI 1"},
    {"IIS:SD2", "Input SDI 2"},
    {"IIS:DL1", "Input Digital Link"},
    {"IIS:DVI", "Input DVI-D"},
    {"IIS:DP1", "Input DisplayPort"},
    {"OTS:00", "Test Pattern Off"},
    {"OTS:01", "Test Pattern White"},
    {"OTS:02", "Test Pattern Black"},
    {"VXX:QPDI1=+00001", "Quad Pixel On"},
    {"VXX:QPDI1=+00000", "Quad Pixel Off"},
    {"VXX:LNSI1=+00001", "Lens Home"},
    {"VXX:LNSI0=+00001", "Lens Calibration"},
};

// Tested in this order; "IIS:" is handled apart because its label carries the input code.
constexpr Label prefixLabels[] = {
    {"VXX:LNSI3", "Lens Shift V"}, {"VXX:LNSI2", "Lens Shift H"}, {"VXX:LNSI4", "Focus Adjust"},
    {"VXX:LNSI5", "Zoom Adjust"},  {"IIS:", nullptr},             {"OTS:", "Test Pattern"},
    {"VPM:", "Picture Mode"},      {"VXX:SEFS1", "快门淡入"},     {"VXX:SEFS2", "快门淡出"},
    {"VXX:PMDI", "Picture Mode"},  {"OBC:", "Back Color"},        {"MLO:", "Startup Logo"},
    {"OIL:", "Projection Method"}, {"VXX:LNEI", "Lens Type"},
};
}  // namespace

// Taking the serial here means a copy keeps its original's number and compares equal to it, while
// two events built from the same text differ.
LogEvent::LogEvent(QString message, LogSeverity severity, LogEventType type, std::optional<QString> projectorIp,
                   std::optional<QString> projectorName)
    : _serial(nextSerial++),
      _timestamp(QDateTime::currentDateTime()),
      _severity(severity),
      _type(type),
      _message(std::move(message)),
      _projectorIp(std::move(projectorIp)),
      _projectorName(std::move(projectorName)) {}

QString commandLabel(const QString& command) {
  // Whole matches must come first: "OTS:00" also starts with "OTS:" and would otherwise be
  // labelled "Test Pattern" instead of "Test Pattern Off".
  for (const auto& l : exactLabels)
    if (command == QString::fromUtf8(l.key)) return QString::fromUtf8(l.label);
  for (const auto& l : prefixLabels) {
    if (!command.startsWith(QString::fromUtf8(l.key))) continue;
    // The null label marks the "IIS:" entry; mid(4) drops those four characters, so "IIS:XY9"
    // becomes "Input: XY9".
    if (!l.label) return QStringLiteral("Input: ") + command.mid(4);
    return QString::fromUtf8(l.label);
  }
  return command;
}

}  // namespace halvex
