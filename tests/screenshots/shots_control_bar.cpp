/*
 * Registers pictures of the control bar: the general, system and custom tabs, and the editor for
 * custom commands. Most go through barShot, which finds the bar, lets the shot arrange it, waits
 * for the layout, scrolls and then opens a popup if one is wanted. The editor shots share
 * openEditor instead. They all end in reset, which folds the sections, returns to the first tab
 * and clears the selection. Custom commands live in a shared store that reset leaves alone, so the
 * order numbers of those shots matter.
 */
#include "features/workspace/presentation/providers/custom_commands_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/widgets/control_bar/control_bar.h"
#include "features/workspace/presentation/widgets/control_bar/bar_tab_strip.h"
#include "features/workspace/presentation/widgets/control_bar/dropdown_combo.h"
#include "features/workspace/presentation/widgets/control_bar/section_header.h"
#include "features/workspace/presentation/widgets/dialogs/custom_commands/custom_command_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/custom_commands/custom_command_dialogs.h"
#include "screenshots/shot_registry.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace halvex::shots {
namespace {

ControlBar* bar(ShotEnv& env) {
  // The root is not yet laid out over the whole window on this branch; give it the window's size.
  if (QWidget* root = env.screen->parentWidget(); root && root->size() != env.window->size())
    root->setGeometry(env.window->rect());
  // Null when the screen holds no control bar; callers test for it.
  return env.screen->findChild<ControlBar*>();
}

// A selection made through a whole group, so the bar has projectors to act on.
void selectSome(ShotEnv& env) {
  env.container->read(workspaceProvider).selectNodesInGroup(QStringLiteral("g1"));
}

void expandAll(ControlBar* b, bool expanded) {
  for (auto* h : b->findChildren<SectionHeader*>())
    if (h->isCollapsible()) h->setExpanded(expanded);
}

// Takes a share of the scroll range: with a maximum of 400, a fraction of 0.5 gives 200. The
// maximum depends on the laid-out content, so call this after a layout. A page that is not a
// scroll area is left alone.
void scrollTo(ControlBar* b, int tab, double fraction) {
  if (auto* scroll = qobject_cast<QScrollArea*>(b->tabPage(tab))) {
    QScrollBar* s = scroll->verticalScrollBar();
    s->setValue(static_cast<int>(s->maximum() * fraction));
  }
}

void reset(ShotEnv& env) {
  if (ControlBar* b = bar(env)) {
    expandAll(b, false);
    b->tabStrip()->setCurrentIndex(0);
    scrollTo(b, 0, 0);
  }
  env.container->read(workspaceProvider).deselectAll();
}

void addDemoCommands(ShotEnv& env) {
  auto& store = env.container->read(customCommandsProvider);
  // Fills only an empty store, so several shots can call this without making duplicates.
  if (!store.state().isEmpty()) return;
  store.add(QStringLiteral("Lamp Eco"), QStringLiteral("VXX:LPMI0=+00001"));
  store.add(QStringLiteral("Freeze On"), QStringLiteral("OFZ:1"));
  // An overlong name in mixed scripts, to show how the button copes with it.
  store.add(QStringLiteral("全部静音 Audio Mute With A Rather Long Name"), QStringLiteral("AMT:1"));
}

// `scroll`: where the general or system column stands once laid out (0 top, 1 bottom).
Shot barShot(const char* name, int order, std::function<void(ShotEnv&, ControlBar*)> arrange, double scroll = 0,
             std::function<void(ControlBar*)> afterLayout = {}) {
  return Shot{QString::fromLatin1(name),
              [arrange, scroll, afterLayout](ShotEnv& env) -> QCoro::Task<> {
                ControlBar* b = bar(env);
                if (!b) co_return;
                arrange(env, b);
                // The switched tab or opened sections need a turn of the event loop before the
                // scroll range is right. The popup step comes last, so that a list opens where its
                // combo finally stands.
                co_await waitMs(100);
                // Reads the tab index again here because arrange may have switched tabs.
                scrollTo(b, b->tabStrip()->currentIndex(), scroll);
                if (afterLayout) afterLayout(b);
              },
              reset, order};
}

const AddShot generalTop{barShot("control-general", 110, [](ShotEnv& env, ControlBar* b) {
  selectSome(env);
  expandAll(b, true);
})};

const AddShot generalBottom{barShot("control-general-lower", 111, [](ShotEnv& env, ControlBar* b) {
  selectSome(env);
  expandAll(b, true);
  b->addFavorite(0);
}, 1.0)};

const AddShot generalNoSelection{barShot("control-general-disabled", 112, [](ShotEnv& env, ControlBar* b) {
  // Deselects explicitly, so this picture does not rely on the cleanup of the shot before it.
  env.container->read(workspaceProvider).deselectAll();
  expandAll(b, true);
}, 1.0)};

const AddShot patternList{barShot("control-general-patterns-open", 113, [](ShotEnv& env, ControlBar* b) {
  selectSome(env);
  expandAll(b, true);
}, 1.0, [](ControlBar* b) {
  // Looked up after the layout and scroll; the last combo of the page is the one opened, or none
  // if the page has none.
  const auto combos = b->tabPage(0)->findChildren<DropdownCombo*>();
  if (!combos.isEmpty()) combos.last()->showPopup();
})};

const AddShot system{barShot("control-system", 120, [](ShotEnv& env, ControlBar* b) {
  selectSome(env);
  b->tabStrip()->setCurrentIndex(1);
})};

const AddShot systemList{barShot("control-system-list-open", 121, [](ShotEnv& env, ControlBar* b) {
  selectSome(env);
  b->tabStrip()->setCurrentIndex(1);
}, 0, [](ControlBar* b) {
  const auto combos = b->tabPage(1)->findChildren<DropdownCombo*>();
  // Opens the fourth combo in search order, so adding a combo before it on the page changes which
  // list is shown.
  if (combos.size() > 3) combos[3]->showPopup();
})};

const AddShot customEmpty{barShot("control-custom-empty", 130, [](ShotEnv& env, ControlBar* b) {
  // The state is read anew on each pass and its first entry removed until none is left. This shot
  // has order 130 and the next one, 131, fills the store again.
  auto& store = env.container->read(customCommandsProvider);
  while (!store.state().isEmpty()) store.remove(store.state().first().id);
  selectSome(env);
  b->tabStrip()->setCurrentIndex(2);
})};

const AddShot custom{barShot("control-custom", 131, [](ShotEnv& env, ControlBar* b) {
  addDemoCommands(env);
  selectSome(env);
  b->tabStrip()->setCurrentIndex(2);
})};

// Opens the custom command editor over the third tab and fills it in. It awaits, which barShot's
// arrange callback cannot, so its shots are built directly.
QCoro::Task<> openEditor(ShotEnv& env, bool editing, const QString& typedName) {
  addDemoCommands(env);
  ControlBar* b = bar(env);
  if (!b) co_return;
  b->tabStrip()->setCurrentIndex(2);
  std::optional<CustomCommand> existing;
  // first() needs a filled store, which addDemoCommands has seen to at the top.
  if (editing) existing = env.container->read(customCommandsProvider).state().first();
  showCustomCommandEditor(*env.container, b, existing);
  co_await waitMs(50);
  for (auto* d : DialogFrame::openFrames())
    if (auto* editor = qobject_cast<CustomCommandDialog*>(d)) {
      // A null name means "leave the field as it is"; the edit shot passes one to keep the stored
      // name, while an empty but non-null string would clear it.
      if (!typedName.isNull()) editor->nameField()->setText(typedName);
      if (!editing) editor->commandField()->setText(QStringLiteral("VXX:LNSI3=+00100"));
    }
}

const AddShot editorAdd{Shot{QStringLiteral("custom-command-add"),
                             [](ShotEnv& env) -> QCoro::Task<> { co_await openEditor(env, false, QStringLiteral("Lens Up Normal")); },
                             reset, 140}};
// The typed name differs from the stored "Freeze On" only in case and in the hyphen.
const AddShot editorDuplicate{Shot{QStringLiteral("custom-command-add-duplicate"),
                                   [](ShotEnv& env) -> QCoro::Task<> { co_await openEditor(env, false, QStringLiteral("freeze-on")); },
                                   reset, 141}};
const AddShot editorEdit{Shot{QStringLiteral("custom-command-edit"),
                              [](ShotEnv& env) -> QCoro::Task<> { co_await openEditor(env, true, QString()); }, reset,
                              142}};

}  // namespace
}  // namespace halvex::shots
