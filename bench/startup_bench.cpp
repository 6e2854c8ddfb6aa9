// Time from process start to the main window being mapped, and the peak resident memory at
// that moment, for Halvex and for an empty Qt window program started the same way (same Xvfb,
// same platform plug-in). Runs itself under xvfb-run when there is no display.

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

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Sample {
  double ms;
  double peakMiB;
};

std::map<std::string, std::vector<Sample>> g_samples;

// VmHWM: the peak resident set so far.
double peakMiB(qint64 pid) {
  const long kb = halvex::bench::procStatusKb("VmHWM:", QString::number(pid));
  return kb < 0 ? 0 : static_cast<double>(kb) / 1024;
}

void startToWindow(benchmark::State& state, const std::string& name, QString program, QByteArray title) {
  halvex::test::X11Windows x11;
  if (!x11.ok()) {
    state.SkipWithError("no X display");
    return;
  }
  QTemporaryDir appData;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("APPDATA"), appData.path());
  for (auto _ : state) {
    env.insert(QStringLiteral("HALVEX_SINGLE_INSTANCE_NAME"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    const auto window = x11.waitForWindow(title, 30'000);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const double peak = peakMiB(p.processId());
    p.kill();
    p.waitForFinished();
    if (!window) {
      state.SkipWithError("the window did not appear");
      return;
    }
    state.SetIterationTime(ms / 1000);
    g_samples[name].push_back({ms, peak});
  }
  const auto& s = g_samples[name];
  double sum = 0;
  for (const auto& x : s) sum += x.peakMiB;
  state.counters["peak_MiB"] = s.empty() ? 0 : sum / double(s.size());
}

using halvex::bench::medianOf;

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty()) {
      std::puts("startup_bench: no display and no xvfb-run; nothing measured");
      return 0;
    }
    QStringList args{QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1920x1080x24"),
                     QCoreApplication::applicationFilePath()};
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QProcess x;
    x.setProcessChannelMode(QProcess::ForwardedChannels);
    x.start(xvfbRun, args);
    x.waitForFinished(-1);
    return x.exitCode();
  }

  const QDir here(QCoreApplication::applicationDirPath());
  const QString halvex = here.absoluteFilePath(QStringLiteral("../Halvex"));
  const QString empty = here.absoluteFilePath(QStringLiteral("empty_qt_window"));

  benchmark::RegisterBenchmark("StartToWindow/EmptyQtWindow", [=](benchmark::State& s) {
    startToWindow(s, "empty", empty, "EmptyQtWindow");
  })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
  benchmark::RegisterBenchmark("StartToWindow/Halvex", [=](benchmark::State& s) {
    startToWindow(s, "halvex", halvex, "Halvex");
  })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  auto med = [](const std::string& n, bool time) {
    std::vector<double> v;
    for (const auto& s : g_samples[n]) v.push_back(time ? s.ms : s.peakMiB);
    return medianOf(v);
  };
  const double et = med("empty", true), ht = med("halvex", true);
  const double em = med("empty", false), hm = med("halvex", false);
  if (et > 0 && em > 0) {
    std::printf("\nmedian start to window: Halvex %.1f ms, empty Qt window %.1f ms, ratio %.2f (goal <= 1.3)\n", ht,
                et, ht / et);
    std::printf("median peak memory at that point: Halvex %.1f MiB, empty Qt window %.1f MiB, ratio %.2f (goal <= 1.3)\n",
                hm, em, hm / em);
  }
  return 0;
}
