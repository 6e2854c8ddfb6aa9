#include "features/workspace/presentation/widgets/control_bar/control_bar.h"

namespace halvex {

ControlBar::ControlBar(ProviderContainer& container, QWidget* parent) : QWidget(parent), _container(container) {
  setObjectName(QStringLiteral("ControlBar"));
}

}  // namespace halvex
