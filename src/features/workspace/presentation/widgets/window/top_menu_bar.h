#pragma once

#include "core/platform/window_management_service.h"
#include "core/state/provider_container.h"

#include <QCoro/QCoroTask>
#include <QMenuBar>
#include <QStringList>

#include <memory>

class QAction;
class QActionGroup;
class QMenu;
class QProxyStyle;

namespace halvex {

// The menu bar of the main window: "文件", "编辑", "视图", "帮助". Entries show their key as a
// caption after a tab but bind no keys: the keys belong to the window and the canvas. The
// enabling of undo and redo, the check marks and the recent list follow the holders.
class TopMenuBar : public QMenuBar {
  Q_OBJECT
 public:
  static constexpr int entryWidth = 220;

  TopMenuBar(ProviderContainer& container, std::shared_ptr<WindowManagementService> window, QWidget* parent = nullptr);
  ~TopMenuBar() override;

  // The one question about unsaved changes. True to go on: nothing to save, discarded, or
  // saved; false to stop: cancelled, a save that was cancelled or failed, or a question that
  // could not be asked. A click beside the question does not close it.
  static QCoro::Task<bool> confirmUnsavedChanges(ProviderContainer& container, QWidget* from);

  // "label\tcaption", or the label alone.
  static QString _menuItemText(const QString& label, const QString& shortcutLabel = {});

  QMenu* fileMenu() const { return _file; }
  QMenu* editMenu() const { return _edit; }
  QMenu* viewMenu() const { return _view; }
  QMenu* helpMenu() const { return _help; }
  QMenu* recentMenu() const { return _recent; }
  // The entry whose label (the text before any tab) is `label`, in any menu.
  QAction* entry(const QString& label) const;

 private:
  QAction* addEntry(QMenu* menu, const QString& label, const QString& shortcutLabel = {});
  void rebuildRecent();
  void updateStates();

  ProviderContainer& _container;
  std::shared_ptr<WindowManagementService> _window;
  QProxyStyle* _style = nullptr;
  QMenu* _file = nullptr;
  QMenu* _recent = nullptr;
  QMenu* _edit = nullptr;
  QMenu* _view = nullptr;
  QMenu* _help = nullptr;
  QAction* _undo = nullptr;
  QAction* _redo = nullptr;
  QAction* _viewEntries[3] = {};
  QAction* _showLogs = nullptr;
  QStringList _recentShown;
  bool _recentBuilt = false;
};

}  // namespace halvex
