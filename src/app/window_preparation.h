#pragma once

#include "core/platform/screen_information_service.h"
#include "core/platform/window_management_service.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace halvex {

// The top-left point that centres a window of this size on the display under the pointer:
// the first display whose rectangle (visible-area origin, full size; left and top edges
// inclusive) holds the pointer, else the primary one; then its visible area (full size and
// origin (0, 0) where the service gives none). Real numbers, not rounded.
QPointF centredWindowPosition(QSizeF windowSize, const Display& primary, const QList<Display>& displays,
                              QPointF cursor);

// Asks the screen-information service and applies centredWindowPosition; none when a call fails.
QCoro::Task<std::optional<QPointF>> calcCentredWindowPosition(ScreenInformationService& screens, QSizeF windowSize);

struct WindowPreparationSettings {
  QSizeF size{1280, 720};
  QSizeF minimumSize{800, 600};
  QString title = QStringLiteral("Halvex");
};

// Readies the hidden window and shows it last: leaves full-screen, maximised and minimised
// state, sizes, centres, sets the minimum size and the title, then shows and focuses it. Each
// step waits for the one before. A failing step ends the preparation early, but the window is
// still shown, so that a running instance is never left invisible. Gives whether the window
// could be shown. The services are shared so they outlive a preparation still under way.
QCoro::Task<bool> prepareWindow(std::shared_ptr<WindowManagementService> window,
                                std::shared_ptr<ScreenInformationService> screens, double devicePixelRatio,
                                WindowPreparationSettings settings = {});

}  // namespace halvex
