/*
 * Defines showPreferencesDialog with an empty body, so calling it opens nothing.
 */
#include "features/workspace/presentation/widgets/dialogs/preferences/preferences_dialogs.h"

namespace halvex {

void showPreferencesDialog(ProviderContainer&, QWidget*) {}

}  // namespace halvex
