#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "features/workspace/domain/projector_entry.h"
#include "features/workspace/presentation/widgets/dialogs/projector/add_projector_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace halvex {

class FormField;

// "自动发现": scans the /24 of one interface for projectors.
class AutoDiscoveryTab : public QWidget {
  Q_OBJECT
 public:
  AutoDiscoveryTab(QStringList existingIps, const AddProjectorDialogSettings& settings, QWidget* parent = nullptr);
  ~AutoDiscoveryTab() override;

  // Ends a running scan at once; nothing arrives afterwards.
  void discard();

  const std::vector<DiscoveryInterface>& interfaces() const { return _interfaces; }
  QString chosenAddress() const { return _chosenAddress; }
  bool interfacesLoaded() const { return _interfacesLoaded; }
  bool isScanning() const { return _scanning; }
  const QList<FoundProjector>& results() const { return _results; }
  const QSet<QString>& selected() const { return _selected; }

  QComboBox* interfaceBox() const { return _interfaceBox; }
  FormField* portField() const { return _port; }
  FormField* loginField() const { return _login; }
  FormField* passwordField() const { return _password; }
  QPushButton* scanButton() const { return _scanButton; }
  QPushButton* addButton() const { return _add; }
  QPushButton* cancelButton() const { return _cancel; }
  // The result row's check box of an address (none when not shown).
  QCheckBox* resultCheckBox(const QString& ip) const;
  QWidget* resultsBox() const { return _resultsBox; }

 signals:
  // The chosen results of a press of 添加选中, as entries.
  void submitted(const QList<ProjectorEntry>& entries);
  void cancelled();

 private:
  void _loadInterfaces();
  static QCoro::Task<> _readInterfaces(QPointer<AutoDiscoveryTab> tab,
                                       std::function<QCoro::Task<std::vector<DiscoveryInterface>>()> list);
  void _interfacesArrived(std::vector<DiscoveryInterface> list);
  void _choose(const QString& address);
  void _toggleScan();
  void _startScan();
  void _stopScan();
  void _scanEnded();
  void _hit(const FoundProjector& hit);
  void _addSelected();
  void _renderInterfaceRow();
  void _renderResults();
  void _renderButtons();

  QStringList _existingIps;
  std::function<QCoro::Task<std::vector<DiscoveryInterface>>()> _listInterfaces;

  std::vector<DiscoveryInterface> _interfaces;
  bool _interfacesLoaded = false;
  int _chosenInterface = -1;
  QString _chosenAddress;
  bool _scanning = false;
  QList<FoundProjector> _results;
  QSet<QString> _selected;

  QWidget* _noInterfaces;
  QWidget* _interfaceRow;
  QComboBox* _interfaceBox;
  FormField* _port;
  FormField* _login;
  FormField* _password;
  QPushButton* _scanButton;
  QTimer* _spinnerTimer;
  int _spinnerAngle = 0;
  QWidget* _resultsBox;
  QLabel* _emptyText;
  QWidget* _resultRows;
  QWidget* _resultsScroll;
  QVBoxLayout* _resultRowsLayout;
  QPushButton* _cancel;
  QPushButton* _add;
  // Declared last: destroyed first, so no hit reaches a half-destroyed tab.
  std::unique_ptr<ProjectorScanSession> _session;
};

}  // namespace halvex
