#pragma once

#include "core/state/provider_container.h"
#include "features/workspace/domain/projector_node.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_settings.h"

class QWidget;

namespace halvex {

class ColorCorrectionDialog;
class GeometryCorrectionDialog;

// The picture adjustment dialogs of one projector, each modal over the window of `from`.
void showColorCorrectionDialog(ProviderContainer& container, QWidget* from, ProjectorNode node);
void showGeometryCorrectionDialog(ProviderContainer& container, QWidget* from, ProjectorNode node);

// The same with the time-outs and timers given (tests); the open dialog, which deletes
// itself when it closes.
ColorCorrectionDialog* showColorCorrectionDialog(ProviderContainer& container, QWidget* from, ProjectorNode node,
                                                 AdjustmentDialogSettings settings);
GeometryCorrectionDialog* showGeometryCorrectionDialog(ProviderContainer& container, QWidget* from, ProjectorNode node,
                                                       AdjustmentDialogSettings settings);

}  // namespace halvex
