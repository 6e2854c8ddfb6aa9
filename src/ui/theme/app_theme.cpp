/*
 * Holds the colours the application shows and moves them from one theme to another. apply() takes
 * what is on screen as the start and the new scheme as the target, then an animation, or a single
 * step, blends the two; every step stores the roles, sets the application palette and emits
 * changed(). The status colours travel beside the scheme and follow its brightness. The schemes
 * come from a table generated at build time, and the role lists further down tell the blending
 * which fields to visit.
 */
#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>
#include <algorithm>
#include <cstddef>
#include <iterator>

#include "ui/theme/application_style.h"
#include "ui/theme/colors.h"
#include "ui/theme/interface_font.h"

namespace halvex {

QPalette ColorScheme::palette() const {
  const ColorScheme& c = *this;
  QPalette pal;
  // Sets the role in all three colour groups at once, so the disabled colours below must come
  // after these calls or they would be overwritten.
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
  // Replaces the alpha outright: a disabled button or selection becomes a faint wash of the text
  // colour, and a disabled selection no longer shows the primary colour.
  disabledFill.setAlphaF(0.12f);
  pal.setColor(QPalette::Disabled, QPalette::Button, disabledFill);
  pal.setColor(QPalette::Disabled, QPalette::Highlight, disabledFill);
  return pal;
}

namespace {

// The seed's two schemes as the build worked them out with ColorScheme::fromSeed, so a start
// runs none of the colour maths (it maps a third of the maths library for a constant result).
#include "ui/theme/seed_schemes.inc"
// The table carries the seed it was made from, so changing seedColor alone stops the build instead
// of showing the old colours.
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
  // Entry i of the table goes to role i of the list, so both must keep the same order. fromRgba
  // keeps the alpha stored in the entry, which fromRgb would drop.
  for (std::size_t i = 0; i < std::size(colorSchemeRoles); ++i) c.*colorSchemeRoles[i] = QColor::fromRgba(rgba[i]);
  return c;
}

// Only the font's families are set here, and apply() reads nothing else from it.
ThemeData themeFor(Brightness b) {
  ThemeData t;
  t.colorScheme = seedScheme(b);
  t.font.setFamilies(interfaceFontFamilies());
  return t;
}

}  // namespace

ThemeData AppTheme::lightTheme() { return themeFor(Brightness::light); }
ThemeData AppTheme::darkTheme() { return themeFor(Brightness::dark); }

AppTheme& AppTheme::instance() {
  // Owned by the application object, so it ends with the event loop it animates on.
  static QPointer<AppTheme> theme;
  // The guarded pointer turns null when the application object takes the theme with it, so a later
  // application gets a new theme, starting dark again.
  if (!theme) theme = new AppTheme(QCoreApplication::instance());
  return *theme;
}

// Start, target and shown colours begin equal, so there is a complete scheme to read or blend from
// before the first apply(). The others are copied from _shown and _shownStatus, which must
// therefore be declared ahead of them.
AppTheme::AppTheme(QObject* parent)
    : QObject(parent),
      _shown(seedScheme(Brightness::dark)),
      _from(_shown),
      _to(_shown),
      _shownStatus(StatusColors::forBrightness(Brightness::dark)),
      _fromStatus(_shownStatus),
      _toStatus(_shownStatus) {
  _transition.setDuration(transitionMs);
  // The animated value is the t of step(): 0 is the start scheme, 1 the target.
  _transition.setStartValue(0.0);
  _transition.setEndValue(1.0);
  connect(&_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { step(v.toDouble()); });
}

// The reference is to the live scheme, whose colours change with every step; a caller that needs a
// fixed set must copy it. status() returns a copy.
const ColorScheme& AppTheme::current() { return instance()._shown; }
StatusColors AppTheme::status() { return instance()._shownStatus; }

// Swaps the colours without a transition and without touching the application's palette, style or
// font. The animation is stopped first, or its next tick would overwrite the scheme, and start and
// target are set as well so that nothing of the former theme remains.
void AppTheme::setCurrent(const ColorScheme& scheme) {
  AppTheme& theme = instance();
  theme._transition.stop();
  theme._shown = theme._from = theme._to = scheme;
  theme._shownStatus = theme._fromStatus = theme._toStatus = StatusColors::forBrightness(scheme.brightness);
  emit theme.changed();
}

void AppTheme::apply(const ThemeData& theme, bool animate) {
  // Style and font are set up on the first call only; later calls change just the colours.
  if (!_styled) {
    // Fusion draws every control from the palette, so the scheme shows as generated.
    if (auto* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
      QApplication::setStyle(withDeferredExtensionIcons(fusion));
    // Registered before the application font names its families, so that they can be found.
    registerInterfaceFont();
    QFont font = QApplication::font();
    // Starts from the application's current font and replaces the families, so its size and weight
    // stay.
    font.setFamilies(theme.font.families());
    QApplication::setFont(font);
    _styled = true;
  }
  _transition.stop();
  // Starts from what is shown, not from the former target. If a dark-to-light change is halfway
  // when dark is asked for again, the new transition begins at the half-blended colours and
  // nothing jumps.
  _from = _shown;
  _fromStatus = _shownStatus;
  _to = theme.colorScheme;
  _toStatus = StatusColors::forBrightness(_to.brightness);
  if (animate) {
    _transition.start();
  } else {
    // Runs before apply() returns, so the caller already finds the new colours in current().
    step(1);
  }
}

void AppTheme::step(double t) {
  // The last step shows the target itself rather than a blend, so the final colours equal the
  // theme's exactly, free of rounding.
  if (t >= 1) {
    show(_to, _toStatus, _to.palette());
    return;
  }
  const ColorScheme scheme = blendSchemes(_from, _to, t);
  // The palette is built anew from the blended scheme, which keeps the disabled colours in step
  // with the roles.
  show(scheme, blendStatus(_fromStatus, _toStatus, t), scheme.palette());
}

void AppTheme::show(const ColorScheme& scheme, const StatusColors& status, const QPalette& palette) {
  // The roles first: widgets repaint from them on the palette's change events.
  _shown = scheme;
  _shownStatus = status;
  QApplication::setPalette(palette);
  // Widgets take the palette at the next turn of the event loop; this step's listeners (the
  // sheet looks among them) need it now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
  // Sent last, when the roles, the status colours and the delivered palette agree.
  emit changed();
}

// Each role has a lighter tone for the dark look and a darker one for the light look; a change to
// one usually means checking the other.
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

QColor blendColors(const QColor& a, const QColor& b, double t) {
  // Keeps the result between the two colours when t lies outside 0 to 1.
  t = std::clamp(t, 0.0, 1.0);
  // Each channel, alpha included, moves in a straight line: red 32 towards 224 at t = 0.25 gives
  // 32 + 0.25 * 192 = 80.
  auto mix = [t](float x, float y) { return x + float(t) * (y - x); };
  return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                          mix(a.alphaF(), b.alphaF()));
}

namespace {

// The fields blendSchemes() visits. Their order does not matter, as the same member is read from
// both schemes and written to the result. Brightness is absent because it has no value in between.
constexpr QColor ColorScheme::*schemeRoles[] = {&ColorScheme::primary,
                                                &ColorScheme::onPrimary,
                                                &ColorScheme::primaryContainer,
                                                &ColorScheme::onPrimaryContainer,
                                                &ColorScheme::secondary,
                                                &ColorScheme::onSecondary,
                                                &ColorScheme::secondaryContainer,
                                                &ColorScheme::onSecondaryContainer,
                                                &ColorScheme::tertiary,
                                                &ColorScheme::onTertiary,
                                                &ColorScheme::tertiaryContainer,
                                                &ColorScheme::onTertiaryContainer,
                                                &ColorScheme::error,
                                                &ColorScheme::onError,
                                                &ColorScheme::errorContainer,
                                                &ColorScheme::onErrorContainer,
                                                &ColorScheme::surface,
                                                &ColorScheme::onSurface,
                                                &ColorScheme::surfaceVariant,
                                                &ColorScheme::onSurfaceVariant,
                                                &ColorScheme::surfaceContainerLowest,
                                                &ColorScheme::surfaceContainerLow,
                                                &ColorScheme::surfaceContainer,
                                                &ColorScheme::surfaceContainerHigh,
                                                &ColorScheme::surfaceContainerHighest,
                                                &ColorScheme::outline,
                                                &ColorScheme::outlineVariant,
                                                &ColorScheme::shadow,
                                                &ColorScheme::scrim,
                                                &ColorScheme::inverseSurface,
                                                &ColorScheme::onInverseSurface,
                                                &ColorScheme::inversePrimary};

constexpr QColor StatusColors::*statusRoles[] = {&StatusColors::online,  &StatusColors::offline, &StatusColors::booting,
                                                 &StatusColors::warning, &StatusColors::error,   &StatusColors::info,
                                                 &StatusColors::neutral};

// A role added to either struct and not listed here would jump during a transition.
static_assert(sizeof(ColorScheme) == sizeof(Brightness) + std::size(schemeRoles) * sizeof(QColor));
// StatusColors holds nothing but colours, so its size is exactly the list's; a field of another
// type would fail here too.
static_assert(sizeof(StatusColors) == std::size(statusRoles) * sizeof(QColor));

}  // namespace

ColorScheme blendSchemes(const ColorScheme& from, const ColorScheme& to, double t) {
  // The copy is there for the brightness, which flips at the middle: 0.49 still has the start's,
  // 0.5 the target's. The loop then overwrites every colour.
  ColorScheme out = t < 0.5 ? from : to;
  for (auto role : schemeRoles) out.*role = blendColors(from.*role, to.*role, t);
  return out;
}

StatusColors blendStatus(const StatusColors& from, const StatusColors& to, double t) {
  StatusColors out;
  // The list covers the whole struct, so no field of the blank result is left unset.
  for (auto role : statusRoles) out.*role = blendColors(from.*role, to.*role, t);
  return out;
}

QPalette blendPalettes(const QPalette& from, const QPalette& to, double t) {
  // Copying the target keeps whatever is not a colour from it. setColor() puts in a solid brush,
  // so a textured brush of either palette comes out as its plain colour, even at t = 1.
  QPalette out = to;
  // Counts through the real groups, active, disabled and inactive, and leaves out the enum's
  // special values such as All, which come after them.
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
