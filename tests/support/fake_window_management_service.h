/*
 * Simulates a desktop window in memory so that the order and effect of window calls can be
 * checked. The asynchronous methods go through step(), which logs the call, optionally yields to
 * the event loop and decides success; state changes only after a success. Once the window is
 * destroyed, these calls fail. Closing by the user is simulated separately through requestClose(),
 * which notifies the listeners and is not logged.
 */
#pragma once

#include "core/platform/window_management_service.h"

#include <QCoro/QCoroTimer>
#include <QMarginsF>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <vector>

namespace halvex::test {

// Records every call as one line ("setSize 1280x720") and keeps the window's state. A call
// named in failing() fails. With `asynchronous` set, every call first waits one turn of the
// event loop, as a service in another process would.
class FakeWindowManagementService : public WindowManagementService {
 public:
  bool asynchronous = false;
  // Holds bare method names without arguments: "setSize" makes setSize() fail for whatever size is
  // asked.
  QStringList failing;

  bool fullScreen = false;
  bool maximized = false;
  bool minimized = false;
  QSizeF size{800, 600};
  // The frame around the window (title bar, borders): known from the first show on, or at
  // once with frameKnownBeforeShow.
  QMarginsF frame;
  bool frameKnownBeforeShow = false;
  QPointF position{10, 10};
  // A default QSizeF is -1 by -1, so until a minimum is set, expandedTo() leaves ordinary sizes as
  // they are.
  QSizeF minimumSize;
  double minimumSizeRatio = 0;
  QString title;
  bool visible = false;
  bool focused = false;
  bool preventClose = false;
  bool destroyed = false;

  QStringList calls;

  QCoro::Task<bool> ensureInitialized() override {
    auto r = co_await step(QStringLiteral("ensureInitialized"));
    co_return r;
  }
  QCoro::Task<bool> waitUntilReadyToShow() override {
    auto r = co_await step(QStringLiteral("waitUntilReadyToShow"));
    co_return r;
  }

  QCoro::Task<std::optional<bool>> isFullScreen() override {
    auto r = co_await query(QStringLiteral("isFullScreen"), fullScreen);
    co_return r;
  }
  QCoro::Task<std::optional<bool>> isMaximized() override {
    auto r = co_await query(QStringLiteral("isMaximized"), maximized);
    co_return r;
  }
  QCoro::Task<std::optional<bool>> isMinimized() override {
    auto r = co_await query(QStringLiteral("isMinimized"), minimized);
    co_return r;
  }
  QCoro::Task<bool> leaveFullScreen() override {
    const bool ok = co_await step(QStringLiteral("leaveFullScreen"));
    if (!ok) co_return false;
    fullScreen = false;
    co_return true;
  }
  QCoro::Task<bool> unmaximize() override {
    const bool ok = co_await step(QStringLiteral("unmaximize"));
    if (!ok) co_return false;
    maximized = false;
    co_return true;
  }
  QCoro::Task<bool> restore() override {
    const bool ok = co_await step(QStringLiteral("restore"));
    if (!ok) co_return false;
    minimized = false;
    co_return true;
  }

  QCoro::Task<std::optional<QSizeF>> getSize() override {
    const bool ok = co_await step(QStringLiteral("getSize"));
    if (!ok) co_return std::nullopt;
    co_return size;
  }
  QCoro::Task<std::optional<QSizeF>> getFrameSize() override {
    const bool ok = co_await step(QStringLiteral("getFrameSize"));
    if (!ok) co_return std::nullopt;
    // A hidden window reports its bare size unless the frame is declared known. With size 800x600
    // and margins of 8 left, right and bottom and 31 on top, the visible window reports 816x639.
    if (!visible && !frameKnownBeforeShow) co_return size;
    co_return QSizeF(size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom());
  }
  QCoro::Task<bool> setSize(QSizeF s) override {
    const bool ok = co_await step(QStringLiteral("setSize %1x%2").arg(s.width()).arg(s.height()));
    if (!ok) co_return false;
    // Each dimension is raised on its own: with a minimum of 640x480, a request for 300x900
    // becomes 640x900. The log keeps the requested 300x900.
    size = s.expandedTo(minimumSize);
    co_return true;
  }
  QCoro::Task<bool> setPosition(QPointF p) override {
    const bool ok = co_await step(QStringLiteral("setPosition %1,%2").arg(p.x()).arg(p.y()));
    if (!ok) co_return false;
    position = p;
    co_return true;
  }
  QCoro::Task<bool> setMinimumSize(QSizeF s, double ratio) override {
    const bool ok = co_await step(QStringLiteral("setMinimumSize %1x%2 @%3").arg(s.width()).arg(s.height()).arg(ratio));
    if (!ok) co_return false;
    minimumSize = s;
    minimumSizeRatio = ratio;
    // A new minimum also enlarges the current window: 800x600 with a minimum of 1024x500 becomes
    // 1024x600. The ratio is only stored and does not reshape the size.
    size = size.expandedTo(s);
    co_return true;
  }
  QCoro::Task<bool> setTitle(QString t) override {
    const bool ok = co_await step(QStringLiteral("setTitle ") + t);
    if (!ok) co_return false;
    title = t;
    co_return true;
  }

  QCoro::Task<bool> show() override {
    const bool ok = co_await step(QStringLiteral("show"));
    if (!ok) co_return false;
    visible = true;
    co_return true;
  }
  QCoro::Task<bool> focus() override {
    const bool ok = co_await step(QStringLiteral("focus"));
    if (!ok) co_return false;
    focused = true;
    co_return true;
  }

  QCoro::Task<bool> setPreventClose(bool prevent) override {
    // The flag is formatted as a number, so the log reads "setPreventClose 1" or "setPreventClose
    // 0".
    const bool ok = co_await step(QStringLiteral("setPreventClose %1").arg(prevent));
    if (!ok) co_return false;
    preventClose = prevent;
    co_return true;
  }
  QCoro::Task<bool> destroy() override {
    const bool ok = co_await step(QStringLiteral("destroy"));
    if (!ok) co_return false;
    // From here on step() reports failure, so a second destroy() returns false while still being
    // logged.
    destroyed = true;
    visible = false;
    co_return true;
  }

  void addListener(WindowListener* l) override {
    // A listener registered twice is kept once, so it hears of a close request once and a single
    // removeListener() is enough.
    if (std::find(listeners.begin(), listeners.end(), l) == listeners.end()) listeners.push_back(l);
  }
  void removeListener(WindowListener* l) override {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), l), listeners.end());
  }

  // The platform's close request: every listener hears of it; unless close is prevented,
  // the window goes. Returns whether it went.
  bool requestClose() {
    // Iterating over a copy lets a listener add or remove listeners during its callback without
    // invalidating the loop. One removed by an earlier callback is still notified this time.
    const auto current = listeners;
    for (auto* l : current) l->onWindowClose();
    // Both flags are read after the callbacks, so what a listener changed during its call counts.
    // A window that is already destroyed also returns false.
    if (preventClose || destroyed) return false;
    destroyed = true;
    visible = false;
    return true;
  }

  std::vector<WindowListener*> listeners;

 private:
  // Common path of the asynchronous calls. The log entry is written before any waiting, so the log
  // shows the order in which calls were made, not the order in which they finished.
  QCoro::Task<bool> step(QString call) {
    calls << call;
    if (asynchronous) co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // Cuts at the first space, so "setSize 1280x720" is looked up as "setSize" and a title
    // containing spaces does not disturb the lookup.
    const QString name = call.section(QLatin1Char(' '), 0, 0);
    // Evaluated after the wait: a window destroyed, or a name added to `failing`, in the meantime
    // makes this call fail.
    co_return !destroyed && !failing.contains(name);
  }
  // The value is copied when the query is made, so with `asynchronous` set a change during the
  // wait does not show in the answer. getSize() differs: it reads the size after the wait.
  QCoro::Task<std::optional<bool>> query(QString call, bool value) {
    const bool ok = co_await step(std::move(call));
    if (!ok) co_return std::nullopt;
    co_return value;
  }
};

}  // namespace halvex::test
