// The event log panel with the full 500 entries while new ones arrive (a poll writing every
// second, a fan-out writing a burst): the time the UI thread spends per new entry, from the
// holder's change to the panel painted again (model rows, filter, counts, layout and paint of
// the visible rows). Printed per entry; smooth means far below a frame (16 ms).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "core/state/provider_container.h"
#include "features/workspace/presentation/providers/event_log_provider.h"
#include "features/workspace/presentation/widgets/event_log/event_log_panel.h"

namespace {

using halvex::EventLogNotifier;
using halvex::EventLogPanel;
using halvex::LogEvent;
using halvex::LogEventType;
using halvex::LogSeverity;

LogEvent entry(int i) {
  return LogEvent(QStringLiteral("Sent: Power On (%1)").arg(i), i % 7 == 0 ? LogSeverity::error : LogSeverity::success,
                  i % 3 == 0 ? LogEventType::connectivity : LogEventType::command,
                  QStringLiteral("192.168.10.%1").arg(i % 250), QStringLiteral("PJ-%1").arg(i % 500));
}

struct Fixture {
  QTemporaryDir userFolder;
  halvex::ProviderContainer container;
  QObject keeper;
  EventLogNotifier& log = container.watch(halvex::eventLogProvider, &keeper);
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  EventLogPanel* panel;

  Fixture() {
    window->resize(1280, 720);
    panel = new EventLogPanel(container, 240, window.get());
    panel->setGeometry(0, 480, 1280, 240);
    for (int i = 0; i < EventLogNotifier::maxEntries; ++i) log.log(entry(i));
    window->show();
    QApplication::processEvents();
  }
};

// One entry, then everything the UI thread does for it until the panel is painted again.
void perEntry(benchmark::State& state, const QString& search) {
  Fixture f;
  if (!search.isEmpty()) f.panel->searchField()->setText(search);
  QApplication::processEvents();
  int i = EventLogNotifier::maxEntries;
  QElapsedTimer t;
  qint64 ns = 0, modelNs = 0;
  for (auto _ : state) {
    t.start();
    f.log.log(entry(i++));
    modelNs += t.nsecsElapsed();
    QApplication::processEvents();
    f.panel->rows()->viewport()->repaint();
    ns += t.nsecsElapsed();
  }
  state.counters["us_in_model"] = benchmark::Counter(double(modelNs) / 1000.0 / double(state.iterations()));
  state.counters["us_per_entry"] = benchmark::Counter(double(ns) / 1000.0 / double(state.iterations()));
  std::printf("%s: %.1f us of UI thread per new entry with 500 shown\n", search.isEmpty() ? "all events" : "with a search",
              double(ns) / 1000.0 / double(state.iterations()));
}

// 100 entries in a burst, then the panel painted once: what a second of a busy poll costs.
void burstOf100(benchmark::State& state) {
  Fixture f;
  int i = EventLogNotifier::maxEntries;
  for (auto _ : state) {
    for (int k = 0; k < 100; ++k) f.log.log(entry(i++));
    QApplication::processEvents();
    f.panel->rows()->viewport()->repaint();
  }
  state.counters["us_per_entry"] =
      benchmark::Counter(double(state.iterations()) * 100, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir userFolder;
  qputenv("APPDATA", userFolder.path().toUtf8());
  QApplication app(argc, argv);
  benchmark::RegisterBenchmark("EventLogPanel/NewEntryWith500Shown", [](benchmark::State& s) { perEntry(s, {}); })
      ->Unit(benchmark::kMicrosecond)
      ->Iterations(100);
  benchmark::RegisterBenchmark("EventLogPanel/NewEntryWith500ShownAndASearch",
                               [](benchmark::State& s) { perEntry(s, QStringLiteral("pj-1")); })
      ->Unit(benchmark::kMicrosecond)
      ->Iterations(100);
  benchmark::RegisterBenchmark("EventLogPanel/BurstOf100", burstOf100)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
