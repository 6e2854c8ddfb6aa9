/*
 * Gives the benchmark programs a median, a figure read from /proc and a common main body that sets
 * up Qt before the benchmarks run.
 */
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstring>
#include <vector>

namespace halvex::bench {

inline double medianOf(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // An even count gives the upper of the two middle values, not their mean: 1 2 3 4 yields v[2] =
  // 3.
  return v[v.size() / 2];
}

// A "kB" line of /proc/<pid>/status ("VmRSS:", "VmHWM:"); -1 when unreadable.
inline long procStatusKb(const char* key, const QString& pid = QStringLiteral("self")) {
  QFile f(QStringLiteral("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key))
      return line.mid(static_cast<qsizetype>(std::strlen(key))).trimmed().split(' ')[0].toLong();
  return -1;
}

// The registered benchmarks under a Qt event loop's application object.
inline int runBenchmarks(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Takes the flags it knows out of argv, so what is left afterwards counts as unrecognized.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace halvex::bench
