#pragma once

#include "app/app_start.h"
#include "app/my_app.h"
#include "core/state/provider_container.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace halvex {

// What the application owns while it runs: the state container, the services and the root
// element. A child of the host window, so it goes when the window is destroyed; the root
// element goes before the container it watches.
class AppSession : public QObject {
  Q_OBJECT
 public:
  AppSession(AppStart start);
  ~AppSession() override;

  ProviderContainer& container() { return *_container; }
  MyApp* root() const { return _root; }
  const AppStart& start() const { return _start; }

  void buildRoot();

 private:
  AppStart _start;
  std::unique_ptr<ProviderContainer> _container;
  QPointer<MyApp> _root;
};

// Makes the container's project state show the Qt file dialogs over `parent`.
void installProjectFileDialogs(ProviderContainer& container, QWidget* parent);

// The application's entry. Gives the exit code to end the process with at once (0 when
// another instance runs or the guard fails), or none when the application now runs: the window
// preparation and the root element go on in the event loop. The session is then a child of
// start.hostWindow (also reachable through `session`).
std::optional<int> main(AppStart start, QPointer<AppSession>* session = nullptr);

}  // namespace halvex
