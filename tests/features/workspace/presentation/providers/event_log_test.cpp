/*
 * Checks the event log holder and the lookup that turns a projector command into a readable label.
 * Each log test reads the holder from its own container, adds entries and inspects state(), where
 * the newest entry is at the front. The label test runs a single table of commands and expected
 * labels through commandLabel.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "features/workspace/presentation/providers/event_log_provider.h"

namespace halvex {
namespace {

LogEvent info(const QString& m) { return LogEvent(m, LogSeverity::info, LogEventType::command); }

TEST(EventLogTest, NewestFirstAndCappedAt500) {
  ProviderContainer c;
  auto& log = c.read(eventLogProvider);
  // Logs one entry more than the cap holds: "501" ends up in front and "1" has been pushed out, so
  // the oldest entry left is "2".
  for (int i = 1; i <= 501; ++i) log.log(info(QString::number(i)));
  ASSERT_EQ(log.state().size(), 500);
  EXPECT_EQ(log.state().first().message(), QStringLiteral("501"));
  EXPECT_EQ(log.state().last().message(), QStringLiteral("2"));

  // A list a watcher kept is a value: later entries do not change it.
  const QList<LogEvent> kept = log.state();
  // A further entry pushes "2" out of the holder, while the copy taken before must still run from
  // "501" to "2".
  log.log(info(QStringLiteral("502")));
  EXPECT_EQ(kept.first().message(), QStringLiteral("501"));
  EXPECT_EQ(kept.last().message(), QStringLiteral("2"));
  EXPECT_EQ(log.state().first().message(), QStringLiteral("502"));
  EXPECT_EQ(log.state().last().message(), QStringLiteral("3"));
}

TEST(EventLogTest, ClearThenLog) {
  ProviderContainer c;
  auto& log = c.read(eventLogProvider);
  // The spy is attached before the first entry, so each of the three operations must signal
  // exactly once: log, clear, log.
  QSignalSpy spy(&log, &StateHolder::stateChanged);
  log.log(info(QStringLiteral("a")));
  log.clear();
  log.log(info(QStringLiteral("b")));
  ASSERT_EQ(log.state().size(), 1);
  EXPECT_EQ(log.state().first().message(), QStringLiteral("b"));
  EXPECT_EQ(spy.count(), 3);
}

// Both events carry the same text, severity and type and still differ, while a copy equals its
// source. Equality therefore can't be used to find entries with the same content.
TEST(EventLogTest, EventsCompareByIdentity) {
  const LogEvent a = info(QStringLiteral("same"));
  const LogEvent b = info(QStringLiteral("same"));
  const LogEvent a2 = a;
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a == a2);
  EXPECT_FALSE(a.projectorIp().has_value());
}

// An exact key wins over a prefix: "OTS:02" has a label of its own, while "OTS:07" gets the
// general "Test Pattern". A command that matches neither is returned unchanged, including the
// empty one.
TEST(CommandLabelTest, TableThenPrefixesThenItself) {
  struct Case {
    const char* command;
    const char* label;
  } cases[] = {
      // Every exact key.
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
      {"OTS:02", "Test Pattern Black"},
      {"VXX:QPDI1=+00001", "Quad Pixel On"},
      {"VXX:QPDI1=+00000", "Quad Pixel Off"},
      {"VXX:LNSI0=+00001", "Lens Calibration"},
      // Every prefix; an exact key with anything appended falls through to them.
      {"VXX:LNSI4=+00010", "Focus Adjust"},
      {"VXX:LNSI5=-00010", "Zoom Adjust"},
      {"IIS:HD1 ", "Input: HD1 "},
      {"IIS:", "Input: "},
      {"OTS:001", "Test Pattern"},
      {"VPM:NAT", "Picture Mode"},
      {"VXX:SEFS2=+00001", "快门淡出"},
      {"OBC:1", "Back Color"},
      {"MLO:0", "Startup Logo"},
      {"OIL:2", "Projection Method"},
      {"VXX:LNEI=+00001", "Lens Type"},
      // Exact and case-sensitive: near misses are labelled with themselves.
      {"pon", "pon"},
      {"PON ", "PON "},
      {"OSH:2", "OSH:2"},
      {"OOS:2", "OOS:2"},
      {"VXX:QPDI1=+00002", "VXX:QPDI1=+00002"},
      {"VXX:LNSI0=+00000", "VXX:LNSI0=+00000"},
      {"IIS", "IIS"},
      {"VXX:SEFS3=+00001", "VXX:SEFS3=+00001"},
      {"IIS:RG1", "Input: RG1"},
      {"VXX:LNSI3=+00100", "Lens Shift V"},
      {"VXX:LNSI2=-00010", "Lens Shift H"},
      {"OTS:07", "Test Pattern"},
      {"OTS:01", "Test Pattern White"},
      {"VXX:SEFS1=+00003", "快门淡入"},
      {"VXX:PMDI0=+00001", "Picture Mode"},
      {"QPW", "QPW"},
      {"VXX:LNSI1=+00001", "Lens Home"},
      {"VXX:LNSI1=+00000", "VXX:LNSI1=+00000"},
      {"", ""},
  };
  // Some labels hold Chinese text, so both sides are decoded as UTF-8. The raw command is printed
  // on failure to identify the row.
  for (const auto& c : cases)
    EXPECT_EQ(commandLabel(QString::fromUtf8(c.command)), QString::fromUtf8(c.label)) << c.command;
}

}  // namespace
}  // namespace halvex
