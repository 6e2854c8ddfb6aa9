#pragma once

#include "core/state/provider_container.h"
#include "features/workspace/presentation/widgets/window/projector_counts.h"

#include <QHash>
#include <QWidget>

namespace halvex {

struct WorkspaceChange;

// The line above the projector canvas that counts the projectors; a change of some projectors
// recounts those only.
class StatusBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int barHeight = 36;

  explicit StatusBar(ProviderContainer& container, QWidget* parent = nullptr);

  const ProjectorCounts& counts() const { return _counts; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void recount();
  void onWorkspaceChanged(const WorkspaceChange& change);
  void _show(const ProjectorCounts& counts);

  ProviderContainer& _container;
  ProjectorCounts _counts;
  QHash<QString, ProjectorCounts> _counted;  // each projector's share of _counts
};

}  // namespace halvex
