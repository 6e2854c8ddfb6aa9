/*
 * Shows one of two tabs for adding projectors and passes the entries on to whoever listens to
 * projectorsAdded. Only the visible tab exists: a switch goes through _buildTab, which discards
 * the old tab and creates a fresh one, so input in the old tab is lost. Both tabs report through
 * _handOver or reject, and closing ends in done, which discards the tab.
 */
#include "features/workspace/presentation/widgets/dialogs/projector/add_projector_dialog.h"

#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

#include "ui/theme/sheet_look.h"

namespace halvex {

AddProjectorDialog::AddProjectorDialog(QWidget* from, QStringList existingIps, AddProjectorDialogSettings settings)
    : DialogFrame(from, QString(), QSize(500, 620)), _existingIps(std::move(existingIps)), _settings(std::move(settings)) {
  setObjectName(QStringLiteral("AddProjectorDialog"));
  setWindowTitle(QStringLiteral("添加投影机"));
  setFixedSize(500, 620);
  // No title line: the tabs stand where it would be.
  if (auto* title = findChild<QLabel*>(QStringLiteral("DialogTitle"))) title->hide();
  _tabBar = new QTabBar(this);
  _tabBar->setObjectName(QStringLiteral("AddProjectorTabs"));
  _tabBar->addTab(QStringLiteral("手动添加"));
  _tabBar->addTab(QStringLiteral("自动发现"));
  _tabBar->setExpanding(true);
  _tabBar->setDrawBase(false);
  _tabBar->setFocusPolicy(Qt::TabFocus);
  setSheetLook(_tabBar, SheetLook::headerTabs);
  headerLayout()->addWidget(_tabBar, 1);
  _tabHost = new QVBoxLayout;
  _tabHost->setContentsMargins(0, 0, 0, 0);
  bodyLayout()->addLayout(_tabHost, 1);
  connect(_tabBar, &QTabBar::currentChanged, this, &AddProjectorDialog::_buildTab);
  // The tab bar made its first tab current before the signal was connected, so the first page has
  // to be built by hand.
  _buildTab(manualTab);
}

int AddProjectorDialog::currentTab() const { return _tabBar->currentIndex(); }

void AddProjectorDialog::setCurrentTab(int index) { _tabBar->setCurrentIndex(index); }

// Null while the other tab is shown, and after the dialog has closed. The pointer lasts only until
// the next switch.
ManualAddTab* AddProjectorDialog::manualTabWidget() const { return qobject_cast<ManualAddTab*>(_tab.data()); }

AutoDiscoveryTab* AddProjectorDialog::discoveryTabWidget() const {
  return qobject_cast<AutoDiscoveryTab*>(_tab.data());
}

void AddProjectorDialog::_buildTab(int index) {
  _discardTab();
  QWidget* tab = nullptr;
  if (index == discoveryTab) {
    auto* discovery = new AutoDiscoveryTab(_existingIps, _settings, this);
    connect(discovery, &AutoDiscoveryTab::submitted, this, &AddProjectorDialog::_handOver);
    connect(discovery, &AutoDiscoveryTab::cancelled, this, &AddProjectorDialog::reject);
    tab = discovery;
  } else {
    auto* manual = new ManualAddTab(_existingIps, this);
    connect(manual, &ManualAddTab::submitted, this, &AddProjectorDialog::_handOver);
    connect(manual, &ManualAddTab::cancelled, this, &AddProjectorDialog::reject);
    tab = manual;
  }
  _tab = tab;
  _tabHost->addWidget(tab);
  tab->show();
}

void AddProjectorDialog::_discardTab() {
  if (!_tab) return;
  // The tab may be the sender of what closes the dialog: end its scan now, delete it later.
  if (auto* discovery = qobject_cast<AutoDiscoveryTab*>(_tab.data())) discovery->discard();
  _tabHost->removeWidget(_tab);
  _tab->hide();
  _tab->deleteLater();
  _tab = nullptr;
}

void AddProjectorDialog::_handOver(const QList<ProjectorEntry>& entries) {
  // A second submission, such as one arriving while the first is still being handled, is dropped.
  if (_handedOver) return;
  _handedOver = true;
  // A receiver of the signal may delete the dialog, so it is checked before accept is called.
  QPointer<AddProjectorDialog> self(this);
  emit projectorsAdded(entries);
  if (self) accept();
}

void AddProjectorDialog::done(int result) {
  // Accepting and rejecting both come through here, so a running scan is ended either way before
  // the base class closes the dialog.
  _discardTab();
  DialogFrame::done(result);
}

}  // namespace halvex
