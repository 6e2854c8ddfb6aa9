#include "features/workspace/presentation/widgets/monitoring/monitoring_table.h"

namespace halvex {

MonitoringTable::MonitoringTable(ProviderContainer& container, QWidget* parent) : QWidget(parent), _container(container) {
  setObjectName(QStringLiteral("MonitoringTable"));
}

}  // namespace halvex
