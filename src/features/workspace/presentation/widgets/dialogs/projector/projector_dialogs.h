#pragma once

#include <QList>
#include <QStringList>
#include <functional>

#include "core/state/provider_container.h"
#include "features/workspace/domain/projector_entry.h"
#include "features/workspace/domain/projector_node.h"

class QWidget;

namespace halvex {

class AddProjectorDialog;
struct AddProjectorDialogSettings;  // add_projector_settings.h
struct BrightnessDialogSettings;    // brightness_control_dialog.h

// The projector dialogs, each modal over the window of `from`.
// "添加投影机": its projectorsAdded hands on the entries to add (as
// WorkspaceNotifier::addProjectors takes them).
AddProjectorDialog* showAddProjectorDialog(ProviderContainer& container, QWidget* from, QStringList existingIps);
AddProjectorDialog* showAddProjectorDialog(ProviderContainer& container, QWidget* from, QStringList existingIps,
                                           AddProjectorDialogSettings settings);
// "编辑投影机": saves through WorkspaceNotifier::updateNode.
void showEditProjectorDialog(ProviderContainer& container, QWidget* from, ProjectorNode node);
// "亮度控制 - <ip>": talks to the projector directly with its own credentials.
void showBrightnessDialog(ProviderContainer& container, QWidget* from, ProjectorNode node);
void showBrightnessDialog(ProviderContainer& container, QWidget* from, ProjectorNode node,
                          BrightnessDialogSettings settings);

}  // namespace halvex
