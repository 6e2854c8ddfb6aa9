#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/state/provider_container.h"
#include "features/computer_manager/domain/computer_node.h"
#include "features/computer_manager/presentation/widgets/dialogs/add_computer_dialog.h"
#include "features/computer_manager/presentation/widgets/dialogs/scan_dialog.h"

class QWidget;

namespace halvex {

// "扫描局域网": its computersAdded hands on the chosen computers.
ScanDialog* showScanDialog(ProviderContainer& container, QWidget* from);
// The same with the scanner's settings and the default range given (tests scan loopback only).
ScanDialog* showScanDialog(ProviderContainer& container, QWidget* from, ScanDialogSettings settings);
// "添加电脑": its submitted hands on name, IP address, hardware address and notes.
AddComputerDialog* showAddComputerDialog(ProviderContainer& container, QWidget* from, QStringList existingIps);
// The same dialog in edit mode, filled with the record's values and without the duplicate check.
AddComputerDialog* showEditComputerDialog(ProviderContainer& container, QWidget* from, const ComputerNode& record);

}  // namespace halvex
