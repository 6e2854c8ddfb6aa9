/*
 * Holds the table of test patterns and finds an entry by its wire text. The list is built once, on
 * the first call, and both functions hand out references into that one list, which stays unchanged
 * until the program ends.
 */
#include "core/commands/test_patterns.h"

#include "core/commands/projector_command.h"

namespace halvex {

const QList<TestPattern>& testPatterns() {
  static const QList<TestPattern> list = [] {
    // The row order is the display order, not the numeric one. Pattern 0, which turns the pattern
    // off, is not a row.
    const struct {
      int number;
      const char* caption;
      const char* picture;
    } rows[] = {
        {1, "White", "tp_white.svg"},
        {2, "Black", "tp_black.svg"},
        {22, "Red", "tp_red.svg"},
        {23, "Green", "tp_green.svg"},
        {24, "Blue", "tp_blue.svg"},
        {28, "Cyan", "tp_cyan.svg"},
        {29, "Magenta", "tp_magenta.svg"},
        {30, "Yellow", "tp_yellow.svg"},
        {5, "Window", "tp_window.svg"},
        {6, "Reversed Window", "tp_reversed_window.svg"},
        {8, "Color Bar Vert", "tp_colorbar_vert.svg"},
        {51, "Color Bar Horiz", "tp_colorbar_horiz.svg"},
        {78, "对焦", "tp_focus.svg"},
        {59, "Aspect Frame", "tp_aspect_frame.svg"},
        {7, "Cross Hatch", "tp_crosshatch.svg"},
        {70, "Cross Hatch Red", "tp_crosshatch_red.svg"},
        {71, "Cross Hatch Green", "tp_crosshatch_green.svg"},
        {72, "Cross Hatch Blue", "tp_crosshatch_blue.svg"},
        {73, "Cross Hatch Cyan", "tp_crosshatch_cyan.svg"},
        {74, "Cross Hatch Magenta", "tp_crosshatch_magenta.svg"},
        {75, "Cross Hatch Yellow", "tp_crosshatch_yellow.svg"},
        {87, "Circle", "tp_circle.svg"},
    };
    QList<TestPattern> out;
    // The code comes from the command builder, so it equals the text that is sent: row 5 gets
    // "OTS:05".
    for (const auto& r : rows)
      out.append(
          {commands::testPattern(r.number).wireText(), QString::fromUtf8(r.caption), QString::fromUtf8(r.picture)});
    return out;
  }();
  return list;
}

// Needs the exact wire text: "OTS:05" is found, "OTS:5" is not. The result is null for an unlisted
// code, "OTS:00" included, and otherwise points into the shared list, so the caller must not
// delete it.
const TestPattern* findTestPattern(const QString& code) {
  for (const TestPattern& p : testPatterns())
    if (p.code == code) return &p;
  return nullptr;
}

}  // namespace halvex
