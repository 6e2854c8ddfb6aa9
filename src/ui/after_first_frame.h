#pragma once

#include <functional>

class QWidget;

namespace halvex {

// Runs `work` once, at the turn of the event loop after the first frame of `widget`'s window
// (the window exposed and painted), or at once when an input event comes before that, so no
// input is ever handled without it. Nothing runs once `widget` is gone.
void runAfterFirstFrame(QWidget* widget, std::function<void()> work);

}  // namespace halvex
