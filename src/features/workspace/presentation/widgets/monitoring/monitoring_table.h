#pragma once

#include "core/state/provider_container.h"

#include <QWidget>

namespace halvex {

// The monitoring table: one row of telemetry per projector.
class MonitoringTable : public QWidget {
  Q_OBJECT
 public:
  explicit MonitoringTable(ProviderContainer& container, QWidget* parent = nullptr);

 private:
  ProviderContainer& _container;
};

}  // namespace halvex
