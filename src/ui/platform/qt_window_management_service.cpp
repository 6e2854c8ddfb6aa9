#include "ui/platform/qt_window_management_service.h"

#include <QCloseEvent>
#include <QCoro/QCoroTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace halvex {

class QtWindowManagementService::CloseFilter : public QObject {
 public:
  explicit CloseFilter(QtWindowManagementService& service) : _service(service) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Close || watched != _service._window) return false;
    if (_service.onCloseRequest()) return false;
    event->ignore();
    return true;
  }

 private:
  QtWindowManagementService& _service;
};

QtWindowManagementService::QtWindowManagementService(QWidget* window)
    : _window(window), _filter(std::make_unique<CloseFilter>(*this)) {
  if (_window) _window->installEventFilter(_filter.get());
}

QtWindowManagementService::~QtWindowManagementService() {
  if (_window) _window->removeEventFilter(_filter.get());
}

// Returns whether the close may go ahead.
bool QtWindowManagementService::onCloseRequest() {
  const auto current = _listeners;
  for (auto* l : current)
    if (std::find(_listeners.begin(), _listeners.end(), l) != _listeners.end()) l->onWindowClose();
  return !_preventClose;
}

bool QtWindowManagementService::clearState(Qt::WindowState state) {
  if (!_window) return false;
  _window->setWindowState(_window->windowState() & ~state);
  return true;
}

QCoro::Task<bool> QtWindowManagementService::ensureInitialized() { co_return !_window.isNull(); }

QCoro::Task<bool> QtWindowManagementService::waitUntilReadyToShow() {
  QPointer<QWidget> window = _window;
  if (!window) co_return false;
  // One turn of the event loop, so that the content is built before the window first shows.
  // Only locals are used after the wait: the service may be gone by then.
  co_await QCoro::sleepFor(std::chrono::milliseconds(0));
  co_return !window.isNull();
}

QCoro::Task<std::optional<bool>> QtWindowManagementService::isFullScreen() {
  if (!_window) co_return std::nullopt;
  co_return _window->isFullScreen();
}

QCoro::Task<std::optional<bool>> QtWindowManagementService::isMaximized() {
  if (!_window) co_return std::nullopt;
  co_return _window->isMaximized();
}

QCoro::Task<std::optional<bool>> QtWindowManagementService::isMinimized() {
  if (!_window) co_return std::nullopt;
  co_return _window->isMinimized();
}

QCoro::Task<bool> QtWindowManagementService::leaveFullScreen() { co_return clearState(Qt::WindowFullScreen); }
QCoro::Task<bool> QtWindowManagementService::unmaximize() { co_return clearState(Qt::WindowMaximized); }
QCoro::Task<bool> QtWindowManagementService::restore() { co_return clearState(Qt::WindowMinimized); }

QCoro::Task<std::optional<QSizeF>> QtWindowManagementService::getSize() {
  if (!_window) co_return std::nullopt;
  co_return QSizeF(_window->size());
}

// The window manager tells the frame only once it has framed the window: before the first
// show this is the client size.
QCoro::Task<std::optional<QSizeF>> QtWindowManagementService::getFrameSize() {
  if (!_window) co_return std::nullopt;
  co_return QSizeF(_window->frameGeometry().size());
}

QCoro::Task<bool> QtWindowManagementService::setSize(QSizeF size) {
  if (!_window || !size.isValid()) co_return false;
  _window->resize(qRound(size.width()), qRound(size.height()));
  co_return true;
}

QCoro::Task<bool> QtWindowManagementService::setPosition(QPointF topLeft) {
  if (!_window) co_return false;
  _window->move(qRound(topLeft.x()), qRound(topLeft.y()));
  co_return true;
}

// Qt works in logical units already, so the ratio is not needed here.
QCoro::Task<bool> QtWindowManagementService::setMinimumSize(QSizeF size, double) {
  if (!_window || !size.isValid()) co_return false;
  _window->setMinimumSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
  co_return true;
}

QCoro::Task<bool> QtWindowManagementService::setTitle(QString title) {
  if (!_window) co_return false;
  _window->setWindowTitle(title);
  co_return true;
}

QCoro::Task<bool> QtWindowManagementService::show() {
  QPointer<QWidget> window = _window;
  if (!window) co_return false;
  window->show();
  window->raise();
  window->activateWindow();
  // Until the window is exposed its frame is not known; wait a little for it (locals only
  // after a wait: the service may be gone by then). It was shown, also if it is closed and
  // destroyed meanwhile.
  for (int waited = 0; window && window->windowHandle() && !window->windowHandle()->isExposed() && waited < 500;
       waited += 10)
    co_await QCoro::sleepFor(std::chrono::milliseconds(10));
  co_return true;
}

QCoro::Task<bool> QtWindowManagementService::focus() {
  if (!_window) co_return false;
  _window->activateWindow();
  if (!_window->focusWidget()) _window->setFocus(Qt::ActiveWindowFocusReason);
  co_return true;
}

QCoro::Task<bool> QtWindowManagementService::setPreventClose(bool prevent) {
  if (!_window) co_return false;
  _preventClose = prevent;
  co_return true;
}

QCoro::Task<bool> QtWindowManagementService::destroy() {
  if (!_window || _destroying) co_return false;
  _destroying = true;
  _window->hide();
  // Later, not now: the caller is usually code inside the window's own content.
  _window->deleteLater();
  co_return true;
}

void QtWindowManagementService::addListener(WindowListener* listener) {
  if (listener && std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end())
    _listeners.push_back(listener);
}

void QtWindowManagementService::removeListener(WindowListener* listener) {
  _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
}

}  // namespace halvex
