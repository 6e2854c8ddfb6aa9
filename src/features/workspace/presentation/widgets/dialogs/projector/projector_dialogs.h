#pragma once

#include "core/state/provider_container.h"
#include "features/workspace/domain/projector_node.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QWidget;

namespace halvex {

// The projector dialogs, each modal over the window of `from`.
// "添加投影机": hands the entries to add (the keys of WorkspaceNotifier::addProjectors) to onAdd.
void showAddProjectorDialog(ProviderContainer& container, QWidget* from, QStringList existingIps,
                            std::function<void(QList<QVariantMap>)> onAdd);
void showEditProjectorDialog(ProviderContainer& container, QWidget* from, ProjectorNode node);
void showBrightnessDialog(ProviderContainer& container, QWidget* from, ProjectorNode node);

}  // namespace halvex
