#include "ui/theme/app_theme.h"

#include <algorithm>
#include <array>
#include <cmath>

// The colour maths of a scheme; the build also runs it (tools/seed_schemes.cpp) to work out the
// seed's two schemes ahead.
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
  auto channel = [](double v) { return std::clamp(int(std::lround(fromLinear(std::clamp(v, 0.0, 1.0)) * 255)), 0, 255); };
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

}  // namespace halvex
