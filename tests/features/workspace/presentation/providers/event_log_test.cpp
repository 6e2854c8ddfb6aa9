/*
 * Covers the in-memory event log, where new entries go to the front, the oldest fall off past 500,
 * and every log or clear call is announced to watchers.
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
  // With 501 entries and room for 500, "1" is pushed out and the list runs from "501" down to "2".
  for (int i = 1; i <= 501; ++i) log.log(info(QString::number(i)));
  ASSERT_EQ(log.state().size(), 500);
  EXPECT_EQ(log.state().first().message(), QStringLiteral("501"));
  EXPECT_EQ(log.state().last().message(), QStringLiteral("2"));

  // A list a watcher kept is a value: later entries do not change it.
  const QList<LogEvent> kept = log.state();
  log.log(info(QStringLiteral("502")));
  EXPECT_EQ(kept.first().message(), QStringLiteral("501"));
  EXPECT_EQ(kept.last().message(), QStringLiteral("2"));
  EXPECT_EQ(log.state().first().message(), QStringLiteral("502"));
  EXPECT_EQ(log.state().last().message(), QStringLiteral("3"));
}

TEST(EventLogTest, ClearThenLog) {
  ProviderContainer c;
  auto& log = c.read(eventLogProvider);
  QSignalSpy spy(&log, &StateHolder::stateChanged);
  log.log(info(QStringLiteral("a")));
  log.clear();
  log.log(info(QStringLiteral("b")));
  ASSERT_EQ(log.state().size(), 1);
  EXPECT_EQ(log.state().first().message(), QStringLiteral("b"));
  // Clearing is announced as well: log, clear and log make three.
  EXPECT_EQ(spy.count(), 3);
}

TEST(EventLogTest, EventsCompareByIdentity) {
  const LogEvent a = info(QStringLiteral("same"));
  const LogEvent b = info(QStringLiteral("same"));
  const LogEvent a2 = a;
  // Equal text, severity and type do not make two events equal, while a copy still counts as the
  // same event.
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a == a2);
  EXPECT_FALSE(a.projectorIp().has_value());
}

}  // namespace
}  // namespace halvex
