// Saving and opening a large project beside reading and parsing the same bytes as plain JSON,
// and the window's event loop while a 40 MB project file opens.
#include "core/platform/file_io.h"
#include "features/workspace/domain/project_file.h"
#include "features/workspace/presentation/providers/project_state_provider.h"
#include "features/workspace/presentation/providers/scheduled_tasks_provider.h"
#include "support/fake_project_sources.h"
#include "support/temp_user_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include <nlohmann/json.hpp>

namespace halvex {
namespace {

// Times saving, opening and decoding of a generated project against reading and parsing the same
// bytes as bare JSON, and measures how long opening a far larger file holds up the event loop. The
// small benchmarks share one lazily built fixture, whose constructor fills fake holders, wires
// them into a provider container and saves once, so a real file exists before anything is timed.
// Saves rewrite that file and opens load it back into the same holders, so state carries over from
// one benchmark to the next. The forty-megabyte benchmark uses none of this and builds its own
// folder, container and input.
struct LargeProject {
  LargeProject() {
    QList<ProjectorGroup> groups;
    // The count of 50 is relied on below: projectors index this list with i % 50 and tasks with t
    // directly, so fewer groups would read past the end.
    for (int g = 0; g < 50; ++g)
      groups.append({QStringLiteral("g%1").arg(g), QStringLiteral("舞台 %1").arg(g), 0xFF2196F3u,
                     QStringLiteral("/group/stage-%1").arg(g)});
    QList<ProjectorNode> nodes;
    for (int i = 0; i < 500; ++i) {
      ProjectorNode n;
      // The i + 1 suffix alone keeps ids unique. The middle number only varies the text: i = 10
      // gives 1700000000000000_370_11, and the modulo never takes effect, as 499 * 37 is 18463.
      n.id = QStringLiteral("1700000000000000_%1_%2").arg(i * 37 % 99999).arg(i + 1);
      n.name = QStringLiteral("Projector %1").arg(i + 1);
      n.ipAddress = QStringLiteral("127.0.%1.%2").arg(i / 250).arg(i % 250 + 1);
      n.login = QStringLiteral("admin1");
      n.password = QStringLiteral("panasonic%1").arg(i);
      n.x = 40 + 140 * (i % 10);
      // Ten projectors to a row. The added half makes y fractional, so the file carries real
      // decimals: i = 23 lands at x = 460, y = 320.5.
      n.y = 40 + 140 * (i / 10) + 0.5;
      // Every third projector stays without a group, so both the grouped and the ungrouped form
      // occur: i = 51 has none, i = 52 joins g2.
      if (i % 3) n.groupId = groups[i % 50].id;
      nodes.append(n);
    }
    QList<ScheduledTask> tasks;
    for (int t = 0; t < 50; ++t) {
      ScheduledTask task;
      task.id = QString::number(1700000000000 + t);
      task.name = QStringLiteral("任务 %1").arg(t);
      task.command = QStringLiteral("PON");
      task.commandLabel = QStringLiteral("Power On");
      // The cast cycles through the enum values 0 to 2, and the fields set below depend on the
      // kind chosen here: a date for once, a time of day for the others, weekdays for weekly only.
      task.scheduleType = static_cast<ScheduleType>(t % 3);
      task.target = t % 2 ? ScheduleTarget::group : ScheduleTarget::all;
      if (t % 2) task.targetGroupId = groups[t].id;
      if (task.scheduleType == ScheduleType::once) task.oneTimeAt = QDateTime(QDate(2026, 3, 1), QTime(18, 30));
      else task.timeOfDay = QStringLiteral("07:05");
      if (task.scheduleType == ScheduleType::weekly) task.weekdays = QList<int>{1, 3, 5};
      tasks.append(task);
    }
    QList<ComputerNode> computerList;
    // The last two MAC fields are c split into decimal pairs padded with zeros, so c = 137 ends in
    // 01:37 and each computer's address is distinct. Notes change every 20 computers.
    for (int c = 0; c < 200; ++c)
      computerList.append({.id = QString::number(1700000001000 + c), .name = QStringLiteral("PC %1").arg(c),
                           .ipAddress = QStringLiteral("127.1.0.%1").arg(c + 1),
                           .macAddress = QStringLiteral("AA:BB:CC:DD:%1:%2").arg(c / 100, 2, 10, QLatin1Char('0')).arg(c % 100, 2, 10, QLatin1Char('0')),
                           .notes = QStringLiteral("机柜 %1").arg(c / 20)});

    workspace->replace(nodes, groups);
    computers->list = computerList;
    computers->groups = {ComputerGroup{QStringLiteral("cg"), QStringLiteral("Racks"), 0xFF2196F3u}};
    // The override has to be registered before project() is first called below, or the notifier
    // would not be built on these fakes. The lambda keeps this, so the fixture must stay at one
    // address.
    container.overrideWith(projectStateProvider, [this](ProviderContainer& c) {
      return new ProjectStateNotifier(c, {.dialogs = dialogs, .workspace = workspace, .computers = computers});
    });
    container.watch(scheduledTasksProvider, &watcher).setTasks(tasks);
    file = QDir(dir.path()).filePath(QStringLiteral("large.tovan"));
    dialogs->saveAnswers = {file};
    // The benchmarks read this file or save over it, so a failed first save ends the process at
    // once instead of leaving them to time an error path.
    if (!QCoro::waitFor(project().saveProjectAs())) qFatal("first save failed");
  }
  ProjectStateNotifier& project() { return container.watch(projectStateProvider, &watcher); }

  // Declaration order matters: the folders and fakes are constructed before the container and
  // destroyed after it, while watcher, declared last, goes first. The constructor body runs once
  // all of these members exist.
  test::TempUserFolder userFolder;
  QTemporaryDir dir;
  QString file;
  std::shared_ptr<test::FakeProjectFileDialogs> dialogs = std::make_shared<test::FakeProjectFileDialogs>();
  std::shared_ptr<test::FakeProjectWorkspace> workspace = std::make_shared<test::FakeProjectWorkspace>();
  std::shared_ptr<test::FakeProjectComputers> computers = std::make_shared<test::FakeProjectComputers>();
  ProviderContainer container;
  QObject watcher;
};

// Built on the first call and then shared. Callers fetch it ahead of their timed loop, which keeps
// the construction and first save out of the figures.
LargeProject& large() {
  static LargeProject p;
  return p;
}

void BM_SaveProject(benchmark::State& state) {
  auto& p = large();
  for (auto _ : state) benchmark::DoNotOptimize(QCoro::waitFor(p.project().saveProject()));
  state.counters["bytes"] = static_cast<double>(QFileInfo(p.file).size());
}

void BM_OpenProject(benchmark::State& state) {
  auto& p = large();
  for (auto _ : state) QCoro::waitFor(p.project().openProject(p.file));
  if (p.workspace->nodes().size() != 500 || p.computers->list.size() != 200) state.SkipWithError("open failed");
}

void BM_ReadAndParsePlainJson(benchmark::State& state) {
  auto& p = large();
  for (auto _ : state) {
    // A failed read turns into an empty array, which parse() rejects by throwing, so a missing
    // file cannot pass for a very fast parse.
    const QByteArray bytes = readWholeFile(p.file).value_or(QByteArray());
    benchmark::DoNotOptimize(nlohmann::json::parse(bytes.cbegin(), bytes.cend()));
  }
}

// The file codec alone (parse, type checks, 500 passwords unprotected), without the holders.
void BM_DecodeProjectFile(benchmark::State& state) {
  auto& p = large();
  // Read once outside the loop, so disk time stays out of the decoding figure.
  const QByteArray bytes = readWholeFile(p.file).value_or(QByteArray());
  const auto protection = systemPasswordProtection();
  for (auto _ : state) benchmark::DoNotOptimize(decodeProjectFile(bytes, *protection));
}

// The same bytes through the reader that builds the whole document (what a file in another form,
// or a faulty one, goes through).
void BM_DecodeProjectFileAsDocument(benchmark::State& state) {
  auto& p = large();
  const QByteArray bytes = readWholeFile(p.file).value_or(QByteArray());
  const auto protection = systemPasswordProtection();
  for (auto _ : state) benchmark::DoNotOptimize(decodeProjectFileDocument(bytes, *protection));
}

// Wall time of one call, from nanoseconds to microseconds: 2,500,000 ns returns 2500.0.
// Asynchronous work has to be waited for inside run, or only its start is measured.
double microsecondsOf(const std::function<void()>& run) {
  QElapsedTimer t;
  t.start();
  run();
  return static_cast<double>(t.nsecsElapsed()) / 1000.0;
}

// Open and save through the project state holder beside a plain read and parse of the same
// bytes, in alternating rounds so that load on the machine falls on all three alike.
void BM_OpenAndSaveBesidePlainParse(benchmark::State& state) {
  auto& p = large();
  std::vector<double> opens, saves, plains, openRatios, saveRatios;
  for (auto _ : state) {
    const double o = microsecondsOf([&] { QCoro::waitFor(p.project().openProject(p.file)); });
    const double s = microsecondsOf([&] { benchmark::DoNotOptimize(QCoro::waitFor(p.project().saveProject())); });
    // The lambda also covers freeing the bytes and the parsed document, since both die before it
    // returns.
    const double plain = microsecondsOf([&] {
      const QByteArray bytes = readWholeFile(p.file).value_or(QByteArray());
      benchmark::DoNotOptimize(nlohmann::json::parse(bytes.cbegin(), bytes.cend()));
    });
    opens.push_back(o);
    saves.push_back(s);
    plains.push_back(plain);
    // Each ratio pairs timings from the same round, so a slow spell affects both sides of the
    // division.
    openRatios.push_back(o / plain);
    saveRatios.push_back(s / plain);
  }
  if (p.workspace->nodes().size() != 500) state.SkipWithError("open failed");
  const double open = bench::medianOf(opens), save = bench::medianOf(saves), plain = bench::medianOf(plains);
  // The median of the ratios is not the ratio of the medians. Rounds of 10/5, 12/10 and 30/10 have
  // ratios 2, 1.2 and 3, median 2, while the medians 12 and 10 would give 1.2.
  const double openRatio = bench::medianOf(openRatios), saveRatio = bench::medianOf(saveRatios);
  state.counters["open_ratio"] = openRatio;
  state.counters["save_ratio"] = saveRatio;
  std::printf(
      "project of 500 projectors (%lld bytes; median of %zu rounds):\n"
      "  open:                %8.3f ms\n"
      "  save:                %8.3f ms\n"
      "  plain read + parse:  %8.3f ms\n"
      "  ratio open/plain:    %8.2f (goal <= 2.00)\n"
      "  ratio save/plain:    %8.2f (goal <= 2.00)\n",
      static_cast<long long>(QFileInfo(p.file).size()), opens.size(), open / 1000, save / 1000, plain / 1000, openRatio,
      saveRatio);
}

// A valid project file of about 40 MB: 500 projectors, and tasks and computers enough to fill it.
QByteArray fortyMegabyteProject() {
  std::string s = R"({"version":3,"groups":[],"nodes":[)";
  for (int i = 0; i < 500; ++i)
    s += std::string(i ? "," : "") + R"({"id":"n)" + std::to_string(i) + R"(","name":"Projector )" +
         std::to_string(i + 1) + R"(","ipAddress":"127.0.)" + std::to_string(i / 250) + "." +
         std::to_string(i % 250 + 1) + R"(","port":1024,"login":"admin1","password":"pw","x":40.0,"y":40.0})";
  s += R"(],"scheduledTasks":[)";
  // The limit is on the bytes of the whole string so far, projectors included, so tasks fill it up
  // to 36 MB and computers take the rest. Each loop can overshoot by one record at most.
  for (int t = 0; s.size() < 36'000'000; ++t)
    s += std::string(t ? "," : "") + R"({"id":"17000000)" + std::to_string(t) + R"(","name":"每晚开机任务 )" +
         std::to_string(t) +
         R"(","command":"PON","commandLabel":"Power On","target":"all","scheduleType":"daily",)"
         R"("timeOfDay":"07:05","enabled":true,"lastRunAt":"2025-03-01T07:05:00.125"})";
  s += R"(],"computers":[)";
  for (int c = 0; s.size() < 40'000'000; ++c)
    s += std::string(c ? "," : "") + R"({"id":"c)" + std::to_string(c) + R"(","name":"PC )" + std::to_string(c) +
         R"(","ipAddress":"127.1.0.1","macAddress":"AA:BB:CC:DD:EE:FF","notes":"机柜"})";
  s += R"(],"computerGroups":[]})";
  return QByteArray::fromStdString(s);
}

// The longest gap between turns of the window's event loop while a 40 MB project opens: the
// file is read and checked on a worker, and only the result is applied on the UI thread.
void BM_OpenFortyMegabytesBesideTheEventLoop(benchmark::State& state) {
  test::TempUserFolder userFolder;
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath(QStringLiteral("forty.tovan"));
  if (!writeFileAtomically(file, fortyMegabyteProject())) qFatal("cannot write the file");
  // Declared before the container, whose factory captures both by reference, so they outlive it.
  auto workspace = std::make_shared<test::FakeProjectWorkspace>();
  auto computers = std::make_shared<test::FakeProjectComputers>();
  ProviderContainer container;
  container.overrideWith(projectStateProvider, [&](ProviderContainer& c) {
    return new ProjectStateNotifier(c, {.workspace = workspace, .computers = computers});
  });
  QObject watcher;
  auto& project = container.watch(projectStateProvider, &watcher);

  std::vector<double> gaps, totals;
  for (auto _ : state) {
    QElapsedTimer clock;
    // Zero stands for the moment the clock starts, so the wait before the first tick counts as a
    // gap too.
    qint64 last = 0, longest = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(1);
    // The slot writes to clock, last and longest by reference. They are declared before beat, so
    // the timer is gone before they are.
    QObject::connect(&beat, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      longest = std::max(longest, now - last);
      last = now;
    });
    clock.start();
    beat.start();
    // waitFor() runs an event loop until the open has finished, which is what lets the beat fire
    // meanwhile.
    QCoro::waitFor(project.openProject(file));
    const qint64 end = clock.nsecsElapsed();
    // Counts the stretch after the last tick. If ticks stop at 3 ms and the open ends at 41 ms
    // with the thread blocked between, no tick reports those 38 ms, and this line does.
    longest = std::max(longest, end - last);
    beat.stop();
    gaps.push_back(static_cast<double>(longest) / 1e6);
    totals.push_back(static_cast<double>(end) / 1e6);
    if (workspace->nodes().size() != 500) state.SkipWithError("open failed");
  }
  // The worst open is reported, not the median, because a single freeze is what a user would
  // notice. It needs at least one round, as an empty list has no maximum to read.
  const double gap = *std::max_element(gaps.begin(), gaps.end());
  state.counters["longest_gap_ms"] = gap;
  QStringList each;
  for (double g : gaps) each << QString::number(g, 'f', 1);
  std::printf(
      "opening a valid project file of %lld bytes (%zu opens, %.0f ms each in the median; gaps %s ms):\n"
      "  longest UI loop gap: %8.1f ms (goal <= 50 ms)\n",
      static_cast<long long>(QFileInfo(file).size()), gaps.size(), bench::medianOf(totals),
      qPrintable(each.join(QStringLiteral(", "))), gap);
}

BENCHMARK(BM_SaveProject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeProjectFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeProjectFileAsDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndParsePlainJson)->Unit(benchmark::kMicrosecond);
// A fixed iteration count makes the library skip its trial runs with growing counts, so the table
// is printed from one full set of rounds. An odd count leaves a single middle value for the
// median.
BENCHMARK(BM_OpenAndSaveBesidePlainParse)->Unit(benchmark::kMillisecond)->Iterations(61);
// Fixed at three for the same reason: calibration would rebuild the large input for each trial
// run.
BENCHMARK(BM_OpenFortyMegabytesBesideTheEventLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace halvex

int main(int argc, char** argv) { return halvex::bench::runBenchmarks(argc, argv); }
