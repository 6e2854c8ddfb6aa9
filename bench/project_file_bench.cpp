// Saving and opening a large project beside reading and parsing the same bytes as plain JSON.
#include "core/platform/file_io.h"
#include "features/workspace/domain/project_file.h"
#include "features/workspace/presentation/providers/project_state_provider.h"
#include "features/workspace/presentation/providers/scheduled_tasks_provider.h"
#include "support/fake_project_sources.h"
#include "support/temp_user_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include <nlohmann/json.hpp>

namespace halvex {
namespace {

// Builds one synthetic project in memory, saves it once to a temporary directory, and times work
// on that file. All benchmarks reach the same fixture through large(), so the first to ask pays
// for its construction and later ones reuse its holders and file. Save and open run through the
// project notifier and the fake holders; the decode and JSON baselines use just the file's bytes.
// The save benchmark rewrites the file that the others read.
struct LargeProject {
  LargeProject() {
    QList<ProjectorGroup> groups;
    for (int g = 0; g < 50; ++g)
      groups.append({QStringLiteral("g%1").arg(g), QStringLiteral("舞台 %1").arg(g), 0xFF2196F3u,
                     QStringLiteral("/group/stage-%1").arg(g)});
    QList<ProjectorNode> nodes;
    for (int i = 0; i < 500; ++i) {
      ProjectorNode n;
      // The trailing i + 1 keeps ids distinct; the middle field stays below the modulus, e.g. i =
      // 499 gives 18463 and 500.
      n.id = QStringLiteral("1700000000000000_%1_%2").arg(i * 37 % 99999).arg(i + 1);
      n.name = QStringLiteral("Projector %1").arg(i + 1);
      n.ipAddress = QStringLiteral("127.0.%1.%2").arg(i / 250).arg(i % 250 + 1);
      n.login = QStringLiteral("admin1");
      n.password = QStringLiteral("panasonic%1").arg(i);
      n.x = 40 + 140 * (i % 10);
      // Ten nodes per row; the added half makes every y fractional, e.g. i = 499 sits at x 1300, y
      // 6900.5.
      n.y = 40 + 140 * (i / 10) + 0.5;
      // Every third node stays ungrouped, so the file holds both forms.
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
      task.scheduleType = static_cast<ScheduleType>(t % 3);
      task.target = t % 2 ? ScheduleTarget::group : ScheduleTarget::all;
      // Indexing by t is in range only while there are at least as many groups as tasks.
      if (t % 2) task.targetGroupId = groups[t].id;
      if (task.scheduleType == ScheduleType::once) task.oneTimeAt = QDateTime(QDate(2026, 3, 1), QTime(18, 30));
      else task.timeOfDay = QStringLiteral("07:05");
      if (task.scheduleType == ScheduleType::weekly) task.weekdays = QList<int>{1, 3, 5};
      tasks.append(task);
    }
    QList<ComputerNode> computerList;
    // MAC digits are zero-padded pairs, so c = 123 ends in 01:23.
    for (int c = 0; c < 200; ++c)
      computerList.append({.id = QString::number(1700000001000 + c), .name = QStringLiteral("PC %1").arg(c),
                           .ipAddress = QStringLiteral("127.1.0.%1").arg(c + 1),
                           .macAddress = QStringLiteral("AA:BB:CC:DD:%1:%2").arg(c / 100, 2, 10, QLatin1Char('0')).arg(c % 100, 2, 10, QLatin1Char('0')),
                           .notes = QStringLiteral("机柜 %1").arg(c / 20)});

    workspace->replace(nodes, groups);
    computers->list = computerList;
    computers->groups = {ComputerGroup{QStringLiteral("cg"), QStringLiteral("Racks"), 0xFF2196F3u}};
    // The override has to precede the first project() call, so that the notifier is built on these
    // fakes.
    container.overrideWith(projectStateProvider, [this](ProviderContainer& c) {
      return new ProjectStateNotifier(c, {.dialogs = dialogs, .workspace = workspace, .computers = computers});
    });
    container.watch(scheduledTasksProvider, &watcher).setTasks(tasks);
    file = QDir(dir.path()).filePath(QStringLiteral("large.tovan"));
    dialogs->saveAnswers = {file};
    // Creates the file the benchmarks read; aborting here stops them from timing a missing file.
    if (!QCoro::waitFor(project().saveProjectAs())) qFatal("first save failed");
  }
  ProjectStateNotifier& project() { return container.watch(projectStateProvider, &watcher); }

  // Members are destroyed in reverse order, so the watcher and container go before the fakes and
  // the temporary folders.
  test::TempUserFolder userFolder;
  QTemporaryDir dir;
  QString file;
  std::shared_ptr<test::FakeProjectFileDialogs> dialogs = std::make_shared<test::FakeProjectFileDialogs>();
  std::shared_ptr<test::FakeProjectWorkspace> workspace = std::make_shared<test::FakeProjectWorkspace>();
  std::shared_ptr<test::FakeProjectComputers> computers = std::make_shared<test::FakeProjectComputers>();
  ProviderContainer container;
  QObject watcher;
};

LargeProject& large() {
  static LargeProject p;
  return p;
}

void BM_SaveProject(benchmark::State& state) {
  auto& p = large();
  // waitFor blocks until the coroutine finishes, so an iteration covers the whole save.
  for (auto _ : state) benchmark::DoNotOptimize(QCoro::waitFor(p.project().saveProject()));
  state.counters["bytes"] = static_cast<double>(QFileInfo(p.file).size());
}

void BM_OpenProject(benchmark::State& state) {
  auto& p = large();
  for (auto _ : state) QCoro::waitFor(p.project().openProject(p.file));
  // Checked once after the loop, which keeps the comparison out of the timing.
  if (p.workspace->nodes().size() != 500 || p.computers->list.size() != 200) state.SkipWithError("open failed");
}

void BM_ReadAndParsePlainJson(benchmark::State& state) {
  auto& p = large();
  for (auto _ : state) {
    // The read is inside the loop and counts towards the time; if it fails, parse throws on the
    // empty array.
    const QByteArray bytes = readWholeFile(p.file).value_or(QByteArray());
    benchmark::DoNotOptimize(nlohmann::json::parse(bytes.cbegin(), bytes.cend()));
  }
}

// The file codec alone (parse, type checks, 500 passwords unprotected), without the holders.
void BM_DecodeProjectFile(benchmark::State& state) {
  auto& p = large();
  // Read once before the loop, so disk access stays out of the decode figure, unlike in the plain
  // JSON baseline.
  const QByteArray bytes = readWholeFile(p.file).value_or(QByteArray());
  const auto protection = systemPasswordProtection();
  for (auto _ : state) benchmark::DoNotOptimize(decodeProjectFile(bytes, *protection));
}

BENCHMARK(BM_SaveProject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeProjectFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndParsePlainJson)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

int main(int argc, char** argv) { return halvex::bench::runBenchmarks(argc, argv); }
