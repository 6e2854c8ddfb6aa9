/*
 * Checks the theme's colours by measuring them, not by listing expected values. Luminance and
 * contrast helpers judge whether text and symbols can be read, and a Lab distance judges whether
 * two status colours can be told apart. The tests compare the ready-made light and dark schemes
 * with those computed from the seed, then look at the palettes, the status colours and the blend
 * between the two looks. They take fresh theme values and never apply one to the application, so
 * they can run in any order.
 */
#include "ui/theme/app_theme.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>

namespace halvex {
namespace {

// Undoes the sRGB curve on each channel, then weights the channels by how bright the eye finds
// them. The weights add up to 1, so black gives 0 and white gives 1. Alpha is ignored.
double luminance(const QColor& c) {
  auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

// The lighter colour always goes on top, so argument order doesn't matter. Equal colours give 1;
// white and black give 1.05 / 0.05 = 21, the maximum.
double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The build works the seed's two schemes out ahead; they are exactly what the colour maths gives.
TEST(AppThemeTest, TheSeedsSchemesAreTheColourMathsOwn) {
  const std::pair<ThemeData, Brightness> themes[] = {{AppTheme::lightTheme(), Brightness::light},
                                                     {AppTheme::darkTheme(), Brightness::dark}};
  for (const auto& [theme, brightness] : themes) {
    const ColorScheme want = ColorScheme::fromSeed(AppTheme::seedColor, brightness);
    EXPECT_EQ(theme.colorScheme.brightness, brightness);
    // The build tool writes bare values in the order of this list, so a mismatch in order would
    // put good colours in the wrong roles. Comparing role by role shows that.
    for (const auto role : colorSchemeRoles) {
      // The table holds 8 bits a channel while QColor compares 16, so this also needs the computed
      // colours to lose nothing when stored.
      EXPECT_EQ(theme.colorScheme.*role, want.*role);
      EXPECT_EQ((theme.colorScheme.*role).spec(), QColor::Rgb);
    }
  }
  // Each role once.
  std::set<const QColor*> roles;
  const ColorScheme any;
  // Addresses inside one object are compared, not colours, because two roles may rightly share a
  // colour. A role listed twice leaves the set smaller than the list.
  for (const auto role : colorSchemeRoles) roles.insert(&(any.*role));
  EXPECT_EQ(roles.size(), std::size(colorSchemeRoles));
}

TEST(AppThemeTest, LightAndDarkFromTheOneSeed) {
  const ThemeData light = AppTheme::lightTheme();
  const ThemeData dark = AppTheme::darkTheme();
  EXPECT_EQ(light.colorScheme.brightness, Brightness::light);
  EXPECT_EQ(dark.colorScheme.brightness, Brightness::dark);
  EXPECT_TRUE(light.useMaterial3 && dark.useMaterial3);
  // The interface's cut face, then the full one for any other character.
  EXPECT_EQ(light.font.families(),
            (QStringList{QStringLiteral("Halvex Sans CJK SC"), QStringLiteral("Noto Sans CJK SC")}));
  EXPECT_EQ(light.font.families(), dark.font.families());
  EXPECT_EQ(light.visualDensity.horizontal, dark.visualDensity.horizontal);

  // The seed is a blue: both primaries keep its hue.
  const int seedHue = QColor::fromRgb(AppTheme::seedColor).hsvHue();
  for (const ThemeData* t : {&light, &dark}) {
    // A plain difference of degrees is enough for a blue, which lies far from where hue wraps at
    // 360.
    EXPECT_NEAR(t->colorScheme.primary.hsvHue(), seedHue, 20);
    // Saturation runs to 255. Near grey, hue means little, so the hue check needs this one beside
    // it.
    EXPECT_GT(t->colorScheme.primary.hsvSaturation(), 60);
  }
  EXPECT_GT(luminance(light.colorScheme.surface), 0.8);
  EXPECT_LT(luminance(dark.colorScheme.surface), 0.02);
  EXPECT_LT(luminance(light.colorScheme.primary), luminance(dark.colorScheme.primary));
}

TEST(AppThemeTest, TextIsReadableOnItsBackground) {
  for (const ThemeData& t : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
    const ColorScheme& c = t.colorScheme;
    const std::pair<QColor, QColor> pairs[] = {
        {c.onSurface, c.surface},
        {c.onPrimary, c.primary},
        {c.onPrimaryContainer, c.primaryContainer},
        {c.onSecondaryContainer, c.secondaryContainer},
        {c.onError, c.error},
        {c.onSurfaceVariant, c.surfaceVariant},
        {c.onInverseSurface, c.inverseSurface},
    };
    // 4.5 is the WCAG AA minimum for normal text.
    for (const auto& [fg, bg] : pairs) EXPECT_GE(contrast(fg, bg), 4.5) << fg.name().toStdString() << " on " << bg.name().toStdString();
    const QPalette p = t.palette();
    EXPECT_GE(contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)), 4.5);
    EXPECT_GE(contrast(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)), 4.5);
    EXPECT_LT(p.color(QPalette::Disabled, QPalette::Text).alphaF(), 0.5);
  }
}

// CIE L*a*b* distance: about 2 is just noticeable side by side, 20 tells two small symbols apart
// at a glance.
double labDistance(const QColor& x, const QColor& y) {
  // Goes from linear RGB to XYZ, scales by the D65 white and then to Lab. White has Y = 1, so fy
  // needs no divisor.
  auto lab = [](const QColor& c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double r = lin(c.redF()), g = lin(c.greenF()), b = lin(c.blueF());
    // The cube root is too steep near black, so a straight line takes over there. f(0) = 16/116
    // makes L exactly 0.
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; };
    const double fx = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
    const double fy = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
    const double fz = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
    return std::array<double, 3>{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
  };
  const auto a = lab(x), b = lab(y);
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// A card's header shows the warning triangle, the lock and the connection dot side by side:
// "wrong password" (amber) must not pass for "hardware warning" (orange), in either look.
TEST(AppThemeTest, TheCardsStatusColoursStayApartAndShowOnTheHeader) {
  for (const ThemeData& t : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
    const bool dark = t.colorScheme.brightness == Brightness::dark;
    SCOPED_TRACE(dark ? "dark" : "light");
    const StatusColors s = StatusColors::forBrightness(t.colorScheme.brightness);
    const struct {
      const char* what;
      QColor a, b;
    } pairs[] = {{"amber / warning", s.booting, s.warning},
                 {"amber / online", s.booting, s.online},
                 {"amber / error", s.booting, s.error},
                 {"warning / error", s.warning, s.error}};
    for (const auto& p : pairs)
      EXPECT_GE(labDistance(p.a, p.b), 20)
          << p.what << ": " << p.a.name().toStdString() << " " << p.b.name().toStdString();
    // The two looks use different surface roles for the header, so each is measured against its
    // own.
    const QColor header = dark ? t.colorScheme.surfaceContainer : t.colorScheme.surfaceContainerHigh;
    // 3.0 is the WCAG minimum for graphics, lower than for text.
    for (const QColor& symbol : {s.booting, s.warning, s.online, s.error, s.info})
      EXPECT_GE(contrast(symbol, header), 3.0) << symbol.name().toStdString() << " on " << header.name().toStdString();
  }
}

TEST(AppThemeTest, BlendGoesFromOneToTheOther) {
  const QPalette a = AppTheme::lightTheme().palette(), b = AppTheme::darkTheme().palette();
  EXPECT_EQ(blendPalettes(a, b, 0).color(QPalette::Window), a.color(QPalette::Window));
  EXPECT_EQ(blendPalettes(a, b, 1).color(QPalette::Window), b.color(QPalette::Window));
  // The strict comparisons below hold only while the blend is a real mix: returning either end
  // unchanged would fail one of them.
  const double mid = luminance(blendPalettes(a, b, 0.5).color(QPalette::Window));
  EXPECT_LT(mid, luminance(a.color(QPalette::Window)));
  EXPECT_GT(mid, luminance(b.color(QPalette::Window)));
}

}  // namespace
}  // namespace halvex
