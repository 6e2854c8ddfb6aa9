#pragma once

#include <QString>

// Sets the application's window icon once a window has shown its first frame: the window
// system asks for the icon drawn at several sizes, which would otherwise delay that frame.
void setWindowIconAfterFirstFrame(const QString& iconPath);
