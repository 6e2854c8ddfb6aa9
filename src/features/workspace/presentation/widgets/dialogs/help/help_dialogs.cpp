/*
 * Gives the three help dialog functions empty bodies: calling them opens nothing and returns at
 * once.
 */
#include "features/workspace/presentation/widgets/dialogs/help/help_dialogs.h"

namespace halvex {

void showKeyboardShortcutsDialog(ProviderContainer&, QWidget*) {}
void showConfigTutorialDialog(ProviderContainer&, QWidget*) {}
void showAboutDialog(ProviderContainer&, QWidget*) {}

}  // namespace halvex
