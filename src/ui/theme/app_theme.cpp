#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>
#include <algorithm>
#include <array>
#include <cmath>

#include "ui/theme/colors.h"
#include "ui/theme/interface_font.h"

namespace halvex {

namespace {

// Tones are CIE L* (0 black .. 100 white); hue and chroma are those of CIE LCh(ab). This keeps
// the tone arithmetic of the design (contrast follows tone) without a full colour appearance
// model.
struct Lab {
  double l, a, b;
};

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double fromLinear(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;

double labF(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; }
double labFInv(double f) { return f * f * f > 216.0 / 24389.0 ? f * f * f : (116 * f - 16) / (24389.0 / 27.0); }

Lab labOf(QRgb rgb) {
  const double r = toLinear(qRed(rgb) / 255.0), g = toLinear(qGreen(rgb) / 255.0), b = toLinear(qBlue(rgb) / 255.0);
  const double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
  const double fx = labF(x / kXn), fy = labF(y / kYn), fz = labF(z / kZn);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Linear RGB of a Lab colour; components outside 0..1 mean out of gamut.
std::array<double, 3> linearRgbOf(const Lab& lab) {
  const double fy = (lab.l + 16) / 116, fx = fy + lab.a / 500, fz = fy - lab.b / 200;
  const double x = labFInv(fx) * kXn, y = labFInv(fy) * kYn, z = labFInv(fz) * kZn;
  return {3.2406 * x - 1.5372 * y - 0.4986 * z, -0.9689 * x + 1.8758 * y + 0.0415 * z,
          0.0557 * x - 0.2040 * y + 1.0570 * z};
}

bool inGamut(const std::array<double, 3>& c) {
  return std::all_of(c.begin(), c.end(), [](double v) { return v >= -1e-7 && v <= 1 + 1e-7; });
}

QColor colorOf(const std::array<double, 3>& lin) {
  auto channel = [](double v) {
    return std::clamp(int(std::lround(fromLinear(std::clamp(v, 0.0, 1.0)) * 255)), 0, 255);
  };
  return QColor(channel(lin[0]), channel(lin[1]), channel(lin[2]));
}

struct TonalPalette {
  double hueDegrees;
  double chroma;

  // The colour of this hue at the tone, with as much of the chroma as the display can show.
  QColor tone(double t) const {
    const double h = hueDegrees * M_PI / 180;
    auto at = [&](double c) { return linearRgbOf({t, c * std::cos(h), c * std::sin(h)}); };
    if (inGamut(at(chroma))) return colorOf(at(chroma));
    double lo = 0, hi = chroma;
    for (int i = 0; i < 30; ++i) {
      const double mid = (lo + hi) / 2;
      (inGamut(at(mid)) ? lo : hi) = mid;
    }
    return colorOf(at(lo));
  }
};

}  // namespace

ColorScheme ColorScheme::fromSeed(QRgb seed, Brightness brightness) {
  const Lab lab = labOf(seed);
  const double hue = std::fmod(std::atan2(lab.b, lab.a) * 180 / M_PI + 360, 360);
  const double seedChroma = std::hypot(lab.a, lab.b);
  const TonalPalette p{hue, std::max(48.0, seedChroma)};
  const TonalPalette s{hue, 16};
  const TonalPalette t{std::fmod(hue + 60, 360), 24};
  const TonalPalette n{hue, 4};
  const TonalPalette nv{hue, 8};
  const TonalPalette e{25, 84};

  ColorScheme c;
  c.brightness = brightness;
  const bool light = brightness == Brightness::light;
  // Tone pairs: {light, dark}.
  auto pick = [light](const TonalPalette& pal, double lightTone, double darkTone) {
    return pal.tone(light ? lightTone : darkTone);
  };
  c.primary = pick(p, 40, 80);
  c.onPrimary = pick(p, 100, 20);
  c.primaryContainer = pick(p, 90, 30);
  c.onPrimaryContainer = pick(p, 10, 90);
  c.secondary = pick(s, 40, 80);
  c.onSecondary = pick(s, 100, 20);
  c.secondaryContainer = pick(s, 90, 30);
  c.onSecondaryContainer = pick(s, 10, 90);
  c.tertiary = pick(t, 40, 80);
  c.onTertiary = pick(t, 100, 20);
  c.tertiaryContainer = pick(t, 90, 30);
  c.onTertiaryContainer = pick(t, 10, 90);
  c.error = pick(e, 40, 80);
  c.onError = pick(e, 100, 20);
  c.errorContainer = pick(e, 90, 30);
  c.onErrorContainer = pick(e, 10, 90);
  c.surface = pick(n, 98, 6);
  c.onSurface = pick(n, 10, 90);
  c.surfaceVariant = pick(nv, 90, 30);
  c.onSurfaceVariant = pick(nv, 30, 80);
  c.surfaceContainerLowest = pick(n, 100, 4);
  c.surfaceContainerLow = pick(n, 96, 10);
  c.surfaceContainer = pick(n, 94, 12);
  c.surfaceContainerHigh = pick(n, 92, 17);
  c.surfaceContainerHighest = pick(n, 90, 22);
  c.outline = pick(nv, 50, 60);
  c.outlineVariant = pick(nv, 80, 30);
  c.shadow = n.tone(0);
  c.scrim = n.tone(0);
  c.inverseSurface = pick(n, 20, 90);
  c.onInverseSurface = pick(n, 95, 20);
  c.inversePrimary = pick(p, 80, 40);
  return c;
}

QPalette ColorScheme::palette() const {
  const ColorScheme& c = *this;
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

ThemeData themeFor(Brightness b) {
  ThemeData t;
  t.colorScheme = ColorScheme::fromSeed(AppTheme::seedColor, b);
  t.font.setFamilies(interfaceFontFamilies());
  return t;
}

}  // namespace

ThemeData AppTheme::lightTheme() { return themeFor(Brightness::light); }
ThemeData AppTheme::darkTheme() { return themeFor(Brightness::dark); }

AppTheme& AppTheme::instance() {
  // Owned by the application object, so it ends with the event loop it animates on.
  static QPointer<AppTheme> theme;
  if (!theme) theme = new AppTheme(QCoreApplication::instance());
  return *theme;
}

AppTheme::AppTheme(QObject* parent)
    : QObject(parent),
      _shown(ColorScheme::fromSeed(seedColor, Brightness::dark)),
      _from(_shown),
      _to(_shown),
      _shownStatus(StatusColors::forBrightness(Brightness::dark)),
      _fromStatus(_shownStatus),
      _toStatus(_shownStatus) {
  _transition.setDuration(transitionMs);
  _transition.setStartValue(0.0);
  _transition.setEndValue(1.0);
  connect(&_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { step(v.toDouble()); });
}

const ColorScheme& AppTheme::current() { return instance()._shown; }
StatusColors AppTheme::status() { return instance()._shownStatus; }

void AppTheme::setCurrent(const ColorScheme& scheme) {
  AppTheme& theme = instance();
  theme._transition.stop();
  theme._shown = theme._from = theme._to = scheme;
  theme._shownStatus = theme._fromStatus = theme._toStatus = StatusColors::forBrightness(scheme.brightness);
  emit theme.changed();
}

void AppTheme::apply(const ThemeData& theme, bool animate) {
  if (!_styled) {
    // Fusion draws every control from the palette, so the scheme shows as generated.
    if (auto* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    registerInterfaceFont();
    QFont font = QApplication::font();
    font.setFamilies(theme.font.families());
    QApplication::setFont(font);
    _styled = true;
  }
  _transition.stop();
  _from = _shown;
  _fromStatus = _shownStatus;
  _to = theme.colorScheme;
  _toStatus = StatusColors::forBrightness(_to.brightness);
  if (animate) {
    _transition.start();
  } else {
    step(1);
  }
}

void AppTheme::step(double t) {
  if (t >= 1) {
    show(_to, _toStatus, _to.palette());
    return;
  }
  const ColorScheme scheme = blendSchemes(_from, _to, t);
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
  emit changed();
}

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
  t = std::clamp(t, 0.0, 1.0);
  auto mix = [t](float x, float y) { return x + float(t) * (y - x); };
  return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                          mix(a.alphaF(), b.alphaF()));
}

namespace {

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
static_assert(sizeof(StatusColors) == std::size(statusRoles) * sizeof(QColor));

}  // namespace

ColorScheme blendSchemes(const ColorScheme& from, const ColorScheme& to, double t) {
  ColorScheme out = t < 0.5 ? from : to;
  for (auto role : schemeRoles) out.*role = blendColors(from.*role, to.*role, t);
  return out;
}

StatusColors blendStatus(const StatusColors& from, const StatusColors& to, double t) {
  StatusColors out;
  for (auto role : statusRoles) out.*role = blendColors(from.*role, to.*role, t);
  return out;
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
