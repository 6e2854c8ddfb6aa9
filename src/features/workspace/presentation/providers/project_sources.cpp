#include "features/workspace/presentation/providers/project_sources.h"

#include "features/computer_manager/domain/computer_json.h"
#include "features/computer_manager/presentation/providers/computer_list_provider.h"

#include <QPointer>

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

// The computer list holder, kept alive by the owner from the first use on: a project that was
// opened must not lose its computers when no view watches the list.
class ListComputers : public ProjectComputers {
 public:
  ListComputers(ProviderContainer& container, QObject* owner) : _container(container), _owner(owner) {}

  QList<ComputerNode> computers() const override { return list().state(); }
  QList<ComputerGroup> computerGroups() const override { return list().groups(); }
  void replace(std::optional<QList<ComputerNode>> computers, std::optional<QList<ComputerGroup>> groups) override {
    // Already checked with the whole file; the list reads its own entries again.
    if (computers) list().loadFromJson(computersToJson(*computers));
    if (groups) list().loadGroupsFromJson(computerGroupsToJson(*groups));
  }

 private:
  ComputerListNotifier& list() const { return _container.watch(computerListProvider, _owner.data()); }
  ProviderContainer& _container;
  QPointer<QObject> _owner;
};

}  // namespace

std::shared_ptr<ProjectWorkspace> defaultProjectWorkspace(ProviderContainer&, QObject*) {
  return std::make_shared<DetachedWorkspace>();
}

std::shared_ptr<ProjectComputers> defaultProjectComputers(ProviderContainer& container, QObject* owner) {
  return std::make_shared<ListComputers>(container, owner);
}

}  // namespace halvex
