#include "app/window_preparation.h"

#include <QRectF>

namespace halvex {

namespace {

bool holds(const Display& d, QPointF p) {
  const QPointF origin = d.visiblePosition.value_or(QPointF(0, 0));
  // Left and top inclusive, right and bottom exclusive.
  return p.x() >= origin.x() && p.x() < origin.x() + d.size.width() && p.y() >= origin.y() &&
         p.y() < origin.y() + d.size.height();
}

// The steps before showing; false as soon as one fails.
// `centredFor` receives the frame size the window was centred with.
QCoro::Task<bool> readyWindow(WindowManagementService& window, ScreenInformationService& screens,
                              double devicePixelRatio, const WindowPreparationSettings& settings,
                              std::optional<QSizeF>& centredFor) {
  if (!co_await window.waitUntilReadyToShow()) co_return false;

  const auto fullScreen = co_await window.isFullScreen();
  if (!fullScreen) co_return false;
  if (*fullScreen && !co_await window.leaveFullScreen()) co_return false;

  const auto maximized = co_await window.isMaximized();
  if (!maximized) co_return false;
  if (*maximized && !co_await window.unmaximize()) co_return false;

  const auto minimized = co_await window.isMinimized();
  if (!minimized) co_return false;
  if (*minimized && !co_await window.restore()) co_return false;

  if (!co_await window.setSize(settings.size)) co_return false;

  // The position is the frame's, so the frame is what is centred, title bar included.
  const auto size = co_await window.getFrameSize();
  if (!size) co_return false;
  const auto position = co_await calcCentredWindowPosition(screens, *size);
  if (!position) co_return false;
  if (!co_await window.setPosition(*position)) co_return false;
  centredFor = *size;

  if (!co_await window.setMinimumSize(settings.minimumSize, devicePixelRatio)) co_return false;
  // Two statements: g++ 12 mishandles `co_return co_await` on a suspending task.
  const bool titled = co_await window.setTitle(settings.title);
  co_return titled;
}

}  // namespace

QPointF centredWindowPosition(QSizeF windowSize, const Display& primary, const QList<Display>& displays,
                              QPointF cursor) {
  const Display* chosen = &primary;
  for (const Display& d : displays) {
    if (holds(d, cursor)) {
      chosen = &d;
      break;
    }
  }
  const QSizeF visible = chosen->visibleSize.value_or(chosen->size);
  const QPointF origin = chosen->visiblePosition.value_or(QPointF(0, 0));
  return {origin.x() + visible.width() / 2 - windowSize.width() / 2,
          origin.y() + visible.height() / 2 - windowSize.height() / 2};
}

QCoro::Task<std::optional<QPointF>> calcCentredWindowPosition(ScreenInformationService& screens,
                                                              QSizeF windowSize) {
  const auto primary = co_await screens.primaryDisplay();
  if (!primary) co_return std::nullopt;
  const auto displays = co_await screens.allDisplays();
  if (!displays) co_return std::nullopt;
  const auto cursor = co_await screens.cursorScreenPoint();
  if (!cursor) co_return std::nullopt;
  co_return centredWindowPosition(windowSize, *primary, *displays, *cursor);
}

QCoro::Task<bool> prepareWindow(std::shared_ptr<WindowManagementService> window,
                                std::shared_ptr<ScreenInformationService> screens, double devicePixelRatio,
                                WindowPreparationSettings settings) {
  std::optional<QSizeF> centredFor;
  const bool ready = co_await readyWindow(*window, *screens, devicePixelRatio, settings, centredFor);
  if (!ready) qWarning("Halvex: preparing the window failed; showing it as it is");

  const auto minimized = co_await window->isMinimized();
  if (minimized.value_or(false)) co_await window->restore();
  if (!co_await window->show()) co_return false;
  co_await window->focus();

  // A window manager frames the window only when it first shows it: once the frame is known
  // and differs from the size centred with, centre the frame again.
  if (ready && centredFor) {
    const auto frame = co_await window->getFrameSize();
    if (frame && *frame != *centredFor) {
      const auto position = co_await calcCentredWindowPosition(*screens, *frame);
      if (position) co_await window->setPosition(*position);
    }
  }
  co_return true;
}

}  // namespace halvex
