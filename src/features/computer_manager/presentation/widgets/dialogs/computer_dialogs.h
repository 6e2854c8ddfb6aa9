#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/state/provider_container.h"
#include "features/computer_manager/domain/computer_node.h"
#include "features/computer_manager/presentation/widgets/dialogs/scan_dialog.h"

class QWidget;

namespace halvex {

class AddComputerDialog;

// "扫描局域网": hands the chosen computers to onAdd.
void showScanDialog(ProviderContainer& container, QWidget* from, std::function<void(QList<ComputerNode>)> onAdd);
// The same with the scanner's settings and the default range given (tests scan loopback only).
ScanDialog* showScanDialog(ProviderContainer& container, QWidget* from, std::function<void(QList<ComputerNode>)> onAdd,
                           ScanDialogSettings settings);
// "添加电脑": hands name, IP address, hardware address and notes to onSubmit.
void showAddComputerDialog(ProviderContainer& container, QWidget* from, QStringList existingIps,
                           std::function<void(QString, QString, QString, QString)> onSubmit);
// The same dialog in edit mode, filled with the record's values and without the duplicate check.
AddComputerDialog* showEditComputerDialog(ProviderContainer& container, QWidget* from, const ComputerNode& record,
                                          std::function<void(QString, QString, QString, QString)> onSubmit);

}  // namespace halvex
