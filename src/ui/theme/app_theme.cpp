#include "ui/theme/app_theme.h"
#include "ui/theme/colors.h"

#include "ui/theme/interface_font.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace halvex {

QPalette ThemeData::palette() const {
  const ColorScheme& c = colorScheme;
  QPalette pal;
  auto setAll = [&pal](QPalette::ColorRole role, const QColor& color) { pal.setColor(role, color); };
  setAll(QPalette::Window, c.surface);
  setAll(QPalette::WindowText, c.onSurface);
  setAll(QPalette::Base, c.surfaceContainerLowest);
  setAll(QPalette::AlternateBase, c.surfaceContainerLow);
  setAll(QPalette::ToolTipBase, c.inverseSurface);
  setAll(QPalette::ToolTipText, c.onInverseSurface);
  setAll(QPalette::PlaceholderText, c.onSurfaceVariant);
  setAll(QPalette::Text, c.onSurface);
  setAll(QPalette::Button, c.surfaceContainerHigh);
  setAll(QPalette::ButtonText, c.onSurface);
  setAll(QPalette::BrightText, c.error);
  setAll(QPalette::Highlight, c.primary);
  setAll(QPalette::HighlightedText, c.onPrimary);
  setAll(QPalette::Link, c.primary);
  setAll(QPalette::LinkVisited, c.tertiary);
  setAll(QPalette::Light, c.surfaceContainerHighest);
  setAll(QPalette::Midlight, c.outlineVariant);
  setAll(QPalette::Mid, c.outline);
  setAll(QPalette::Dark, c.outline);
  setAll(QPalette::Shadow, c.shadow);
  // Disabled content at 38 % of its colour, as the design prescribes.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText}) {
    QColor dim = c.onSurface;
    dim = withAlpha(dim, disabledAlpha);
    pal.setColor(QPalette::Disabled, role, dim);
  }
  QColor disabledFill = c.onSurface;
  disabledFill.setAlphaF(0.12f);
  pal.setColor(QPalette::Disabled, QPalette::Button, disabledFill);
  pal.setColor(QPalette::Disabled, QPalette::Highlight, disabledFill);
  return pal;
}

namespace {

// The seed's two schemes as the build worked them out with ColorScheme::fromSeed, so a start
// runs none of the colour maths (it maps a third of the maths library for a constant result).
#include "ui/theme/seed_schemes.inc"
static_assert(kSeedSchemesSeed == AppTheme::seedColor, "the generated schemes are of another seed");

// Every colour of the struct is in the list: a role added to one and not the other fails here.
static_assert(offsetof(ColorScheme, inversePrimary) + sizeof(QColor) == sizeof(ColorScheme) &&
                  (offsetof(ColorScheme, inversePrimary) - offsetof(ColorScheme, primary)) / sizeof(QColor) + 1 ==
                      std::size(colorSchemeRoles),
              "colorSchemeRoles must list every colour of ColorScheme");

ColorScheme seedScheme(Brightness b) {
  const auto& rgba = b == Brightness::light ? kSeedSchemeLight : kSeedSchemeDark;
  static_assert(std::size(kSeedSchemeLight) == std::size(colorSchemeRoles));
  ColorScheme c;
  c.brightness = b;
  for (std::size_t i = 0; i < std::size(colorSchemeRoles); ++i) c.*colorSchemeRoles[i] = QColor::fromRgba(rgba[i]);
  return c;
}

ThemeData themeFor(Brightness b) {
  ThemeData t;
  t.colorScheme = seedScheme(b);
  t.font.setFamilies(interfaceFontFamilies());
  return t;
}

}  // namespace

ThemeData AppTheme::lightTheme() { return themeFor(Brightness::light); }

namespace {
ColorScheme& currentScheme() {
  static ColorScheme scheme = seedScheme(Brightness::dark);
  return scheme;
}
}  // namespace

const ColorScheme& AppTheme::current() { return currentScheme(); }
void AppTheme::setCurrent(const ColorScheme& scheme) { currentScheme() = scheme; }
StatusColors AppTheme::status() { return StatusColors::forBrightness(current().brightness); }

StatusColors StatusColors::forBrightness(Brightness b) {
  const bool dark = b == Brightness::dark;
  StatusColors s;
  s.online = dark ? QColor(0x66, 0xBB, 0x6A) : QColor(0x2E, 0x7D, 0x32);
  s.offline = dark ? QColor(0x9E, 0x9E, 0x9E) : QColor(0x75, 0x75, 0x75);
  // Amber (booting computers, projectors that refused the credentials) stays clearly yellower
  // than the orange warning beside it on a card, and keeps 3:1 on the card's header in both looks.
  s.booting = dark ? QColor(0xFF, 0xD7, 0x40) : QColor(0x9E, 0x77, 0x00);
  s.warning = dark ? QColor(0xFF, 0xA7, 0x26) : QColor(0xE6, 0x51, 0x00);
  s.error = dark ? QColor(0xEF, 0x53, 0x50) : QColor(0xC6, 0x28, 0x28);
  s.info = dark ? QColor(0x64, 0xB5, 0xF6) : QColor(0x15, 0x65, 0xC0);
  s.neutral = dark ? QColor(0x90, 0xA4, 0xAE) : QColor(0x54, 0x6E, 0x7A);
  return s;
}
ThemeData AppTheme::darkTheme() { return themeFor(Brightness::dark); }

QColor blendColors(const QColor& a, const QColor& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto mix = [t](float x, float y) { return x + float(t) * (y - x); };
  return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                          mix(a.alphaF(), b.alphaF()));
}

QPalette blendPalettes(const QPalette& from, const QPalette& to, double t) {
  QPalette out = to;
  for (int g = 0; g < QPalette::NColorGroups; ++g) {
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
      const auto group = QPalette::ColorGroup(g);
      const auto role = QPalette::ColorRole(r);
      out.setColor(group, role, blendColors(from.color(group, role), to.color(group, role), t));
    }
  }
  return out;
}

}  // namespace halvex
