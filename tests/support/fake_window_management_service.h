#pragma once

#include "core/platform/window_management_service.h"

#include <QCoro/QCoroTimer>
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
  QStringList failing;

  bool fullScreen = false;
  bool maximized = false;
  bool minimized = false;
  QSizeF size{800, 600};
  QPointF position{10, 10};
  QSizeF minimumSize;
  double minimumSizeRatio = 0;
  QString title;
  bool visible = false;
  bool focused = false;
  bool preventClose = false;
  bool destroyed = false;

  QStringList calls;

  QCoro::Task<bool> ensureInitialized() override { co_return co_await step(QStringLiteral("ensureInitialized")); }
  QCoro::Task<bool> waitUntilReadyToShow() override {
    co_return co_await step(QStringLiteral("waitUntilReadyToShow"));
  }

  QCoro::Task<std::optional<bool>> isFullScreen() override {
    co_return co_await query(QStringLiteral("isFullScreen"), fullScreen);
  }
  QCoro::Task<std::optional<bool>> isMaximized() override {
    co_return co_await query(QStringLiteral("isMaximized"), maximized);
  }
  QCoro::Task<std::optional<bool>> isMinimized() override {
    co_return co_await query(QStringLiteral("isMinimized"), minimized);
  }
  QCoro::Task<bool> leaveFullScreen() override {
    if (!co_await step(QStringLiteral("leaveFullScreen"))) co_return false;
    fullScreen = false;
    co_return true;
  }
  QCoro::Task<bool> unmaximize() override {
    if (!co_await step(QStringLiteral("unmaximize"))) co_return false;
    maximized = false;
    co_return true;
  }
  QCoro::Task<bool> restore() override {
    if (!co_await step(QStringLiteral("restore"))) co_return false;
    minimized = false;
    co_return true;
  }

  QCoro::Task<std::optional<QSizeF>> getSize() override {
    if (!co_await step(QStringLiteral("getSize"))) co_return std::nullopt;
    co_return size;
  }
  QCoro::Task<bool> setSize(QSizeF s) override {
    if (!co_await step(QStringLiteral("setSize %1x%2").arg(s.width()).arg(s.height()))) co_return false;
    size = s.expandedTo(minimumSize);
    co_return true;
  }
  QCoro::Task<bool> setPosition(QPointF p) override {
    if (!co_await step(QStringLiteral("setPosition %1,%2").arg(p.x()).arg(p.y()))) co_return false;
    position = p;
    co_return true;
  }
  QCoro::Task<bool> setMinimumSize(QSizeF s, double ratio) override {
    if (!co_await step(QStringLiteral("setMinimumSize %1x%2 @%3").arg(s.width()).arg(s.height()).arg(ratio)))
      co_return false;
    minimumSize = s;
    minimumSizeRatio = ratio;
    size = size.expandedTo(s);
    co_return true;
  }
  QCoro::Task<bool> setTitle(QString t) override {
    if (!co_await step(QStringLiteral("setTitle ") + t)) co_return false;
    title = t;
    co_return true;
  }

  QCoro::Task<bool> show() override {
    if (!co_await step(QStringLiteral("show"))) co_return false;
    visible = true;
    co_return true;
  }
  QCoro::Task<bool> focus() override {
    if (!co_await step(QStringLiteral("focus"))) co_return false;
    focused = true;
    co_return true;
  }

  QCoro::Task<bool> setPreventClose(bool prevent) override {
    if (!co_await step(QStringLiteral("setPreventClose %1").arg(prevent))) co_return false;
    preventClose = prevent;
    co_return true;
  }
  QCoro::Task<bool> destroy() override {
    if (!co_await step(QStringLiteral("destroy"))) co_return false;
    destroyed = true;
    visible = false;
    co_return true;
  }

  void addListener(WindowListener* l) override {
    if (std::find(listeners.begin(), listeners.end(), l) == listeners.end()) listeners.push_back(l);
  }
  void removeListener(WindowListener* l) override {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), l), listeners.end());
  }

  // The platform's close request: every listener hears of it; unless close is prevented,
  // the window goes. Returns whether it went.
  bool requestClose() {
    const auto current = listeners;
    for (auto* l : current) l->onWindowClose();
    if (preventClose || destroyed) return false;
    destroyed = true;
    visible = false;
    return true;
  }

  std::vector<WindowListener*> listeners;

 private:
  QCoro::Task<bool> step(QString call) {
    calls << call;
    if (asynchronous) co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    const QString name = call.section(QLatin1Char(' '), 0, 0);
    co_return !destroyed && !failing.contains(name);
  }
  QCoro::Task<std::optional<bool>> query(QString call, bool value) {
    if (!co_await step(std::move(call))) co_return std::nullopt;
    co_return value;
  }
};

}  // namespace halvex::test
