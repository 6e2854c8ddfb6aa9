#pragma once

#include "core/state/provider_container.h"
#include "features/workspace/presentation/screens/main_workspace_screen.h"
#include "support/fake_projector.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace halvex::shots {

// What a shot can reach: the running application's container and main screen, and the fake
// projectors of the demo project (on 127.0.0.x).
struct ShotEnv {
  ProviderContainer* container = nullptr;
  MainWorkspaceScreen* screen = nullptr;
  QWidget* window = nullptr;
  std::vector<std::unique_ptr<test::FakeProjector>>* projectors = nullptr;
  QString demoProjectPath;
};

// One picture: `prepare` brings the window into the state to show (a view, an open dialog);
// the tool then waits, grabs the screen under the window and calls `cleanup` (default: closes
// every open dialog and returns to the controls view with the log panel hidden).
struct Shot {
  QString name;  // file stem; "-light" / "-dark" is appended
  std::function<QCoro::Task<>(ShotEnv&)> prepare;
  std::function<void(ShotEnv&)> cleanup;
  int order = 100;  // lower first; main-window shots 0..99
  int settleMs = 400;
};

std::vector<Shot>& registry();

// One of these per shot, as a file-scope object in a shots_*.cpp file.
struct AddShot {
  explicit AddShot(Shot shot) { registry().push_back(std::move(shot)); }
};

// Helpers for shots.
QCoro::Task<> waitMs(int ms);
void closeAllDialogs();
// The demo computers in the list (added at the first call), each in its demo state.
QCoro::Task<> ensureDemoComputers(ShotEnv& env);

}  // namespace halvex::shots
