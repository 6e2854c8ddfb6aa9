#pragma once

#include <QString>

namespace halvex {

// The per-user folder "Telvane": $APPDATA/Telvane when APPDATA is set (tests point it at a
// temporary folder), else $XDG_CONFIG_HOME/Telvane (when absolute) or ~/.config/Telvane.
// Created when missing.
QString userFolderPath();

// The same path without creating the folder (cheap enough to ask for on every call).
QString userFolderLocation();

// The path of one per-user file, e.g. userFilePath("app_settings.json").
QString userFilePath(const QString& fileName);

}  // namespace halvex
