#include "features/workspace/presentation/providers/project_sources.h"

namespace halvex {

namespace {

// Stand-ins until the workspace and computer list holders are wired in.
class DetachedWorkspace : public ProjectWorkspace {
 public:
  QList<ProjectorNode> nodes() const override { return _nodes; }
  QList<ProjectorGroup> groups() const override { return _groups; }
  void replace(QList<ProjectorNode> nodes, QList<ProjectorGroup> groups) override {
    _groups = std::move(groups);
    _nodes = std::move(nodes);
    Q_EMIT nodesChanged();
  }
  void startPollPass() override {}

 private:
  QList<ProjectorNode> _nodes;
  QList<ProjectorGroup> _groups;
};

class DetachedComputers : public ProjectComputers {
 public:
  QList<ComputerNode> computers() const override { return _computers; }
  QList<ComputerGroup> computerGroups() const override { return _groups; }
  void replace(std::optional<QList<ComputerNode>> computers, std::optional<QList<ComputerGroup>> groups) override {
    if (computers) _computers = std::move(*computers);
    if (groups) _groups = std::move(*groups);
  }

 private:
  QList<ComputerNode> _computers;
  QList<ComputerGroup> _groups;
};

}  // namespace

std::shared_ptr<ProjectWorkspace> defaultProjectWorkspace(ProviderContainer&, QObject*) {
  return std::make_shared<DetachedWorkspace>();
}

std::shared_ptr<ProjectComputers> defaultProjectComputers(ProviderContainer&, QObject*) {
  return std::make_shared<DetachedComputers>();
}

}  // namespace halvex
