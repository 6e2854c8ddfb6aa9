/*
 * Lets the user edit the polling interval, theme and OSC settings, and applies them in one go on
 * saving. The constructor copies the stored settings and the server's running state into members
 * and controls. Theme, switch and device choices are then tracked in members as the user clicks,
 * while the text fields are first read in save, which writes to the settings provider, restarts
 * polling and starts or stops the server. The device list is filled twice: at once with the fixed
 * first entry, then again when the network interfaces have been read.
 */
#include "features/workspace/presentation/widgets/dialogs/preferences/preferences_dialog.h"

#include "ui/controls/divider_line.h"
#include "ui/theme/app_theme.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/osc_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "ui/controls/digits_validator.h"
#include "ui/icons.h"
#include "ui/controls/switch_toggle.h"
#include "ui/theme/sheet_look.h"
#include "ui/theme/tab_style.h"
#include "features/workspace/presentation/widgets/dialogs/preferences/preferences_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace halvex {

// The first entry is always there, even with no interfaces, and its empty value stands for any
// device. An interface with two addresses adds two entries, so it makes three in all; one without
// addresses adds none.
QList<NetworkDeviceEntry> buildNetworkDeviceEntries(const QList<NamedIpv4Interface>& interfaces) {
  QList<NetworkDeviceEntry> out{{QStringLiteral("任意 (0.0.0.0)"), QString()}};
  for (const NamedIpv4Interface& itf : interfaces)
    for (const QString& a : itf.addresses) out.append({itf.name + QStringLiteral("  ") + a, a});
  return out;
}

// With a maximum of 65535, " 8000 " gives 8000, while "", "0", "-3" and "70000" give nothing. Text
// too long for 64 bits fails in toLongLong and also gives nothing. `maximum` must itself fit an
// int, or the final cast could lose digits; both limits used in save do.
std::optional<int> usableNumber(const QString& text, qint64 maximum) {
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  if (!ok || n <= 0 || n > maximum) return std::nullopt;
  return int(n);
}

namespace {


QLabel* fieldCaption(const QString& text, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setTextFormat(Qt::PlainText);
  l->setText(text);
  QFont f = l->font();
  f.setWeight(QFont::Medium);
  l->setFont(f);
  return l;
}

// The validator is a child of the field and goes with it. It watches the typing only: whether the
// number is in range is decided by usableNumber on saving.
QLineEdit* digitsField(const QString& text, QWidget* parent) {
  auto* e = new QLineEdit(text, parent);
  e->setValidator(new DigitsValidator(e));
  return e;
}

// The button is checkable but belongs to no exclusive group; the constructor's click handlers keep
// exactly one of the two theme segments checked.
QPushButton* segment(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setCheckable(true);
  b->setFocusPolicy(Qt::NoFocus);
  b->setCursor(Qt::PointingHandCursor);
  setSheetLook(b, SheetLook::outlinedSegment);
  return b;
}

}  // namespace

PreferencesDialog::PreferencesDialog(ProviderContainer& container, QWidget* from, InterfaceSource interfaces)
    : DialogFrame(from, QStringLiteral("偏好设置")), _container(container), _interfaceSource(std::move(interfaces)) {
  setObjectName(QStringLiteral("PreferencesDialog"));
  setFixedSize(480, 480);
  // A copy, so the dialog starts from one fixed state of the settings.
  const AppSettings settings = _container.read(appSettingsProvider).state();
  _selectedTheme = settings.themeMode;
  // The switch shows whether the server runs now: after a restart the stored flag says on while
  // nothing listens, and comparing with the flag would never start it again.
  auto* osc = _container.peek(oscProvider);
  // peek can return null when there is no OSC provider yet, which counts as not running.
  _oscActive = osc && osc->state();
  _selectedNetworkDevice = settings.oscNetworkDevice;

  _tabs = new QTabWidget(this);
  styleTabs(_tabs);
  // 常规
  auto* general = new QWidget(_tabs);
  auto* g = new QVBoxLayout(general);
  g->setContentsMargins(4, 16, 4, 4);
  g->setSpacing(8);
  g->addWidget(fieldCaption(QStringLiteral("更新间隔"), general));
  auto* intervalRow = new QHBoxLayout;
  _interval = digitsField(QString::number(settings.pollingIntervalSeconds), general);
  _interval->setObjectName(QStringLiteral("IntervalField"));
  _interval->setFixedWidth(120);
  intervalRow->addWidget(_interval);
  intervalRow->addWidget(new QLabel(QStringLiteral("s"), general));
  intervalRow->addStretch(1);
  g->addLayout(intervalRow);
  g->addSpacing(12);
  g->addWidget(fieldCaption(QStringLiteral("主题"), general));
  auto* themeRow = new QHBoxLayout;
  themeRow->setSpacing(0);
  _light = segment(QStringLiteral("浅色"), general);
  _light->setObjectName(QStringLiteral("ThemeLight"));
  _dark = segment(QStringLiteral("深色"), general);
  _dark->setObjectName(QStringLiteral("ThemeDark"));
  // The icons in the text colour of the theme shown, also while it changes under the open dialog.
  const auto tintThemeIcons = [this] {
    _light->setIcon(tintedIcon(QStringLiteral("sun"), AppTheme::current().onSurface, 16));
    _dark->setIcon(tintedIcon(QStringLiteral("moon"), AppTheme::current().onSurface, 16));
  };
  tintThemeIcons();
  // Passing `this` as context ends the connection with the dialog, so a later theme change cannot
  // reach its deleted buttons.
  connect(&AppTheme::instance(), &AppTheme::changed, this, tintThemeIcons);
  _light->setChecked(_selectedTheme == ThemeMode::light);
  _dark->setChecked(_selectedTheme == ThemeMode::dark);
  // Clicking a checkable button that is already checked unchecks it, so the handler sets it again
  // as well as clearing the other one. A second click on the chosen theme therefore changes
  // nothing.
  connect(_light, &QPushButton::clicked, this, [this] {
    _selectedTheme = ThemeMode::light;
    _light->setChecked(true);
    _dark->setChecked(false);
  });
  connect(_dark, &QPushButton::clicked, this, [this] {
    _selectedTheme = ThemeMode::dark;
    _dark->setChecked(true);
    _light->setChecked(false);
  });
  themeRow->addWidget(_light);
  themeRow->addWidget(_dark);
  themeRow->addStretch(1);
  g->addLayout(themeRow);
  g->addStretch(1);
  _tabs->addTab(general, QStringLiteral("常规"));

  // OSC
  auto* oscTab = new QWidget(_tabs);
  auto* o = new QVBoxLayout(oscTab);
  o->setContentsMargins(4, 16, 4, 4);
  o->setSpacing(8);
  auto* switchRow = new QHBoxLayout;
  switchRow->addWidget(fieldCaption(QStringLiteral("OSC 启用"), oscTab));
  switchRow->addStretch(1);
  _oscSwitch = new SwitchToggle(oscTab);
  _oscSwitch->setObjectName(QStringLiteral("OscSwitch"));
  _oscSwitch->setChecked(_oscActive);
  // Just records the wish; the server itself is not touched until save.
  connect(_oscSwitch, &QCheckBox::toggled, this, [this](bool on) { _oscActive = on; });
  switchRow->addWidget(_oscSwitch);
  o->addLayout(switchRow);
  o->addSpacing(8);
  o->addWidget(fieldCaption(QStringLiteral("网络设备"), oscTab));
  _device = new QComboBox(oscTab);
  _device->setObjectName(QStringLiteral("DeviceMenu"));
  // `activated` fires for the user's choice but not for changes made in code. That matters because
  // fillDevices clears and refills the box: with currentIndexChanged the refill would overwrite
  // the remembered device.
  connect(_device, &QComboBox::activated, this, [this](int i) { _selectedNetworkDevice = _device->itemData(i).toString(); });
  o->addWidget(_device);
  o->addSpacing(8);
  auto* ports = new QGridLayout;
  ports->setHorizontalSpacing(10);
  ports->addWidget(fieldCaption(QStringLiteral("接收端口"), oscTab), 0, 0);
  ports->addWidget(fieldCaption(QStringLiteral("发送 IP"), oscTab), 0, 1);
  ports->addWidget(fieldCaption(QStringLiteral("发送端口"), oscTab), 0, 2);
  _receivePort = digitsField(QString::number(settings.oscReceivePort), oscTab);
  _receivePort->setObjectName(QStringLiteral("ReceivePort"));
  _sendIp = new QLineEdit(settings.oscSendIp, oscTab);
  _sendIp->setObjectName(QStringLiteral("SendIp"));
  _sendPort = digitsField(QString::number(settings.oscSendPort), oscTab);
  _sendPort->setObjectName(QStringLiteral("SendPort"));
  ports->addWidget(_receivePort, 1, 0);
  ports->addWidget(_sendIp, 1, 1);
  ports->addWidget(_sendPort, 1, 2);
  for (int col = 0; col < 3; ++col) ports->setColumnStretch(col, 1);
  o->addLayout(ports);
  o->addStretch(1);
  _tabs->addTab(oscTab, QStringLiteral("OSC"));
  bodyLayout()->addWidget(_tabs, 1);

  bodyLayout()->addWidget(new DividerLine(this));

  auto* cancel = addButton(QStringLiteral("取消"), ButtonStyle::text);
  cancel->setObjectName(QStringLiteral("Cancel"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* saveButton = addButton(QStringLiteral("保存"), ButtonStyle::filled);
  saveButton->setObjectName(QStringLiteral("Save"));
  connect(saveButton, &QPushButton::clicked, this, &PreferencesDialog::save);

  // This first fill has no interfaces yet and shows the fixed entry alone. It needs
  // _selectedNetworkDevice, set at the top of the constructor, to pick the current item.
  fillDevices();
  loadNetworkInterfaces();
}

// Puts the interface query off to the next pass of the event loop, so constructing the dialog
// doesn't wait for it. The dialog has to be visible by then, or the list keeps its single entry;
// showPreferencesDialog opens it right after construction.
void PreferencesDialog::loadNetworkInterfaces() {
  QPointer<PreferencesDialog> self = this;
  QTimer::singleShot(0, this, [self] {
    if (!self || !self->isVisible() || !self->_interfaceSource) return;
    self->_interfaces = usableIpv4Interfaces(self->_interfaceSource());
    self->fillDevices();
  });
}

void PreferencesDialog::fillDevices() {
  _device->clear();
  // Stays -1 when the remembered device is not in the list, for instance because its interface is
  // gone. The box then shows no choice, but _selectedNetworkDevice is left alone, so saving does
  // not replace the stored device.
  int current = -1;
  for (const NetworkDeviceEntry& e : buildNetworkDeviceEntries(_interfaces.value_or(QList<NamedIpv4Interface>{}))) {
    _device->addItem(e.label, e.value);
    if (current < 0 && e.value == _selectedNetworkDevice) current = _device->count() - 1;
  }
  // Needed even for -1: adding the first item to an empty combo box makes that item current by
  // itself.
  _device->setCurrentIndex(current);
}

// A number field that usableNumber turns down leaves its stored value as it was; the remaining
// settings are still saved and the dialog closes.
void PreferencesDialog::save() {
  ProviderContainer& container = _container;
  auto& settings = container.read(appSettingsProvider);
  if (const auto n = usableNumber(_interval->text(), maxPollingIntervalSeconds)) {
    settings.setPollingInterval(*n);
    // Polling takes the new interval at once instead of after a restart. This also runs when the
    // number has not changed. The upper limit is 2147483 seconds, whose milliseconds still fit an
    // int.
    container.read(workspaceProvider).poller().startPolling(*n);
  }
  settings.setThemeMode(_selectedTheme);
  settings.setOscNetworkDevice(_selectedNetworkDevice);
  if (const auto p = usableNumber(_receivePort->text(), 65535)) settings.setOscReceivePort(*p);
  settings.setOscSendIp(_sendIp->text().trimmed());
  if (const auto p = usableNumber(_sendPort->text(), 65535)) settings.setOscSendPort(*p);
  auto* running = container.peek(oscProvider);
  // The state is asked for again rather than remembered from opening, since the server may have
  // started or stopped meanwhile. One that is already as wanted is neither started nor stopped.
  const bool runs = running && running->state();
  if (_oscActive && !runs)
    container.read(oscProvider).start();
  else if (!_oscActive && runs)
    container.read(oscProvider).stop();
  accept();
}

void showPreferencesDialog(ProviderContainer& container, QWidget* from) {
  auto* dialog = new PreferencesDialog(container, from);
  // The dialog frees itself after closing, which is why no pointer is returned.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->openModal();
}

}  // namespace halvex
