#include "features/workspace/presentation/providers/project_sources.h"

#include "features/computer_manager/domain/computer_json.h"
#include "features/computer_manager/presentation/providers/computer_list_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"

#include <QPointer>

namespace halvex {

namespace {

// The workspace holder, kept alive by the owner from the start: the project's projectors must
// not go with the last view. A holder disposed anyway (tests) is watched anew at the next use.
class HolderWorkspace : public ProjectWorkspace {
 public:
  HolderWorkspace(ProviderContainer& container, QObject* owner) : _container(container), _owner(owner) { holder(); }

  QList<ProjectorNode> nodes() const override { return holder().state(); }
  QList<ProjectorGroup> groups() const override { return holder().groups(); }
  void replace(QList<ProjectorNode> nodes, QList<ProjectorGroup> groups) override {
    holder().replace(groups, nodes);
  }
  void startPollPass() override { (void)holder().poller().pollAllProjectors(); }

 private:
  WorkspaceNotifier& holder() const {
    if (!_holder) {
      auto* self = const_cast<HolderWorkspace*>(this);
      self->_holder = &_container.watch(workspaceProvider, _owner.data());
      // What projectors report is never saved: a poll's writes do not make the project dirty, and
      // are not handed on, so a pass over 500 projectors does not compare 500 lists.
      connect(self->_holder.data(), &WorkspaceNotifier::changed, self, [self](const WorkspaceChange& change) {
        if (!change.reportsOnly) Q_EMIT self->nodesChanged();
      });
    }
    return *_holder;
  }
  ProviderContainer& _container;
  QPointer<QObject> _owner;
  QPointer<WorkspaceNotifier> _holder;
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

std::shared_ptr<ProjectWorkspace> defaultProjectWorkspace(ProviderContainer& container, QObject* owner) {
  return std::make_shared<HolderWorkspace>(container, owner);
}

std::shared_ptr<ProjectComputers> defaultProjectComputers(ProviderContainer& container, QObject* owner) {
  return std::make_shared<ListComputers>(container, owner);
}

}  // namespace halvex
