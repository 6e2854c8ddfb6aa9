#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>

#include "features/workspace/domain/projector_entry.h"
#include "ui/dialogs/dialog_frame.h"
#include "features/workspace/presentation/widgets/dialogs/projector/add_projector_settings.h"
#include "features/workspace/presentation/widgets/dialogs/projector/auto_discovery_tab.h"
#include "features/workspace/presentation/widgets/dialogs/projector/manual_add_tab.h"

class QTabBar;
class QVBoxLayout;

namespace halvex {

// "添加投影机": the two tabs; hands the entries on as projectorsAdded (at most once) and closes.
class AddProjectorDialog : public DialogFrame {
  Q_OBJECT
 public:
  // These are tab positions, so they must match the order in which the tabs are added to the tab
  // bar.
  static constexpr int manualTab = 0;
  static constexpr int discoveryTab = 1;

  AddProjectorDialog(QWidget* from, QStringList existingIps, AddProjectorDialogSettings settings = {});

  QTabBar* tabBar() const { return _tabBar; }
  int currentTab() const;
  void setCurrentTab(int index);
  // The tab shown now (rebuilt on every switch).
  ManualAddTab* manualTabWidget() const;
  AutoDiscoveryTab* discoveryTabWidget() const;

  // QDialog's accept() and reject() both end in done(), so this one override sees either way of
  // closing.
  void done(int result) override;

 signals:
  // The entries to add, as WorkspaceNotifier::addProjectors takes them.
  void projectorsAdded(const QList<ProjectorEntry>& entries);

 private:
  void _buildTab(int index);
  void _discardTab();
  void _handOver(const QList<ProjectorEntry>& entries);

  QStringList _existingIps;
  AddProjectorDialogSettings _settings;
  bool _handedOver = false;
  QTabBar* _tabBar;
  QVBoxLayout* _tabHost;
  QPointer<QWidget> _tab;
};

}  // namespace halvex
