/*
 * Paints a track and over it either the filled fraction or a sweeping segment. The value and the
 * visibility together decide whether the timer runs, so each change of either goes through one
 * check; the timer only advances a phase, from which painting derives the segment's place.
 */
#include "ui/controls/linear_progress.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

#include "ui/theme/app_theme.h"

namespace halvex {

namespace {
constexpr int kFrameMs = 30;
// At 30 ms a frame, one sweep takes 3 s.
constexpr int kCycle = 100;  // frames of one sweep of the indeterminate segment
}  // namespace

LinearProgress::LinearProgress(ColorRole bar, ColorRole track, QWidget* parent)
    : QWidget(parent), _bar(std::move(bar)), _track(std::move(track)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(6);
  _timer.setInterval(kFrameMs);
  connect(&_timer, &QTimer::timeout, this, [this] {
    _phase = (_phase + 1) % kCycle;
    update();
  });
}

void LinearProgress::setValue(std::optional<double> fraction) {
  // Out-of-range fractions are clamped, so 1.7 fills the bar and no more.
  if (fraction) fraction = std::clamp(*fraction, 0.0, 1.0);
  _value = fraction;
  updateTimer();
  update();
}

void LinearProgress::setColors(ColorRole bar, ColorRole track) {
  _bar = std::move(bar);
  _track = std::move(track);
  update();
}

void LinearProgress::updateTimer() {
  if (isVisible() && !_value)
    _timer.start();
  else
    _timer.stop();
}

void LinearProgress::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  updateTimer();
}

void LinearProgress::hideEvent(QHideEvent* event) {
  // The widget already counts as not visible here, so the check stops the timer.
  QWidget::hideEvent(event);
  updateTimer();
}

void LinearProgress::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) update();
  QWidget::changeEvent(event);
}

void LinearProgress::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QRectF r = QRectF(rect());
  const qreal radius = r.height() / 2;
  // An empty colour function falls back to the theme's colour.
  p.setBrush(_track ? _track() : AppTheme::current().surfaceContainerHighest);
  p.drawRoundedRect(r, radius, radius);
  p.setBrush(_bar ? _bar() : AppTheme::current().primary);
  if (_value) {
    if (*_value > 0) p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * *_value, r.height()), radius, radius);
    return;
  }
  // A segment of 40 % sweeping from left to right, cut at both ends.
  const qreal segment = r.width() * 0.4;
  // The segment starts just outside the left edge and travels the width plus its own length. At
  // width 140 it is 56 long: phase 0 starts at -56 and shows nothing, phase 50 starts at 42, in
  // the middle.
  const qreal start = -segment + (r.width() + segment) * _phase / kCycle;
  const QRectF piece = QRectF(start, r.top(), segment, r.height()).intersected(r);
  if (!piece.isEmpty()) p.drawRoundedRect(piece, radius, radius);
}

}  // namespace halvex
