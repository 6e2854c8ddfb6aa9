#include "features/workspace/presentation/widgets/canvas/projector_workspace.h"

namespace halvex {

ProjectorWorkspace::ProjectorWorkspace(ProviderContainer& container, QWidget* parent) : QAbstractScrollArea(parent), _container(container) {
  setObjectName(QStringLiteral("ProjectorWorkspace"));
}

}  // namespace halvex
