#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRgb>

namespace halvex {

enum class Brightness { light, dark };

// The colour roles of the third-generation component design, generated from one seed colour.
struct ColorScheme {
  Brightness brightness = Brightness::light;
  QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
  QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
  QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
  QColor error, onError, errorContainer, onErrorContainer;
  QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
  QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
      surfaceContainerHighest;
  QColor outline, outlineVariant, shadow, scrim;
  QColor inverseSurface, onInverseSurface, inversePrimary;

  // Tonal palettes of the seed's hue (primary, secondary, neutral), a hue turned by 60
  // degrees (tertiary) and a fixed red (error); the brightness picks the tones.
  static ColorScheme fromSeed(QRgb seed, Brightness brightness);
};

// Every colour role of a scheme in one fixed order, the order of the build's table of the
// seed's schemes.
inline constexpr QColor ColorScheme::*colorSchemeRoles[] = {
    &ColorScheme::primary, &ColorScheme::onPrimary, &ColorScheme::primaryContainer,
    &ColorScheme::onPrimaryContainer, &ColorScheme::secondary, &ColorScheme::onSecondary,
    &ColorScheme::secondaryContainer, &ColorScheme::onSecondaryContainer, &ColorScheme::tertiary,
    &ColorScheme::onTertiary, &ColorScheme::tertiaryContainer, &ColorScheme::onTertiaryContainer,
    &ColorScheme::error, &ColorScheme::onError, &ColorScheme::errorContainer, &ColorScheme::onErrorContainer,
    &ColorScheme::surface, &ColorScheme::onSurface, &ColorScheme::surfaceVariant, &ColorScheme::onSurfaceVariant,
    &ColorScheme::surfaceContainerLowest, &ColorScheme::surfaceContainerLow, &ColorScheme::surfaceContainer,
    &ColorScheme::surfaceContainerHigh, &ColorScheme::surfaceContainerHighest, &ColorScheme::outline,
    &ColorScheme::outlineVariant, &ColorScheme::shadow, &ColorScheme::scrim, &ColorScheme::inverseSurface,
    &ColorScheme::onInverseSurface, &ColorScheme::inversePrimary,
};

// Compact density: the amount by which controls shrink, in logical units per axis.
struct VisualDensity {
  double horizontal = -2;
  double vertical = -2;
};

struct ThemeData {
  ColorScheme colorScheme;
  bool useMaterial3 = true;
  VisualDensity visualDensity;
  QFont font;

  // The widgets' palette for this scheme.
  QPalette palette() const;
};

// Colours with a meaning of their own (states of projectors and computers, log severities);
// the same hue in both looks, lighter on dark surfaces.
struct StatusColors {
  QColor online, offline, booting, warning, error, info, neutral;
  static StatusColors forBrightness(Brightness brightness);
};

class AppTheme {
 public:
  static constexpr QRgb seedColor = 0xFF1A73E8;
  // Han text in Simplified Chinese forms.
  static constexpr const char* fontFamily = "Noto Sans CJK SC";

  static ThemeData lightTheme();
  static ThemeData darkTheme();

  // The scheme in effect: every widget that paints by hand reads its colours here and
  // repaints on QEvent::PaletteChange. Dark until the root element applies the saved mode.
  static const ColorScheme& current();
  static StatusColors status();
  static void setCurrent(const ColorScheme& scheme);
};

// A colour part way (0..1) from one to the other, alpha included.
QColor blendColors(const QColor& from, const QColor& to, double t);
// A palette part way (0..1) from one to the other, for theme transitions.
QPalette blendPalettes(const QPalette& from, const QPalette& to, double t);

}  // namespace halvex
