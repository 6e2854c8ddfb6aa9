/*
 * Draws a horizontal slider as a thin track with a round handle, in the theme's colours of the
 * moment. The style fixes one geometry in subControlRect and uses it both for painting and for
 * what QSlider asks about the handle, so the picture and the pointer's target agree. Everything
 * that is not a slider falls through to Fusion. The slider's constructor installs its own instance
 * of the style.
 */
#include "features/workspace/presentation/widgets/dialogs/projector/light_slider.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include "ui/theme/app_theme.h"
#include "ui/theme/colors.h"

namespace halvex {

namespace {

constexpr int kTrack = 4;
constexpr int kHandle = 18;

class LightSliderStyle : public QProxyStyle {
 public:
  LightSliderStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  // QSlider uses this length when it turns pointer movement into values, so it must stay equal to
  // the handle width in subControlRect, or the handle drifts from the pointer.
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_SliderLength) return kHandle;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override {
    if (control == CC_Slider) {
      const auto* slider = static_cast<const QStyleOptionSlider*>(option);
      const QRect r = slider->rect;
      if (sub == SC_SliderGroove) return QRect(r.x(), r.y() + (r.height() - kTrack) / 2, r.width(), kTrack);
      if (sub == SC_SliderHandle) {
        // The handle travels over the width less its own size, so it stays inside at both ends:
        // 218 px wide, 0 to 100, position 50 gives x = 100 of 200.
        const int x = sliderPositionFromValue(slider->minimum, slider->maximum, slider->sliderPosition,
                                              r.width() - kHandle, slider->upsideDown);
        return QRect(r.x() + x, r.y() + (r.height() - kHandle) / 2, kHandle, kHandle);
      }
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* p,
                          const QWidget* widget) const override {
    if (control != CC_Slider) {
      QProxyStyle::drawComplexControl(control, option, p, widget);
      return;
    }
    const ColorScheme& c = AppTheme::current();
    const QRect groove = subControlRect(control, option, SC_SliderGroove, widget);
    const QRect handle = subControlRect(control, option, SC_SliderHandle, widget);
    QRect done = groove;
    // The filled part ends under the middle of the handle, which is painted last and covers that
    // end.
    done.setRight(handle.x() + kHandle / 2);
    const QColor active = option->state & State_Enabled ? c.primary : withAlpha(c.onSurface, disabledAlpha);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(c.outlineVariant);
    p->drawRoundedRect(QRectF(groove), kTrack / 2, kTrack / 2);
    p->setBrush(active);
    p->drawRoundedRect(QRectF(done), kTrack / 2, kTrack / 2);
    p->drawRoundedRect(QRectF(handle), kHandle / 2, kHandle / 2);
    p->restore();
  }
};

}  // namespace

LightSlider::LightSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  auto* style = new LightSliderStyle;
  // QWidget::setStyle does not take ownership, so the slider is made the parent and deletes the
  // style with itself.
  style->setParent(this);
  setStyle(style);
  setCursor(Qt::PointingHandCursor);
}

}  // namespace halvex
