#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace halvex {

// One display, in logical units of the desktop.
struct Display {
  QString id;
  QString name;
  QSizeF size;                            // the full size
  std::optional<QPointF> visiblePosition;  // origin of the area without task bars, where known
  std::optional<QSizeF> visibleSize;       // size of that area, where known
  double scaleFactor = 1.0;

  bool operator==(const Display&) const = default;
};

// The displays and the pointer. A failed call gives none.
class ScreenInformationService {
 public:
  virtual ~ScreenInformationService() = default;

  virtual QCoro::Task<std::optional<Display>> primaryDisplay() = 0;
  virtual QCoro::Task<std::optional<QList<Display>>> allDisplays() = 0;
  virtual QCoro::Task<std::optional<QPointF>> cursorScreenPoint() = 0;
};

}  // namespace halvex
