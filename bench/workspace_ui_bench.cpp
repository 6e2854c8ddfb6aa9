// The UI's cost of one poll pass: every projector's new telemetry written into the workspace
// holder one after another, with an event-loop turn after each write (a pass awaits its
// sockets between two projectors), and the screen showing either the canvas or the
// monitoring table, with the status bar, offscreen at 1920 x 1080. Measured at 50, 200 and
// 500 projectors (a workspace holds at most 500). Goals: at most 15 ms per pass at 500 with
// either view shown, and the cost per change at 500 at most 1.5 times the cost per change at
// 50 (the cost grows linearly with the projector count).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "ui/theme/app_theme.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/widgets/canvas/projector_workspace.h"
#include "features/workspace/presentation/widgets/monitoring/monitoring_table.h"
#include "features/workspace/presentation/widgets/window/status_bar.h"

namespace {

using namespace halvex;
using halvex::bench::medianOf;

const QSize kView(1920, 1080);
const int kCounts[] = {50, 200, 500};

// One workspace of `count` projectors in rows of 20 cards, shown as canvas or table.
class Screen {
 public:
  explicit Screen(int count) {
    WorkspaceSettings settings;
    settings.pollInterval = std::chrono::hours(1);  // passes are written by hand here
    _container.overrideWith(workspaceProvider,
                            [settings](ProviderContainer& c) { return new WorkspaceNotifier(c, settings); });
    _ws = &_container.watch(workspaceProvider, &_watcher);
    QList<ProjectorNode> nodes;
    for (int i = 0; i < count; ++i) {
      ProjectorNode n;
      n.id = QStringLiteral("p%1").arg(i);
      n.name = QStringLiteral("PT-RZ120 %1").arg(i + 1);
      n.ipAddress = QStringLiteral("127.0.%1.%2").arg(i / 250).arg(i % 250 + 1);
      n.x = 20 + 145 * (i % 20);
      n.y = 20 + 116 * (i / 20);
      n.connectionStatus = ConnectionStatus::connected;
      n.powerStatus = PowerStatus::on;
      n.shutterStatus = ShutterStatus::open;
      n.errors = QStringLiteral("NO ERRORS");
      nodes.append(n);
    }
    _ws->setNodes(nodes);

    auto* layout = new QVBoxLayout(&_window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new StatusBar(_container, &_window));
    _pages = new QStackedWidget(&_window);
    _canvas = new ProjectorWorkspace(_container, _pages);
    _table = new MonitoringTable(_container, _pages);
    _pages->addWidget(_canvas);
    _pages->addWidget(_table);
    layout->addWidget(_pages);
    _window.resize(kView + QSize(0, StatusBar::barHeight));
    _window.show();
    QApplication::processEvents();
  }

  void show(bool table) {
    _pages->setCurrentWidget(table ? static_cast<QWidget*>(_table) : _canvas);
    QApplication::processEvents();
  }

  // One pass: each projector's telemetry as the poll writes it, then a turn of the event loop.
  double pass() {
    const QString runtime = QStringLiteral("%1H").arg(++_passes, 5, 10, QLatin1Char('0'));
    const QString temp = QStringLiteral("%1.0°C").arg(20 + _passes % 10);
    QStringList ids;
    for (const auto& n : _ws->state()) ids.append(n.id);
    QElapsedTimer t;
    t.start();
    for (const QString& id : std::as_const(ids)) {
      _ws->updateRecord(id, {.runtime = runtime, .intakeTemp = temp});
      QApplication::processEvents();
    }
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
  }

 private:
  ProviderContainer _container;
  QObject _watcher;
  WorkspaceNotifier* _ws = nullptr;
  QWidget _window;
  QStackedWidget* _pages = nullptr;
  ProjectorWorkspace* _canvas = nullptr;
  MonitoringTable* _table = nullptr;
  int _passes = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setPalette(AppTheme::darkTheme().palette());

  std::map<int, std::unique_ptr<Screen>> screens;
  for (int count : kCounts) screens.emplace(count, std::make_unique<Screen>(count));

  for (int count : kCounts)
    for (bool table : {false, true}) {
      const std::string name = std::string("poll_pass_ui/") + (table ? "table_" : "canvas_") + std::to_string(count);
      benchmark::RegisterBenchmark(name.c_str(),
                                   [&screens, count, table](benchmark::State& s) {
                                     Screen& screen = *screens.at(count);
                                     screen.show(table);
                                     for (auto _ : s) s.SetIterationTime(screen.pass() / 1000.0);
                                   })
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // Alternating rounds over the sizes, so that the load of a shared machine falls on all alike.
  constexpr int kRounds = 15;
  std::printf("\nalternating rounds (%d), medians, view %dx%d:\n", kRounds, kView.width(), kView.height());
  bool met = true;
  for (bool table : {false, true}) {
    std::map<int, std::vector<double>> ms;
    for (int r = 0; r < kRounds; ++r)
      for (int count : kCounts) {
        screens.at(count)->show(table);
        ms[count].push_back(screens.at(count)->pass());
      }
    const char* view = table ? "table " : "canvas";
    for (int count : kCounts)
      std::printf("  %s shown, %3d projectors: one pass %7.2f ms, %6.1f us per change\n", view, count,
                  medianOf(ms[count]), 1000.0 * medianOf(ms[count]) / count);
    const double pass500 = medianOf(ms[500]);
    const double growth = (medianOf(ms[500]) / 500) / (medianOf(ms[50]) / 50);
    std::printf("  %s shown: pass at 500 %6.2f ms (goal <= 15 ms), per change 500 vs 50 %4.2fx (goal <= 1.50)\n",
                view, pass500, growth);
    met = met && pass500 <= 15 && growth <= 1.5;
  }
  if (!met) std::printf("  WARNING: a goal above is not met\n");
  return 0;
}
