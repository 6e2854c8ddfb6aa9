#pragma once

#include "core/state/provider_container.h"
#include "features/computer_manager/domain/computer_node.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace halvex {

// "扫描局域网": hands the chosen computers to onAdd.
void showScanDialog(ProviderContainer& container, QWidget* from, std::function<void(QList<ComputerNode>)> onAdd);
// "添加电脑": hands name, IP address, hardware address and notes to onSubmit.
void showAddComputerDialog(ProviderContainer& container, QWidget* from, QStringList existingIps,
                           std::function<void(QString, QString, QString, QString)> onSubmit);

}  // namespace halvex
