/*
 * Drives one top-level widget through a guarded pointer and reports its close events to listeners.
 * An event filter catches each close, tells the listeners, then lets it pass or swallows it by the
 * prevent flag.
 */
#pragma once

#include "core/platform/window_management_service.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace halvex {

// The window-management service over the host program's top-level widget. Once the widget is
// gone every call fails.
class QtWindowManagementService : public WindowManagementService {
 public:
  explicit QtWindowManagementService(QWidget* window);
  ~QtWindowManagementService() override;

  QCoro::Task<bool> ensureInitialized() override;
  QCoro::Task<bool> waitUntilReadyToShow() override;

  QCoro::Task<std::optional<bool>> isFullScreen() override;
  QCoro::Task<std::optional<bool>> isMaximized() override;
  QCoro::Task<std::optional<bool>> isMinimized() override;
  QCoro::Task<bool> leaveFullScreen() override;
  QCoro::Task<bool> unmaximize() override;
  QCoro::Task<bool> restore() override;

  QCoro::Task<std::optional<QSizeF>> getSize() override;
  QCoro::Task<std::optional<QSizeF>> getFrameSize() override;
  QCoro::Task<bool> setSize(QSizeF size) override;
  QCoro::Task<bool> setPosition(QPointF topLeft) override;
  QCoro::Task<bool> setMinimumSize(QSizeF size, double devicePixelRatio) override;
  QCoro::Task<bool> setTitle(QString title) override;

  QCoro::Task<bool> show() override;
  QCoro::Task<bool> focus() override;

  QCoro::Task<bool> setPreventClose(bool prevent) override;
  QCoro::Task<bool> destroy() override;

  void addListener(WindowListener* listener) override;
  void removeListener(WindowListener* listener) override;

  QWidget* window() const { return _window; }

 private:
  class CloseFilter;
  // Walks a copy of the listeners, as one may remove itself or another during the call. The flag
  // is read afterwards, so a listener can still change it.
  bool onCloseRequest();
  // Drops one state bit and keeps the others: a window both maximized and minimized is still
  // maximized after restore().
  bool clearState(Qt::WindowState state);

  QPointer<QWidget> _window;
  std::unique_ptr<CloseFilter> _filter;
  // Not owned: a listener must be removed before it is destroyed. Nulls and duplicates are not
  // added.
  std::vector<WindowListener*> _listeners;
  bool _preventClose = false;
  // Makes a second destroy() fail while the deferred deletion is still pending.
  bool _destroying = false;
};

}  // namespace halvex
