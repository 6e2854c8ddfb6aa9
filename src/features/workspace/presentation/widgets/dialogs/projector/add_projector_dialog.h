#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "core/services/panasonic_protocol_service.h"
#include "core/services/projector_scan_session.h"
#include "features/workspace/domain/projector_entry.h"
#include "ui/dialogs/dialog_frame.h"
#include "features/workspace/presentation/widgets/dialogs/projector/projector_form_rules.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedLayout;
class QTabBar;
class QTimer;
class QVBoxLayout;

namespace halvex {

class FormField;

struct AddProjectorDialogSettings {
  // Time-outs of the discovery exchanges.
  ProtocolTimeouts timeouts;
  // The interfaces the discovery tab offers; none: the machine's (without loopback and
  // link-local). Tests give 127.0.x addresses here.
  std::function<QCoro::Task<std::vector<DiscoveryInterface>>()> listInterfaces;
};

// The machine's interfaces as the discovery tab offers them; empty when listing fails.
QCoro::Task<std::vector<DiscoveryInterface>> machineDiscoveryInterfaces();

// "手动添加": one address or a range inside one /24.
class ManualAddTab : public QWidget {
  Q_OBJECT
 public:
  ManualAddTab(QStringList existingIps, std::function<void(QList<ProjectorEntry>)> onAdd,
               std::function<void()> onCancel, QWidget* parent = nullptr);

  bool rangeMode() const { return _rangeMode; }
  void setRangeMode(bool range);
  FormField* ipField() const { return _ip; }
  FormField* startIpField() const { return _startIp; }
  FormField* endIpField() const { return _endIp; }
  FormField* portField() const { return _port; }
  FormField* loginField() const { return _login; }
  FormField* passwordField() const { return _password; }
  QPushButton* addButton() const { return _add; }
  QPushButton* cancelButton() const { return _cancel; }
  QPushButton* singleSegment() const { return _single; }
  QPushButton* rangeSegment() const { return _range; }

 private:
  void _submit();

  QStringList _existingIps;
  std::function<void(QList<ProjectorEntry>)> _onAdd;
  bool _rangeMode = false;
  QPushButton* _single;
  QPushButton* _range;
  QWidget* _singleRow;
  QWidget* _rangeRow;
  FormField* _ip;
  FormField* _startIp;
  FormField* _endIp;
  FormField* _port;
  FormField* _login;
  FormField* _password;
  QPushButton* _cancel;
  QPushButton* _add;
};

// "自动发现": scans the /24 of one interface for projectors.
class AutoDiscoveryTab : public QWidget {
  Q_OBJECT
 public:
  AutoDiscoveryTab(QStringList existingIps, std::function<void(QList<ProjectorEntry>)> onAdd,
                   std::function<void()> onCancel, const AddProjectorDialogSettings& settings,
                   QWidget* parent = nullptr);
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
  std::function<void(QList<ProjectorEntry>)> _onAdd;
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

// "添加投影机": the two tabs; hands the entries to onAdd (at most once) and closes.
class AddProjectorDialog : public DialogFrame {
  Q_OBJECT
 public:
  static constexpr int manualTab = 0;
  static constexpr int discoveryTab = 1;

  AddProjectorDialog(QWidget* from, QStringList existingIps, std::function<void(QList<ProjectorEntry>)> onAdd,
                     AddProjectorDialogSettings settings = {});

  QTabBar* tabBar() const { return _tabBar; }
  int currentTab() const;
  void setCurrentTab(int index);
  // The tab shown now (rebuilt on every switch).
  ManualAddTab* manualTabWidget() const;
  AutoDiscoveryTab* discoveryTabWidget() const;

  void done(int result) override;

 private:
  void _buildTab(int index);
  void _discardTab();
  void _handOver(QList<ProjectorEntry> entries);

  QStringList _existingIps;
  std::function<void(QList<ProjectorEntry>)> _onAdd;
  AddProjectorDialogSettings _settings;
  bool _handedOver = false;
  QTabBar* _tabBar;
  QVBoxLayout* _tabHost;
  QPointer<QWidget> _tab;
};

}  // namespace halvex
