#pragma once

#include "app/app_entry.h"
#include "engine_project.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

// Resolves the application module's entry from the module file; null (with the reason in
// *error) when the file cannot be loaded or has no entry.
using ModuleLoader = std::function<HalvexAppMainFunction(const QString& modulePath, QString* error)>;

HalvexAppMainFunction loadAppModule(const QString& modulePath, QString* error);

// The host's one top-level window. Created hidden; the application module runs in it and shows
// it when ready. Its one child widget (the application's content) fills it. Destroying it ends
// the event loop once setQuitWhenClosed(true).
class HostWindow : public QWidget {
  Q_OBJECT
 public:
  HostWindow(EngineProject project, QString baseFolder, ModuleLoader loader = loadAppModule);
  ~HostWindow() override;

  // Sizes and places the window in logical units (Qt scales them for the display), creates its
  // native window without showing it, and starts the application module. False when the
  // module cannot be loaded or refuses to start.
  bool createNativeWindow(const QString& title, QPoint origin, QSize size);
  void setQuitWhenClosed(bool quit) { _quitWhenClosed = quit; }

  // Set when the module asked to end the process at once (for example a second instance).
  std::optional<int> exitRequested() const { return _exitRequested; }
  QWidget* content() const { return _content; }

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  bool onCreated();
  void attachContent(QWidget* child);

  EngineProject _project;
  QString _baseFolder;
  ModuleLoader _loader;
  QPointer<QWidget> _content;
  std::optional<int> _exitRequested;
  bool _quitWhenClosed = false;
  // Kept alive for the call: the module reads them during its entry.
  QByteArrayList _arguments;
  std::vector<const char*> _argv;
};
