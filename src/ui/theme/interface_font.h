#pragma once

#include <QStringList>

namespace halvex {

// The interface's face, "Halvex Sans CJK SC": Regular and Bold of Noto Sans CJK SC cut at build
// time to the characters of the program's own texts, compiled into the module. Widgets ask for
// it first and for the full system "Noto Sans CJK SC" second, which Qt takes for any character
// the cut face lacks (names from files and peers), so Han text keeps Simplified Chinese forms
// and the large system collections are opened only when such a character is drawn.
inline constexpr const char* interfaceFontFamily = "Halvex Sans CJK SC";

// The family list every widget font uses: the interface's face, then the full one.
QStringList interfaceFontFamilies();

// Registers both faces from the module's memory, once per process; true when both are known
// to the font database. Needs the application object.
bool registerInterfaceFont();

}  // namespace halvex
