#pragma once

#include "core/platform/window_management_service.h"
#include "core/state/provider_container.h"
#include "features/workspace/domain/app_settings.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

class QWidget;

namespace halvex {

// The main window's actions that the menu bar and the window's keys share. `from` is a widget
// of the main window: questions stand over it, and an action whose window went meanwhile
// stops. Results of save and save-as are not used; their failures are the project state's.

// Asks about unsaved changes first; then a new, empty project.
QCoro::Task<> newProjectAction(ProviderContainer& container, QWidget* from);
// Asks first; then the open-file dialog and the project chosen.
QCoro::Task<> openProjectAction(ProviderContainer& container, QWidget* from);
// Asks first; then that file (a path whose file is gone only leaves the recent list).
QCoro::Task<> openRecentProjectAction(ProviderContainer& container, QWidget* from, QString path);
QCoro::Task<> saveProjectAction(ProviderContainer& container);
QCoro::Task<> saveProjectAsAction(ProviderContainer& container);
// Asks first; then the window goes (the closing flag is not set on this road).
QCoro::Task<> exitAction(ProviderContainer& container, QWidget* from, std::shared_ptr<WindowManagementService> window);
// One poll pass over every projector now, not awaited.
void refreshProjectorsAction(ProviderContainer& container);
void showWorkspaceViewAction(ProviderContainer& container, WorkspaceView view);

}  // namespace halvex
