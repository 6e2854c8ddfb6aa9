#pragma once

#include "core/platform/screen_information_service.h"

class QScreen;

namespace halvex {

// The screen-information service over QScreen and QCursor (logical desktop coordinates).
class QtScreenInformationService : public ScreenInformationService {
 public:
  QCoro::Task<std::optional<Display>> primaryDisplay() override;
  QCoro::Task<std::optional<QList<Display>>> allDisplays() override;
  QCoro::Task<std::optional<QPointF>> cursorScreenPoint() override;

  static Display displayOf(const QScreen& screen);
};

}  // namespace halvex
