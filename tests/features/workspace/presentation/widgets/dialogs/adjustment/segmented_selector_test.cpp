// The segments of a selector keep the look of the theme shown, in both sizes.
#include "features/workspace/presentation/widgets/dialogs/adjustment/segmented_selector.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include "support/gui_theme_switch.h"

namespace halvex {
namespace {

TEST(SegmentedSelectorTest, SegmentsFollowAThemeChange) {
  for (const bool compact : {false, true}) {
    SCOPED_TRACE(compact);
    SegmentedSelector selector({QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")}, compact);
    selector.setSelected(1);
    const SheetLook look = compact ? SheetLook::compactSelectorSegment : SheetLook::selectorSegment;
    // Looks up the theme at the time of the call, so the same check serves before, during and
    // after the switch.
    const auto showsTheTheme = [&] {
      for (int i = 0; i < 3; ++i) EXPECT_TRUE(test::showsSheetLook(selector.segment(i), look)) << i;
    };
    showsTheTheme();
    {
      // The light theme ends with this block. The selector is built once and lives through both
      // changes, so the last check covers the way back too.
      test::LightThemeForScope light;
      showsTheTheme();
      // Looks for an actual light colour in the selected segment's sheet, independent of the
      // helper's comparison.
      EXPECT_TRUE(selector.segment(1)->styleSheet().contains(
          AppTheme::lightTheme().colorScheme.secondaryContainer.name()));
    }
    showsTheTheme();
    EXPECT_EQ(selector.segment(0)->property("segment").toString(), "first");
    EXPECT_EQ(selector.segment(1)->property("segment").toString(), "middle");
    EXPECT_EQ(selector.segment(2)->property("segment").toString(), "last");
  }
}

}  // namespace
}  // namespace halvex
