#pragma once

#include "core/state/provider_container.h"
#include "ui/theme/app_theme.h"
#include "features/workspace/domain/projector_node.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QWidget>

namespace halvex {

// The status bar's counts. An unauthorized projector is neither online nor offline.
struct ProjectorCounts {
  int total = 0;
  int online = 0;    // connected or unprotected
  int offline = 0;   // offline
  int warnings = 0;  // an errors text that is neither "NO ERRORS" nor "-"
  bool operator==(const ProjectorCounts&) const = default;
};

ProjectorCounts countProjectors(const QList<ProjectorNode>& projectors);

struct _StatusItem {
  QString label;
  int count = 0;
  QColor color;
};

// "投影机", "在线", "离线", "警告" with their counts and dot colours.
QList<_StatusItem> statusItems(const ProjectorCounts& counts, const StatusColors& colors);
// The label, ": " and the count.
QString statusItemText(const _StatusItem& item);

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
