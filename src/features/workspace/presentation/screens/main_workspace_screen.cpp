#include "features/workspace/presentation/screens/main_workspace_screen.h"

#include "features/computer_manager/presentation/screens/computer_manager_screen.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/project_state_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/widgets/canvas/projector_workspace.h"
#include "features/workspace/presentation/widgets/common/notices.h"
#include "features/workspace/presentation/widgets/control_bar/control_bar.h"
#include "features/workspace/presentation/widgets/monitoring/monitoring_table.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace halvex {

MainWorkspaceScreen::MainWorkspaceScreen(ProviderContainer& container, std::shared_ptr<WindowManagementService> window,
                                         QWidget* parent)
    : QWidget(parent), _container(container), _window(std::move(window)) {
  setObjectName(QStringLiteral("MainWorkspaceScreen"));
  setAutoFillBackground(true);

  // The project state brings the scheduled tasks with it; the workspace starts the poll loop.
  _container.watch(projectStateProvider, this);
  _container.watch(workspaceProvider, this);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  _views = new QStackedWidget(this);
  auto* controls = new QWidget(_views);
  auto* row = new QHBoxLayout(controls);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  _canvas = new ProjectorWorkspace(_container, controls);
  row->addWidget(_canvas, 1);
  _controlBar = new ControlBar(_container, controls);
  row->addWidget(_controlBar);
  _views->addWidget(controls);
  _monitoring = new MonitoringTable(_container, _views);
  _views->addWidget(_monitoring);
  _computers = new ComputerManagerScreen(_container, _views);
  _views->addWidget(_computers);
  column->addWidget(_views, 1);

  const auto view = _container.watch(appSettingsProvider, this).state().workspaceView;
  _views->setCurrentIndex(static_cast<int>(view));

  _notices = new NoticeHost(this);
}

}  // namespace halvex
