/*
 * Supplies project data and file-dialog answers from plain lists that a test fills beforehand. The
 * workspace emits nodesChanged after it stores new data, the computer source stores replacements
 * silently, and the dialogs consume one queued answer per request.
 */
#pragma once

#include "core/platform/project_file_dialogs.h"
#include "features/workspace/presentation/providers/project_sources.h"

#include <deque>

namespace halvex::test {

// A workspace of plain lists: every change publishes, as the real one does.
class FakeProjectWorkspace : public ProjectWorkspace {
 public:
  QList<ProjectorNode> nodes() const override { return _nodes; }
  QList<ProjectorGroup> groups() const override { return _groups; }
  void replace(QList<ProjectorNode> nodes, QList<ProjectorGroup> groups) override {
    // The groups are stored first because setNodes() emits the only signal of this call. Listeners
    // reading back on that signal then see the new groups together with the new nodes.
    _groups = std::move(groups);
    setNodes(std::move(nodes));
  }
  void startPollPass() override { ++pollPasses; }

  void setNodes(QList<ProjectorNode> nodes) {
    _nodes = std::move(nodes);
    Q_EMIT nodesChanged();
  }
  // A group change publishes the projector list anew.
  void setGroups(QList<ProjectorGroup> groups) {
    _groups = std::move(groups);
    Q_EMIT nodesChanged();
  }

  int pollPasses = 0;

 private:
  QList<ProjectorNode> _nodes;
  QList<ProjectorGroup> _groups;
};

class FakeProjectComputers : public ProjectComputers {
 public:
  QList<ComputerNode> computers() const override { return list; }
  QList<ComputerGroup> computerGroups() const override { return groups; }
  // An absent argument leaves its list untouched, while a present but empty list clears it.
  void replace(std::optional<QList<ComputerNode>> c, std::optional<QList<ComputerGroup>> g) override {
    if (c) list = std::move(*c);
    if (g) groups = std::move(*g);
  }
  QList<ComputerNode> list;
  QList<ComputerGroup> groups;
};

// Answers the dialogs from queues (empty queue: cancelled) and records what they were given.
class FakeProjectFileDialogs : public ProjectFileDialogs {
 public:
  QCoro::Task<std::optional<QString>> showSaveDialog(QString suggestedName) override {
    suggestedNames.push_back(suggestedName);
    co_return next(saveAnswers);
  }
  QCoro::Task<std::optional<QString>> showOpenDialog() override {
    ++openDialogs;
    co_return next(openAnswers);
  }

  std::deque<std::optional<QString>> saveAnswers;
  std::deque<std::optional<QString>> openAnswers;
  QStringList suggestedNames;
  int openDialogs = 0;

 private:
  // Takes the oldest answer, so answers come back in the order they were queued. A queued nullopt
  // is used up like a path and reads as a cancelled dialog, which allows a cancel between two
  // successful answers.
  static std::optional<QString> next(std::deque<std::optional<QString>>& q) {
    if (q.empty()) return std::nullopt;
    auto a = q.front();
    q.pop_front();
    return a;
  }
};

}  // namespace halvex::test
