#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "screenshots/shot_registry.h"

namespace halvex::shots {
namespace {

Shot viewShot(const char* name, WorkspaceView view, int order, bool logs = false) {
  return Shot{QString::fromLatin1(name),
              [view, logs](ShotEnv& env) -> QCoro::Task<> {
                auto& settings = env.container->read(appSettingsProvider);
                settings.setWorkspaceView(view);
                settings.setShowLogs(logs);
                co_return;
              },
              {}, order};
}

const AddShot controls{viewShot("main-controls", WorkspaceView::controls, 0)};
const AddShot monitoring{viewShot("main-monitoring", WorkspaceView::monitoring, 1)};
const AddShot computers{viewShot("main-computers", WorkspaceView::computerManager, 2)};
const AddShot logs{viewShot("main-controls-log", WorkspaceView::controls, 3, true)};

}  // namespace
}  // namespace halvex::shots
