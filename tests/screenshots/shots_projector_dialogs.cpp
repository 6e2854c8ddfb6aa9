// The projector and group dialogs: add (by hand and by discovery), edit, brightness, groups.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/widgets/dialogs/groups/group_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/projector/add_projector_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/projector/brightness_control_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/projector/form_field.h"
#include "features/workspace/presentation/widgets/dialogs/projector/projector_dialogs.h"
#include "screenshots/shot_registry.h"

namespace halvex::shots {
namespace {

using test::FakeProjector;

// Short limits for fakes on this machine: an address that does not answer holds up a scan or a
// reading by fractions of a second.
const ProtocolTimeouts kQuick{.connectMs = 300, .greetingMs = 300, .replyMs = 300, .checkConnectionMs = 300};

QStringList existingIps(ShotEnv& env) {
  QStringList ips;
  for (const ProjectorNode& n : env.container->read(workspaceProvider).state()) ips << n.ipAddress;
  return ips;
}

// Takes the first open frame to be the dialog just shown, so no other dialog may be open when this
// is called. The cast gives null if the frame is of another type.
AddProjectorDialog* openAdd(ShotEnv& env, AddProjectorDialogSettings settings = {}) {
  showAddProjectorDialog(*env.container, env.screen, existingIps(env), std::move(settings));
  return qobject_cast<AddProjectorDialog*>(DialogFrame::openFrames().value(0));
}

// The discovery tab over the given interfaces, its scan started on `port` once the interfaces
// are in.
QCoro::Task<QPointer<AutoDiscoveryTab>> startScan(ShotEnv& env, std::vector<DiscoveryInterface> interfaces,
                                                  ProtocolTimeouts timeouts, int port) {
  AddProjectorDialogSettings s;
  s.timeouts = timeouts;
  s.listInterfaces = [interfaces]() -> QCoro::Task<std::vector<DiscoveryInterface>> {
    // A coroutine lambda reaches its captures through the closure object, not through its own
    // frame. The list is therefore copied into the frame first and the copy is returned.
    const std::vector<DiscoveryInterface> copy = interfaces;
    co_return copy;
  };
  AddProjectorDialog* dialog = openAdd(env, std::move(s));
  dialog->setCurrentTab(AddProjectorDialog::discoveryTab);
  // Guarded, because the tab may be destroyed during the wait that follows; the caller may get a
  // null pointer back and has to test it.
  QPointer<AutoDiscoveryTab> tab = dialog->discoveryTabWidget();
  // The interface list arrives asynchronously, and the scan has to be started after it is in.
  co_await waitMs(100);
  if (tab) {
    // Port and credentials are filled in before the click, since the scan starts with what the
    // fields hold then.
    tab->portField()->setText(QString::number(port));
    tab->loginField()->setText(QStringLiteral("admin"));
    tab->passwordField()->setText(QStringLiteral("panasonic"));
    tab->scanButton()->click();
  }
  co_return tab;
}

// Projectors to discover on 127.0.5.x, all on one port: two that take the credentials, one
// that refuses them, one in unprotected mode.
std::vector<std::unique_ptr<FakeProjector>>& discoveryFakes() {
  // Built on first use and kept until the program ends, so the units go on listening on the same
  // port for any later caller.
  static std::vector<std::unique_ptr<FakeProjector>> fakes = [] {
    std::vector<std::unique_ptr<FakeProjector>> out;
    struct Unit {
      int host;
      const char* model;
      bool protectedMode;
      const char* password;
    };
    // Hosts 21 and 22 expect the password that startScan types, 35 expects another one, and 48
    // runs unprotected, so one scan shows all the outcomes.
    const Unit units[] = {{21, "PT-RZ120", true, "panasonic"},
                          {22, "PT-RZ120", true, "panasonic"},
                          {35, "PT-MZ880", true, "other"},
                          {48, "PT-VMZ60", false, "panasonic"}};
    // The first unit starts with port 0 and reports the port it really got; the others are then
    // given that number on their own addresses. A scan tries a single port, so they have to agree.
    // With a first unit on port 5000, the next three are asked for 5000 too.
    quint16 port = 0;
    for (const Unit& u : units) {
      FakeProjector::Options o;
      o.address = QHostAddress(QStringLiteral("127.0.5.%1").arg(u.host));
      o.port = port;
      o.protectedMode = u.protectedMode;
      o.password = QString::fromLatin1(u.password);
      auto fake = std::make_unique<FakeProjector>(o);
      fake->setReply(QStringLiteral("QID"), QString::fromLatin1(u.model));
      if (fake->start()) port = static_cast<quint16>(fake->port());
      out.push_back(std::move(fake));
    }
    return out;
  }();
  return fakes;
}

// Cleanup cannot await, so this turns the event loop by hand until each open add dialog has
// finished scanning. The guarded pointer is tested on every turn because handling events may
// destroy the tab. There is no time limit: it relies on the scan's own time-outs to come to an
// end.
void waitForScansToEnd() {
  for (DialogFrame* f : DialogFrame::openFrames())
    if (auto* d = qobject_cast<AddProjectorDialog*>(f))
      if (QPointer<AutoDiscoveryTab> tab = d->discoveryTabWidget())
        while (tab && tab->isScanning()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

const AddShot addManual{Shot{QStringLiteral("add-projector-manual"),
                             [](ShotEnv& env) -> QCoro::Task<> {
                               openAdd(env);
                               co_return;
                             },
                             {},
                             120}};

const AddShot addManualErrors{Shot{QStringLiteral("add-projector-range-errors"),
                                   [](ShotEnv& env) -> QCoro::Task<> {
                                     // Range mode is switched on first, since the start address
                                     // field belongs to it.
                                     ManualAddTab* tab = openAdd(env)->manualTabWidget();
                                     tab->setRangeMode(true);
                                     // An octet of 300 is above 255, and the port is emptied
                                     // below. Login and password are filled in, so those two
                                     // fields do not add errors of their own.
                                     tab->startIpField()->setText(QStringLiteral("192.168.1.300"));
                                     tab->portField()->setText(QString());
                                     tab->loginField()->setText(QStringLiteral("admin"));
                                     tab->passwordField()->setText(QStringLiteral("panasonic"));
                                     // Pressing the button makes the form check its fields, which
                                     // is what brings up the messages.
                                     tab->addButton()->click();
                                     co_return;
                                   },
                                   {},
                                   121}};

const AddShot addDiscovery{
    Shot{QStringLiteral("add-projector-discovery"),
         [](ShotEnv& env) -> QCoro::Task<> {
           // The first call starts the fakes, so they are listening before the dialog opens. Any
           // of them could give the port, as they share it.
           const int port = discoveryFakes().front()->port();
           // Two interfaces to choose from; the fakes are all in the network of the first.
           std::vector<DiscoveryInterface> interfaces = {{QStringLiteral("enp3s0"), {QStringLiteral("127.0.5.1")}},
                                                         {QStringLiteral("wlp2s0"), {QStringLiteral("127.0.6.1")}}};
           QPointer<AutoDiscoveryTab> tab = co_await startScan(env, std::move(interfaces), kQuick, port);
           // Waits up to six seconds (60 times 100 ms) and stops early if the tab goes away.
           for (int i = 0; i < 60 && tab && tab->isScanning(); ++i) co_await waitMs(100);
           // The box exists only if that unit was found, so a failed discovery gives a picture
           // without a tick instead of a crash.
           if (tab && tab->resultCheckBox(QStringLiteral("127.0.5.22")))
             tab->resultCheckBox(QStringLiteral("127.0.5.22"))->click();
         },
         [](ShotEnv&) { waitForScansToEnd(); }, 122}};

// On 127.0.7.x: one projector in the first batch, and a unit that never greets in the second,
// so the scan is still running when the picture is taken.
std::vector<std::unique_ptr<FakeProjector>>& slowFakes() {
  static std::vector<std::unique_ptr<FakeProjector>> fakes = [] {
    std::vector<std::unique_ptr<FakeProjector>> out;
    FakeProjector::Options o;
    o.address = QHostAddress(QStringLiteral("127.0.7.10"));
    auto quick = std::make_unique<FakeProjector>(o);
    quick->setReply(QStringLiteral("QID"), QStringLiteral("PT-RZ120"));
    quick->start();
    o.address = QHostAddress(QStringLiteral("127.0.7.60"));
    // Read after start(), when the first unit knows its port. The options object is reused:
    // address, port and fault are overwritten for the silent unit.
    o.port = static_cast<quint16>(quick->port());
    o.fault = FakeProjector::Fault::silentAfterAccept;
    auto silent = std::make_unique<FakeProjector>(o);
    silent->start();
    // The order is relied on elsewhere: front() is the unit that answers, and brightnessLoading
    // takes index 1 as the silent one.
    out.push_back(std::move(quick));
    out.push_back(std::move(silent));
    return out;
  }();
  return fakes;
}

const AddShot addScanning{
    Shot{QStringLiteral("add-projector-discovery-scanning"),
         [](ShotEnv& env) -> QCoro::Task<> {
           const int port = slowFakes().front()->port();
           std::vector<DiscoveryInterface> interfaces = {{QStringLiteral("enp3s0"), {QStringLiteral("127.0.7.1")}}};
           // The silent unit holds its probe for 1500 ms, while the picture is taken after a
           // settle time of 400 ms, so the scan is still going. Lowering the greeting limit below
           // the settle time would lose that.
           const ProtocolTimeouts slow{.connectMs = 300, .greetingMs = 1500, .replyMs = 300};
           const QPointer<AutoDiscoveryTab> tab = co_await startScan(env, std::move(interfaces), slow, port);
           Q_UNUSED(tab);
         },
         // A scan is never cut short mid-batch here: let it end by itself.
         [](ShotEnv&) { waitForScansToEnd(); }, 123, 400}};

const AddShot noInterfaces{Shot{QStringLiteral("add-projector-discovery-no-interfaces"),
                                [](ShotEnv& env) -> QCoro::Task<> {
                                  AddProjectorDialogSettings s;
                                  // An empty list, returned without a wait, so the tab has no
                                  // interface to offer.
                                  s.listInterfaces = []() -> QCoro::Task<std::vector<DiscoveryInterface>> {
                                    co_return {};
                                  };
                                  openAdd(env, std::move(s))->setCurrentTab(AddProjectorDialog::discoveryTab);
                                  co_return;
                                },
                                {},
                                124}};

const AddShot edit{Shot{QStringLiteral("edit-projector"),
                        [](ShotEnv& env) -> QCoro::Task<> {
                          // Edits the first projector but types the address of the second, so the
                          // form is saved with an address that is already taken. value(1) would
                          // give an empty address if there were only one projector.
                          const auto& nodes = env.container->read(workspaceProvider).state();
                          if (nodes.isEmpty()) co_return;
                          showEditProjectorDialog(*env.container, env.screen, nodes.front());
                          if (auto* d = DialogFrame::openFrames().value(0)) {
                            // Takes the first form field in the dialog to be the address, so a
                            // field placed before it would receive the text instead.
                            auto* ip = d->findChild<FormField*>();
                            if (ip) ip->setText(nodes.value(1).ipAddress);
                            // The button is found by object name; if that changes, the dialog
                            // stays open without having been checked.
                            if (auto* save = d->findChild<QPushButton*>(QStringLiteral("SaveButton"))) save->click();
                          }
                        },
                        {},
                        125}};

// The brightness dialog of demo projector `index`, its fake answering the three readings.
QPointer<BrightnessControlDialog> openBrightness(ShotEnv& env, std::size_t index, const char* mode, const char* light,
                                                 const char* max) {
  const auto& nodes = env.container->read(workspaceProvider).state();
  // The index is used for both the workspace node and its fake, so the two lists must run in the
  // same order. Past the end of either, no dialog opens and the result is null.
  if (std::size_t(nodes.size()) <= index || env.projectors->size() <= index) return nullptr;
  FakeProjector& fake = *(*env.projectors)[index];
  // Replies are scripted before the dialog opens, because it starts reading at once. Each one
  // repeats the queried name before the value, such as OPEI1=+00102. They stay set on the fake, so
  // each caller gives all three values.
  fake.setReply(QStringLiteral("QVX:OPEI1"), QStringLiteral("OPEI1=") + QLatin1String(mode));
  fake.setReply(QStringLiteral("QVX:LOPI2"), QStringLiteral("LOPI2=") + QLatin1String(light));
  fake.setReply(QStringLiteral("QVX:LOPI3"), QStringLiteral("LOPI3=") + QLatin1String(max));
  showBrightnessDialog(*env.container, env.screen, nodes[int(index)], BrightnessDialogSettings{kQuick});
  return qobject_cast<BrightnessControlDialog*>(DialogFrame::openFrames().value(0));
}

const AddShot brightness{Shot{QStringLiteral("brightness"),
                              [](ShotEnv& env) -> QCoro::Task<> {
                                // The settle time of 700 ms below leaves room for the three
                                // readings to arrive before the picture.
                                openBrightness(env, 1, "+00102", "+00575", "+00800");
                                co_return;
                              },
                              {},
                              126,
                              700}};

const AddShot brightnessEco{Shot{QStringLiteral("brightness-eco"),
                                 [](ShotEnv& env) -> QCoro::Task<> {
                                   // Uses another projector than the shot before it, so the
                                   // replies set there are left as they were.
                                   openBrightness(env, 2, "+00001", "+00700", "+01000");
                                   co_return;
                                 },
                                 {},
                                 127,
                                 700}};

// The light slider held and dragged: its value label over the handle.
const AddShot brightnessDragging{Shot{QStringLiteral("brightness-dragging"),
                                      [](ShotEnv& env) -> QCoro::Task<> {
                                        QPointer<BrightnessControlDialog> d =
                                            openBrightness(env, 1, "+00000", "+00575", "+01000");
                                        // Waits up to two seconds (100 times 20 ms) for the
                                        // readings, so the slider has its loaded value before it
                                        // is dragged.
                                        for (int i = 0; i < 100 && d && d->isLoading(); ++i) co_await waitMs(20);
                                        if (!d) co_return;
                                        // The slider must count as held before the value changes;
                                        // otherwise the change would look like one made by the
                                        // program and not like a drag.
                                        d->lightSlider()->setSliderDown(true);
                                        d->lightSlider()->setValue(64);
                                      },
                                      {},
                                      127,
                                      300}};

const AddShot brightnessLoading{Shot{QStringLiteral("brightness-loading"),
                                     [](ShotEnv& env) -> QCoro::Task<> {
                                       const auto& nodes = env.container->read(workspaceProvider).state();
                                       if (nodes.isEmpty()) co_return;
                                       // A unit that never greets: the band shows until the time-outs.
                                       ProjectorNode silent = nodes.front();
                                       // Only a copy of the node is pointed at the silent unit, so
                                       // the projector in the workspace keeps its own address and
                                       // port.
                                       silent.ipAddress = slowFakes()[1]->ip();
                                       silent.port = slowFakes()[1]->port();
                                       // The greeting limit of 2000 ms is far above the settle
                                       // time of 200 ms, so the dialog is still loading in the
                                       // picture.
                                       showBrightnessDialog(*env.container, env.screen, silent,
                                                            BrightnessDialogSettings{{.greetingMs = 2000}});
                                       co_return;
                                     },
                                     {},
                                     128,
                                     200}};

const AddShot groups{Shot{QStringLiteral("manage-groups"),
                          [](ShotEnv& env) -> QCoro::Task<> {
                            showManageGroupsDialog(*env.container, env.screen);
                            co_return;
                          },
                          {},
                          129}};

const AddShot groupEditor{Shot{QStringLiteral("group-editor"),
                               [](ShotEnv& env) -> QCoro::Task<> {
                                 showManageGroupsDialog(*env.container, env.screen);
                                 // The groups are copied, so the list stays as it was while the
                                 // dialogs are open.
                                 const auto groupList = env.container->read(workspaceProvider).groups();
                                 // Over the list, as from its edit button; the name taken by another group.
                                 auto editor = showGroupEditorDialog(*env.container, DialogFrame::openFrames().value(0),
                                                                     groupList.value(1));
                                 // Not awaited, since the editor's result comes only when it is
                                 // closed.
                                 Q_UNUSED(editor);
                                 // Frame 0 is the group list and frame 1 the editor over it. The
                                 // second group is being edited and gets the name of the first,
                                 // then Save is pressed to bring up the complaint.
                                 if (auto* e = DialogFrame::openFrames().value(1)) {
                                   if (auto* name = e->findChild<FormField*>()) name->setText(groupList.value(0).name);
                                   if (auto* save = e->findChild<QPushButton*>(QStringLiteral("SaveGroupButton")))
                                     save->click();
                                 }
                                 co_return;
                               },
                               {},
                               130}};

const AddShot newGroup{Shot{QStringLiteral("group-editor-new"),
                            [](ShotEnv& env) -> QCoro::Task<> {
                              // No group is passed, so the editor opens for a new one, directly
                              // over the screen and without the list behind it.
                              auto editor = showGroupEditorDialog(*env.container, env.screen);
                              Q_UNUSED(editor);
                              co_return;
                            },
                            {},
                            131}};

}  // namespace
}  // namespace halvex::shots
