/*
 * Answers display and pointer queries from public fields that a test fills in. Each query logs its
 * name first and then checks the failure list, so failed queries appear in the log too.
 */
#pragma once

#include "core/platform/screen_information_service.h"

#include <QStringList>

namespace halvex::test {

// Answers from the displays and pointer position the test sets; records the calls in order.
class FakeScreenInformationService : public ScreenInformationService {
 public:
  // Held apart from `displays`: changing one does not update the other, so a test that needs them
  // to agree sets both.
  Display primary;
  QList<Display> displays;
  QPointF cursor;
  QStringList failing;
  QStringList calls;

  QCoro::Task<std::optional<Display>> primaryDisplay() override {
    calls << QStringLiteral("primaryDisplay");
    if (failing.contains(QStringLiteral("primaryDisplay"))) co_return std::nullopt;
    co_return primary;
  }
  QCoro::Task<std::optional<QList<Display>>> allDisplays() override {
    calls << QStringLiteral("allDisplays");
    if (failing.contains(QStringLiteral("allDisplays"))) co_return std::nullopt;
    co_return displays;
  }
  QCoro::Task<std::optional<QPointF>> cursorScreenPoint() override {
    calls << QStringLiteral("cursorScreenPoint");
    if (failing.contains(QStringLiteral("cursorScreenPoint"))) co_return std::nullopt;
    co_return cursor;
  }

  // Builds a display whose name equals its id. An omitted origin or visible size stays empty
  // instead of falling back to the full size.
  static Display display(QString id, QSizeF full, std::optional<QPointF> origin = {},
                         std::optional<QSizeF> visible = {}) {
    Display d;
    d.id = id;
    d.name = id;
    d.size = full;
    d.visiblePosition = origin;
    d.visibleSize = visible;
    return d;
  }
};

}  // namespace halvex::test
