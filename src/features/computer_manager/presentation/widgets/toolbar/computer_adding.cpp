#include "features/computer_manager/presentation/widgets/toolbar/computer_adding.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include "features/computer_manager/presentation/providers/computer_list_provider.h"
#include "features/computer_manager/presentation/widgets/dialogs/computer_dialogs.h"

namespace halvex {

void openScanLanDialog(ProviderContainer& container, QWidget* from) {
  // Nothing is added once the widget it was opened from has gone.
  QObject::connect(showScanDialog(container, from), &ScanDialog::computersAdded, from,
                   [&container](const QList<ComputerNode>& nodes) { container.read(computerListProvider).addComputers(nodes); });
}

void openAddComputerDialog(ProviderContainer& container, QWidget* from) {
  QStringList ips;
  for (const ComputerNode& n : container.read(computerListProvider).state()) ips << n.ipAddress;
  QObject::connect(showAddComputerDialog(container, from, ips), &AddComputerDialog::submitted, from,
                   [&container](const QString& name, const QString& ip, const QString& mac, const QString& notes) {
                     const qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000;
                     container.read(computerListProvider).addComputer(newComputer(name, ip, mac, notes, micros));
                   });
}

ComputerNode newComputer(const QString& name, const QString& ip, const QString& mac, const QString& notes,
                         qint64 micros) {
  ComputerNode n;
  n.id = QString::number(micros);
  n.name = name;
  n.ipAddress = ip;
  n.macAddress = mac;
  n.notes = notes;
  n.isSelected = false;
  n.powerStatus = ComputerPowerStatus::unknown;
  n.connectionStatus = ComputerConnectionStatus::offline;
  n.latencyMs = 0;
  return n;
}

}  // namespace halvex
