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

class AppTheme {
 public:
  static constexpr QRgb seedColor = 0xFF1A73E8;
  // Han text in Simplified Chinese forms.
  static constexpr const char* fontFamily = "Noto Sans CJK SC";

  static ThemeData lightTheme();
  static ThemeData darkTheme();
};

// A palette part way (0..1) from one to the other, for theme transitions.
QPalette blendPalettes(const QPalette& from, const QPalette& to, double t);

}  // namespace halvex
