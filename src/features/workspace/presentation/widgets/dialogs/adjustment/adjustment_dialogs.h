#pragma once

#include "core/state/provider_container.h"
#include "features/workspace/domain/projector_node.h"

class QWidget;

namespace halvex {

// The picture adjustment dialogs of one projector, each modal over the window of `from`.
void showColorCorrectionDialog(ProviderContainer& container, QWidget* from, ProjectorNode node);
void showGeometryCorrectionDialog(ProviderContainer& container, QWidget* from, ProjectorNode node);

}  // namespace halvex
