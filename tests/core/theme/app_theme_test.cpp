/*
 * Checks that the light and dark themes share one seed colour and font, keep text legible and
 * blend smoothly. Two helpers reduce colours to luminance and contrast, so the tests state limits
 * instead of exact colours and tolerate small changes of tone.
 */
#include "core/theme/app_theme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace halvex {
namespace {

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted. The
// weights add up to 1, so black gives 0 and white 1.
double luminance(const QColor& c) {
  auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

// The lighter colour goes on top, so the order of arguments does not matter. White on black gives
// 1.05 / 0.05 = 21, equal colours give 1.
double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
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
    // A tolerance in degrees; a blue hue lies far from the wrap at 360, so a plain difference is
    // enough.
    EXPECT_NEAR(t->colorScheme.primary.hsvHue(), seedHue, 20);
    // On a scale of 0 to 255; a greyish primary would fail.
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
    // 4.5 is the WCAG AA minimum for text of normal size.
    for (const auto& [fg, bg] : pairs) EXPECT_GE(contrast(fg, bg), 4.5) << fg.name().toStdString() << " on " << bg.name().toStdString();
    const QPalette p = t.palette();
    EXPECT_GE(contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)), 4.5);
    EXPECT_GE(contrast(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)), 4.5);
    // Disabled text is marked by transparency, so it is exempt from the contrast limit.
    EXPECT_LT(p.color(QPalette::Disabled, QPalette::Text).alphaF(), 0.5);
  }
}

TEST(AppThemeTest, BlendGoesFromOneToTheOther) {
  const QPalette a = AppTheme::lightTheme().palette(), b = AppTheme::darkTheme().palette();
  EXPECT_EQ(blendPalettes(a, b, 0).color(QPalette::Window), a.color(QPalette::Window));
  EXPECT_EQ(blendPalettes(a, b, 1).color(QPalette::Window), b.color(QPalette::Window));
  // Luminance, unlike a single channel, shows that the midpoint lies between the two ends whatever
  // their hues.
  const double mid = luminance(blendPalettes(a, b, 0.5).color(QPalette::Window));
  EXPECT_LT(mid, luminance(a.color(QPalette::Window)));
  EXPECT_GT(mid, luminance(b.color(QPalette::Window)));
}

}  // namespace
}  // namespace halvex
