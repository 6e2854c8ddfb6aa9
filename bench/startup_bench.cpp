// Time from process start to the first frame of the main window (the window mapped: Qt maps it
// once its content is built and laid out, and paints it at the expose that follows), and the
// peak resident memory at that moment: Halvex with its full main screen (menu bar, toolbar and
// all three views built) beside an empty Qt window program started the same way (same Xvfb,
// same platform plug-in, same environment). The two are started in turn, alternating which
// goes first, so a slow patch of the machine weighs on both; the medians are compared.
// Goal: Halvex at most 2.0 times the empty window in time and 1.5 times in memory.
// Runs itself under xvfb-run when there is no display.

#include "support/x11_windows.h"

#include <QCoreApplication>

#include "bench_support.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Sample {
  double ms;
  double peakMiB;
};

struct Side {
  std::string name;
  QString program;
  QByteArray title;
  std::vector<Sample> samples;
  QString skipped;  // why this side has no samples
};

// One connection for the whole run: a server that resets when its last client goes would
// refuse the next one for a moment (the "no X display" of a side that then had no samples).
halvex::test::X11Windows* g_x11 = nullptr;

// VmHWM: the peak resident set so far.
double peakMiB(qint64 pid) {
  const long kb = halvex::bench::procStatusKb("VmHWM:", QString::number(pid));
  return kb < 0 ? 0 : static_cast<double>(kb) / 1024;
}

// One start of the program to its first frame; none when the window did not appear.
std::optional<Sample> startOnce(const Side& side, QProcessEnvironment env) {
  env.insert(QStringLiteral("HALVEX_SINGLE_INSTANCE_NAME"), QUuid::createUuid().toString(QUuid::WithoutBraces));
  QTemporaryDir appData;
  env.insert(QStringLiteral("APPDATA"), appData.path());
  QProcess p;
  p.setProcessEnvironment(env);
  QElapsedTimer t;
  t.start();
  p.start(side.program, {});
  const auto window = g_x11->waitForWindow(side.title, 30'000);
  const double ms = double(t.nsecsElapsed()) / 1e6;
  const double peak = peakMiB(p.processId());
  p.kill();
  p.waitForFinished();
  if (!window) return std::nullopt;
  return Sample{ms, peak};
}

void startToFirstFrame(benchmark::State& state, Side& halvex, Side& empty) {
  if (!g_x11 || !g_x11->ok()) {
    halvex.skipped = empty.skipped = QStringLiteral("no X display");
    state.SkipWithError("no X display");
    return;
  }
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  int round = 0;
  for (auto _ : state) {
    Side* order[2] = {&empty, &halvex};
    if (round++ % 2 == 1) std::swap(order[0], order[1]);
    for (Side* side : order) {
      const auto sample = startOnce(*side, env);
      if (!sample) {
        side->skipped = QStringLiteral("the window did not appear");
        state.SkipWithError((side->name + ": the window did not appear").c_str());
        return;
      }
      side->samples.push_back(*sample);
    }
    state.SetIterationTime(halvex.samples.back().ms / 1000);
  }
}

double median(const Side& s, bool time) {
  std::vector<double> v;
  for (const auto& x : s.samples) v.push_back(time ? x.ms : x.peakMiB);
  return halvex::bench::medianOf(v);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty()) {
      std::puts("startup_bench: no display and no xvfb-run; nothing measured");
      return 0;
    }
    QStringList args{QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1920x1080x24 -noreset"),
                     QCoreApplication::applicationFilePath()};
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QProcess x;
    x.setProcessChannelMode(QProcess::ForwardedChannels);
    x.start(xvfbRun, args);
    x.waitForFinished(-1);
    return x.exitCode();
  }

  auto x11 = std::make_unique<halvex::test::X11Windows>();
  g_x11 = x11.get();
  const QDir here(QCoreApplication::applicationDirPath());
  Side halvex{"Halvex", here.absoluteFilePath(QStringLiteral("../Halvex")), "Halvex", {}, {}};
  Side empty{"empty Qt window", here.absoluteFilePath(QStringLiteral("empty_qt_window")), "EmptyQtWindow", {}, {}};

  benchmark::RegisterBenchmark("StartToFirstFrame/HalvexBesideEmptyWindow",
                               [&](benchmark::State& s) { startToFirstFrame(s, halvex, empty); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(15);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\n");
  // A ratio only from two sides that were both measured, as often as each other.
  for (const Side* s : {&halvex, &empty}) {
    if (s->samples.empty()) {
      std::printf("startup_bench: %s not measured (%s); no ratio\n", s->name.c_str(),
                  qPrintable(s->skipped.isEmpty() ? QStringLiteral("skipped") : s->skipped));
      return 0;
    }
  }
  if (halvex.samples.size() != empty.samples.size()) {
    std::printf("startup_bench: %zu runs of Halvex but %zu of the empty window; no ratio\n", halvex.samples.size(),
                empty.samples.size());
    return 0;
  }
  const double ht = median(halvex, true), et = median(empty, true);
  const double hm = median(halvex, false), em = median(empty, false);
  std::printf("median start to first frame over %zu alternating runs: Halvex %.1f ms, empty Qt window %.1f ms, "
              "ratio %.2f (goal <= 2.0)\n",
              halvex.samples.size(), ht, et, ht / et);
  if (hm > 0 && em > 0) {
    std::printf("median peak memory at that point: Halvex %.1f MiB, empty Qt window %.1f MiB, ratio %.2f (goal <= 1.5)\n",
                hm, em, hm / em);
  } else {
    std::puts("peak memory not readable; no ratio");
  }
  return 0;
}
