#pragma once

#include "core/platform/ipv4_interfaces.h"
#include "core/state/provider_container.h"
#include "features/workspace/domain/app_settings.h"
#include "ui/dialogs/dialog_frame.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace halvex {

// The drop-down entries of "网络设备": "任意 (0.0.0.0)" (the empty text), then every address of
// every interface as "name  address".
struct NetworkDeviceEntry {
  QString label;
  QString value;
  bool operator==(const NetworkDeviceEntry&) const = default;
};
QList<NetworkDeviceEntry> buildNetworkDeviceEntries(const QList<NamedIpv4Interface>& interfaces);

// A number the preferences store: a whole number above 0 (and at most `maximum`), else none.
std::optional<int> usableNumber(const QString& text, qint64 maximum);
// Longest interval the poll timer can hold (its milliseconds are an int).
inline constexpr qint64 maxPollingIntervalSeconds = 2147483647LL / 1000;

// "偏好设置": polling interval, theme and the OSC server. Nothing is stored before "保存".
class PreferencesDialog : public DialogFrame {
  Q_OBJECT
 public:
  using InterfaceSource = std::function<QList<NamedIpv4Interface>()>;

  PreferencesDialog(ProviderContainer& container, QWidget* from, InterfaceSource interfaces = systemIpv4Interfaces);

  void save();

  QTabWidget* tabs() const { return _tabs; }

 private:
  void loadNetworkInterfaces();
  void fillDevices();

  ProviderContainer& _container;
  InterfaceSource _interfaceSource;
  std::optional<QList<NamedIpv4Interface>> _interfaces;
  ThemeMode _selectedTheme;
  bool _oscActive;
  QString _selectedNetworkDevice;

  QTabWidget* _tabs;
  QLineEdit* _interval;
  QPushButton* _light;
  QPushButton* _dark;
  QCheckBox* _oscSwitch;
  QComboBox* _device;
  QLineEdit* _receivePort;
  QLineEdit* _sendIp;
  QLineEdit* _sendPort;
};

}  // namespace halvex
