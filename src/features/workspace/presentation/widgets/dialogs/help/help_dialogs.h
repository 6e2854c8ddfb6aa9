#pragma once

#include "core/state/provider_container.h"

class QWidget;

namespace halvex {

// The help menu's dialogs, each modal over the window of `from`.
void showKeyboardShortcutsDialog(ProviderContainer& container, QWidget* from);
void showConfigTutorialDialog(ProviderContainer& container, QWidget* from);
void showAboutDialog(ProviderContainer& container, QWidget* from);

}  // namespace halvex
