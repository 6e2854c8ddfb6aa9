#pragma once

#include "core/state/provider_container.h"

#include <QAbstractScrollArea>

namespace halvex {

// The projector canvas: the cards on the zoomable grid.
class ProjectorWorkspace : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit ProjectorWorkspace(ProviderContainer& container, QWidget* parent = nullptr);

 private:
  ProviderContainer& _container;
};

}  // namespace halvex
