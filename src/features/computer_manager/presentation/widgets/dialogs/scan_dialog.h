#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/platform/clock.h"
#include "core/services/network_scan_service.h"
#include "features/computer_manager/domain/computer_node.h"
#include "ui/dialogs/dialog_frame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QTabBar;

namespace halvex {

class LinearProgress;
class ScanResultsModel;
class BusySpinner;

class ComputerScanSession;

struct ScanDialogSettings {
  int concurrency = 50;
  std::chrono::milliseconds timeout{800};
  // The processes (ping, ARP cache), interface list, ARP table and ports of the probes.
  NetworkScannerPlatform platform;
  // The range fields at opening.
  QString startIp = QStringLiteral("192.168.0.1");
  QString endIp = QStringLiteral("192.168.0.254");
  std::shared_ptr<Clock> clock = systemClock();  // the time in the ids of added computers
  int finishedNoticeMs = 3000;
  // The scan the dialog binds to; none: a ComputerScanSession over the settings above. Tests
  // give a session they feed themselves.
  std::function<std::unique_ptr<ComputerScanSession>()> scanSession;
};

// "Name (address) [无线]" or "[有线]": an entry of the interface drop-down.
QString interfaceLabel(const NetworkInterfaceInfo& info);
// A computer made from a scan hit: id = the time in microseconds, "_" and the address with
// every "." replaced by "_"; named by its address; online and on.
ComputerNode computerFromScanHit(const NetworkScanHit& hit, qint64 microsSinceEpoch);

// Finds computers on the local network, by a typed range or by a network interface's whole
// subnet, and hands the ones the operator ticks on as computersAdded. Closing it ends a scan
// under way.
class ScanDialog : public DialogFrame {
  Q_OBJECT
 public:
  explicit ScanDialog(QWidget* from, ScanDialogSettings settings = {});
  ~ScanDialog() override;

  static constexpr int rangeTab = 0;
  static constexpr int autoTab = 1;

  // State, for the view and for tests.
  bool scanning() const { return _scanning; }
  int progress() const { return _progress; }
  int total() const { return _total; }
  QString scanLabel() const { return _scanLabel; }
  const QList<NetworkScanHit>& results() const { return _results; }
  const QSet<QString>& selectedIps() const { return _selectedIps; }
  const std::vector<NetworkInterfaceInfo>& interfaces() const { return _interfaces; }
  std::optional<NetworkInterfaceInfo> selectedInterface() const { return _selectedInterface; }
  bool loadingInterfaces() const { return _loadingInterfaces; }

  QTabBar* tabs() const { return _tabController; }
  QLineEdit* startField() const { return _startIpController; }
  QLineEdit* endField() const { return _endIpController; }
  QComboBox* interfaceBox() const { return _interfaceBox; }
  QLabel* interfaceStatus() const { return _interfaceStatus; }
  QLabel* rangeLine() const { return _rangeLine; }
  QLabel* progressText() const { return _progressText; }
  QLabel* foundText() const { return _foundText; }
  QLabel* emptyText() const { return _emptyText; }
  LinearProgress* progressBar() const { return _progressBar; }
  QListView* resultsView() const { return _resultsView; }
  QPushButton* toggleAllButton() const { return _toggleAll; }
  QPushButton* cancelButton() const { return _cancel; }
  QPushButton* scanButton() const { return _scan; }
  QPushButton* addToListButton() const { return _add; }

  void startScan();
  void _toggleSelectAll();
  void _addToComputers();
  void setTicked(const QString& ip, bool ticked);

  void done(int result) override;

 signals:
  // The ticked computers, just before the dialog closes.
  void computersAdded(const QList<ComputerNode>& computers);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void _loadInterfaces();
  void _interfacesListed(std::vector<NetworkInterfaceInfo> list);
  void finishScan(const QString& error);
  void showNoDevices();
  void redraw();
  void applyAccent();
  QWidget* buildRangeTab();
  QWidget* buildAutoTab();
  QWidget* buildProgressAndResults();

  ScanDialogSettings _settings;
  std::unique_ptr<ComputerScanSession> _session;
  bool _closed = false;
  bool _restyling = false;

  std::vector<NetworkInterfaceInfo> _interfaces;
  std::optional<NetworkInterfaceInfo> _selectedInterface;
  bool _loadingInterfaces = true;
  QList<NetworkScanHit> _results;
  QSet<QString> _selectedIps;
  bool _scanning = false;
  int _progress = 0;
  int _total = 0;
  QString _scanLabel = QStringLiteral("范围扫描");

  QTabBar* _tabController;
  QStackedWidget* _pages;
  QLineEdit* _startIpController;
  QLineEdit* _endIpController;
  BusySpinner* _interfaceSpinner;
  QLabel* _interfaceStatus;
  QComboBox* _interfaceBox;
  QLabel* _rangeLine;
  LinearProgress* _progressBar;
  QWidget* _progressRow;
  QLabel* _progressText;
  QLabel* _foundText;
  QStackedWidget* _resultsStack;
  QLabel* _emptyIcon;
  QLabel* _emptyText;
  QListView* _resultsView;
  ScanResultsModel* _resultsModel;
  QPushButton* _toggleAll;
  QPushButton* _cancel;
  QPushButton* _scan;
  QPushButton* _add;
};

}  // namespace halvex
