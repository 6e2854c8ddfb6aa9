#pragma once

#include <QString>

#include "core/state/provider_container.h"
#include "features/computer_manager/domain/computer_node.h"

class QWidget;

namespace halvex {

// What the main toolbar's "扫描局域网" and "添加电脑" open. The window connects the toolbar's
// clicks to these, so that neither feature's widgets include the other's.

// The scan dialog; the computers it finds are added to the list.
void openScanLanDialog(ProviderContainer& container, QWidget* from);
// The add dialog, knowing the addresses in the list; the computer it describes is added.
void openAddComputerDialog(ProviderContainer& container, QWidget* from);

// The record "添加电脑" adds: an id of the microseconds since 1970, not selected, power
// unknown, offline, latency 0.
ComputerNode newComputer(const QString& name, const QString& ip, const QString& mac, const QString& notes,
                         qint64 microsSinceEpoch);

}  // namespace halvex
