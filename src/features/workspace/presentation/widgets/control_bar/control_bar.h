#pragma once

#include "core/state/provider_container.h"

#include <QWidget>

namespace halvex {

// The control bar at the right of the projector view: commands to the selected projectors.
class ControlBar : public QWidget {
  Q_OBJECT
 public:
  explicit ControlBar(ProviderContainer& container, QWidget* parent = nullptr);

 private:
  ProviderContainer& _container;
};

}  // namespace halvex
