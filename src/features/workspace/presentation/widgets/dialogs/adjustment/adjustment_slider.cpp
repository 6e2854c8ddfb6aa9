#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_slider.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

#include "ui/controls/number_text.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/colors.h"

namespace halvex {

AdjustmentSlider::AdjustmentSlider(double min, double max, int divisions, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), _min(min), _max(max), _divisions(std::max(1, divisions)) {
  setRange(0, _divisions);
  setSingleStep(1);
  setPageStep(std::max(1, _divisions / 10));
  setTickPosition(QSlider::NoTicks);
  setTracking(true);
  setMinimumWidth(120);
  setMinimumHeight(22);
  connect(this, &QSlider::valueChanged, this, &AdjustmentSlider::moved);
  connect(this, &QSlider::sliderReleased, this, [this] { emit valueCommitted(currentValue()); });
}

double AdjustmentSlider::valueAt(int position) const {
  if (position >= _divisions) return _max;
  return _min + (_max - _min) * position / _divisions;
}

double AdjustmentSlider::currentValue() const { return valueAt(value()); }

int AdjustmentSlider::positionFor(double v) const {
  const double clamped = std::clamp(std::isfinite(v) ? v : _min, _min, _max);
  return static_cast<int>(roundHalfAwayFromZero((clamped - _min) / (_max - _min) * _divisions));
}

void AdjustmentSlider::showValue(double v) {
  const int position = positionFor(v);
  if (position == value()) return;
  _syncing = true;
  setValue(position);
  _syncing = false;
}

void AdjustmentSlider::setTint(const QColor& color) {
  _tint = color;
  update();
}

void AdjustmentSlider::paintEvent(QPaintEvent*) {
  // Drawn over the style's own handle box, so the pointer takes the handle where it is seen.
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
  const ColorScheme& c = AppTheme::current();
  QColor active = _tint.isValid() ? _tint : c.primary;
  QColor rest = c.outlineVariant;
  if (!isEnabled()) {
    active = c.onSurface;
    active = withAlpha(active, disabledAlpha);
    rest.setAlphaF(0.5f);
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double half = handle.width() / 2.0;
  const double cy = height() / 2.0;
  const double x = handle.center().x() + 0.5;
  p.setPen(Qt::NoPen);
  p.setBrush(rest);
  p.drawRoundedRect(QRectF(half, cy - 2, width() - 2 * half, 4), 2, 2);
  p.setBrush(active);
  p.drawRoundedRect(QRectF(half, cy - 2, std::max(0.0, x - half), 4), 2, 2);
  if (hasFocus() && isEnabled()) {
    QColor ring = active;
    ring.setAlphaF(0.25f);
    p.setBrush(ring);
    p.drawEllipse(QPointF(x, cy), 11, 11);
  }
  p.setPen(QPen(c.surfaceContainerHigh, 2));
  p.setBrush(active);
  p.drawEllipse(QPointF(x, cy), isSliderDown() ? 8 : 7, isSliderDown() ? 8 : 7);
}

void AdjustmentSlider::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) update();
  QSlider::changeEvent(event);
}

void AdjustmentSlider::moved(int position) {
  if (_syncing) return;
  const double v = valueAt(position);
  QPointer<AdjustmentSlider> self(this);
  emit valueMoved(v);
  if (!self) return;  // the owner rebuilt its rows
  if (_inPress) {
    // A press may jump the handle and then hold it: whether that change is finished is known
    // only once the press has been handled.
    _changedInPress = true;
    return;
  }
  if (!isSliderDown()) emit valueCommitted(v);
}

void AdjustmentSlider::mousePressEvent(QMouseEvent* event) {
  _inPress = true;
  _changedInPress = false;
  QSlider::mousePressEvent(event);
  _inPress = false;
  // A click on the groove steps without holding the handle: a finished change. A press that
  // took hold of the handle ends with its release.
  if (_changedInPress && !isSliderDown()) emit valueCommitted(currentValue());
}

}  // namespace halvex
