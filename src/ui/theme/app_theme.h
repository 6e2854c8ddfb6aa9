#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QRgb>
#include <QVariantAnimation>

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
  QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh, surfaceContainerHighest;
  QColor outline, outlineVariant, shadow, scrim;
  QColor inverseSurface, onInverseSurface, inversePrimary;

  // Tonal palettes of the seed's hue (primary, secondary, neutral), a hue turned by 60
  // degrees (tertiary) and a fixed red (error); the brightness picks the tones.
  static ColorScheme fromSeed(QRgb seed, Brightness brightness);

  // The widgets' palette for this scheme.
  QPalette palette() const;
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
  QPalette palette() const { return colorScheme.palette(); }
};

// Colours with a meaning of their own (states of projectors and computers, log severities);
// the same hue in both looks, lighter on dark surfaces.
struct StatusColors {
  QColor online, offline, booting, warning, error, info, neutral;
  static StatusColors forBrightness(Brightness brightness);
};

// The one owner of the look. It puts a theme in effect (the application's style, font and
// palette, and the colour roles below) and says so with `changed()`. Widgets take their
// colours from the roles at paint time or from the palette, and repaint on
// QEvent::PaletteChange or on `changed()`; none holds a style sheet with colours of its own
// (a look only a sheet gives is a SheetLook, which follows `changed()`).
//
// A change of theme is a transition of `transitionMs`: each step puts the same blend of the
// two schemes into the roles and into the palette, so painted widgets and palette-drawn
// controls move together.
class AppTheme : public QObject {
  Q_OBJECT
 public:
  static constexpr QRgb seedColor = 0xFF1A73E8;
  // Han text in Simplified Chinese forms.
  static constexpr const char* fontFamily = "Noto Sans CJK SC";
  static constexpr int transitionMs = 200;

  static ThemeData lightTheme();
  static ThemeData darkTheme();

  // The process's theme object (the look is the application's: one palette, one style).
  static AppTheme& instance();

  // The scheme shown now (part way between two during a transition): every widget that paints
  // by hand reads its colours here. Dark until the root element applies the saved mode.
  static const ColorScheme& current();
  static StatusColors status();
  // The roles at once, without touching the palette (for widgets built outside the program).
  static void setCurrent(const ColorScheme& scheme);

  // Puts `theme` in effect, over a transition when `animate` (one already running turns
  // from where it stands). The first call also sets the style and the application font.
  void apply(const ThemeData& theme, bool animate);
  // The scheme a running transition leads to (the shown one otherwise).
  const ColorScheme& target() const { return _to; }
  // The transition's clock: tests pause it and set its time to look at a step.
  QVariantAnimation& transition() { return _transition; }

 signals:
  // The roles and the palette changed (each step of a transition, and its end).
  void changed();

 private:
  explicit AppTheme(QObject* parent);
  void step(double t);
  void show(const ColorScheme& scheme, const StatusColors& status, const QPalette& palette);

  ColorScheme _shown, _from, _to;
  StatusColors _shownStatus, _fromStatus, _toStatus;
  QVariantAnimation _transition;
  bool _styled = false;
};

// A colour part way (0..1) from one to the other, alpha included.
QColor blendColors(const QColor& from, const QColor& to, double t);
// Every role part way (0..1); the brightness is the nearer one's.
ColorScheme blendSchemes(const ColorScheme& from, const ColorScheme& to, double t);
StatusColors blendStatus(const StatusColors& from, const StatusColors& to, double t);
// A palette part way (0..1) from one to the other, for theme transitions.
QPalette blendPalettes(const QPalette& from, const QPalette& to, double t);

}  // namespace halvex
