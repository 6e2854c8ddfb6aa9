#pragma once

#include <QCoro/QCoroTask>
#include <QSizeF>
#include <QPointF>
#include <QString>

#include <optional>

namespace halvex {

// Told of the platform's close requests (close box, system menu, keyboard).
class WindowListener {
 public:
  virtual ~WindowListener() = default;
  virtual void onWindowClose() = 0;
};

// The application's one window, as the application reaches it. Sizes and positions are in
// logical units. A failed call gives false (or none) instead of raising: the window may be
// gone, or the platform refused.
class WindowManagementService {
 public:
  virtual ~WindowManagementService() = default;

  // Completes once the service answers; no other call comes before it.
  virtual QCoro::Task<bool> ensureInitialized() = 0;
  // Completes when the window can be prepared and shown.
  virtual QCoro::Task<bool> waitUntilReadyToShow() = 0;

  virtual QCoro::Task<std::optional<bool>> isFullScreen() = 0;
  virtual QCoro::Task<std::optional<bool>> isMaximized() = 0;
  virtual QCoro::Task<std::optional<bool>> isMinimized() = 0;
  virtual QCoro::Task<bool> leaveFullScreen() = 0;
  virtual QCoro::Task<bool> unmaximize() = 0;
  virtual QCoro::Task<bool> restore() = 0;

  virtual QCoro::Task<std::optional<QSizeF>> getSize() = 0;
  // The size of the window with its frame (title bar and borders) where the platform knows
  // it; else the size alone. A position set is that of the frame's top-left corner.
  virtual QCoro::Task<std::optional<QSizeF>> getFrameSize() {
    auto size = co_await getSize();
    co_return size;
  }
  virtual QCoro::Task<bool> setSize(QSizeF size) = 0;
  virtual QCoro::Task<bool> setPosition(QPointF topLeft) = 0;
  virtual QCoro::Task<bool> setMinimumSize(QSizeF size, double devicePixelRatio) = 0;
  virtual QCoro::Task<bool> setTitle(QString title) = 0;

  // Makes the hidden window visible and active.
  virtual QCoro::Task<bool> show() = 0;
  // Gives the window the keyboard focus.
  virtual QCoro::Task<bool> focus() = 0;

  // While on, a close request no longer closes the window; listeners still hear of it.
  virtual QCoro::Task<bool> setPreventClose(bool prevent) = 0;
  // Destroys the window even while close is prevented; the host's event loop then ends.
  virtual QCoro::Task<bool> destroy() = 0;

  // Each listener's onWindowClose runs once for every close request. Not owned.
  virtual void addListener(WindowListener* listener) = 0;
  virtual void removeListener(WindowListener* listener) = 0;
};

}  // namespace halvex
