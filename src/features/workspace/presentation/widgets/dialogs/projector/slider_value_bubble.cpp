/*
 * Shows a slider's value in a bubble above its handle during a drag. Pressing the handle and each
 * value change while it is down call follow, which refreshes the text, asks the slider's style
 * where the handle is and moves the bubble there; releasing hides it. The bubble is a child of the
 * slider's window, so it can reach beyond the slider's own rectangle.
 */
#include "features/workspace/presentation/widgets/dialogs/projector/slider_value_bubble.h"

#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include "ui/theme/app_theme.h"

namespace halvex {

namespace {
constexpr int kBoxHeight = 24;
constexpr int kPointer = 5;
constexpr int kGap = 2;
}  // namespace

SliderValueBubble::SliderValueBubble(QSlider* slider, std::function<QString(int)> text)
    : QWidget(slider->window()), _slider(slider), _format(std::move(text)) {
  setObjectName(QStringLiteral("SliderValueBubble"));
  // The bubble lies over other widgets and must not catch their mouse events.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont f = font();
  f.setPixelSize(12);
  f.setWeight(QFont::Medium);
  setFont(f);
  hide();
  connect(slider, &QSlider::sliderPressed, this, &SliderValueBubble::follow);
  connect(slider, &QSlider::valueChanged, this, [this] {
    // Changes made by keys or code, with the handle not held, do not bring the bubble up.
    if (_slider && _slider->isSliderDown()) follow();
  });
  connect(slider, &QSlider::sliderReleased, this, &QWidget::hide);
}

void SliderValueBubble::follow() {
  // The QPointer turns null if the slider is deleted before the bubble.
  if (!_slider || !_slider->isVisible()) return;
  _text = _format ? _format(_slider->value()) : QString::number(_slider->value());
  QStyleOptionSlider option;
  option.initFrom(_slider);
  option.orientation = _slider->orientation();
  option.minimum = _slider->minimum();
  option.maximum = _slider->maximum();
  option.sliderPosition = _slider->sliderPosition();
  option.sliderValue = _slider->value();
  option.upsideDown = _slider->invertedAppearance();
  option.subControls = QStyle::SC_SliderHandle;
  const QRect handle = _slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, _slider);
  const int width = std::max(40, fontMetrics().horizontalAdvance(_text) + 16);
  const QPoint top = _slider->mapTo(parentWidget(), QPoint(handle.center().x(), handle.top()));
  // Stacks gap, pointer and box above the handle: for a handle top at y = 100 the bubble starts at
  // 100 - 2 - 5 - 24 = 69 and its tip ends at 98.
  setGeometry(top.x() - width / 2, top.y() - kGap - kPointer - kBoxHeight, width, kBoxHeight + kPointer);
  show();
  raise();
  // The text can change while the geometry stays the same, which alone would cause no repaint.
  update();
}

void SliderValueBubble::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(0, 0, width(), kBoxHeight);
  QPainterPath path;
  path.addRoundedRect(box, kBoxHeight / 2.0, kBoxHeight / 2.0);
  const double mid = width() / 2.0;
  QPainterPath pointer;
  // The pointer starts one pixel inside the box, so the two shapes overlap and unite without a
  // seam.
  pointer.moveTo(mid - kPointer, kBoxHeight - 1);
  pointer.lineTo(mid, kBoxHeight + kPointer);
  pointer.lineTo(mid + kPointer, kBoxHeight - 1);
  pointer.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(c.primary);
  p.drawPath(path.united(pointer));
  p.setPen(c.onPrimary);
  p.drawText(box, Qt::AlignCenter, _text);
}

}  // namespace halvex
