#pragma once

#include "core/state/provider_container.h"

class QWidget;

namespace halvex {

// "偏好设置", modal over the window of `from`.
void showPreferencesDialog(ProviderContainer& container, QWidget* from);

}  // namespace halvex
