/*
 * Draws a three-quarter arc whose start angle a timer moves on. The timer runs between the show
 * and hide events, so a hidden spinner costs no wake-ups and goes on from its last angle when
 * shown again. The still picture for icons shares the arc drawing but takes its angle from the
 * caller.
 */
#include "ui/controls/busy_spinner.h"

#include <QPainter>
#include <QTimer>

#include "ui/theme/app_theme.h"

namespace halvex {

namespace {
struct Motion {
  int stepMs;
  int stepDegrees;
};
// A full turn takes 30 steps or 1.2 s inline, and 45 steps or 0.72 s on a page.
constexpr Motion kInlineMotion{40, 12};
constexpr Motion kPageMotion{16, 8};

void drawArc(QPainter& p, const QRectF& box, int angle, const QColor& color, qreal width, qreal inset) {
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(color, width);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  // Qt counts sixteenths of a degree, counter-clockwise; the minus makes a growing angle turn
  // clockwise.
  p.drawArc(box.adjusted(inset, inset, -inset, -inset), -angle * 16, 270 * 16);
}

// Half the pen lies outside the path, so the inset keeps the stroke within the box: a width of 2
// gives 1.5.
void drawArc(QPainter& p, const QRectF& box, int angle, const QColor& color, qreal width) {
  drawArc(p, box, angle, color, width, width / 2 + 0.5);
}
}  // namespace

BusySpinner::BusySpinner(Variant variant, int diameter, QWidget* parent)
    : QWidget(parent), _variant(variant), _diameter(diameter), _timer(new QTimer(this)) {
  setObjectName(QStringLiteral("BusySpinner"));
  setFixedSize(diameter, diameter);
  const Motion motion = variant == Variant::page ? kPageMotion : kInlineMotion;
  _timer->setInterval(motion.stepMs);
  connect(_timer, &QTimer::timeout, this, [this, motion] {
    _angle = (_angle + motion.stepDegrees) % 360;
    update();
  });
}

QPixmap BusySpinner::frame(int diameter, int angle, const QColor& color, qreal devicePixelRatio) {
  // Allocated in device pixels but painted in logical ones: diameter 16 at ratio 1.5 gives 24
  // pixels.
  QPixmap pm(QSize(diameter, diameter) * devicePixelRatio);
  pm.setDevicePixelRatio(devicePixelRatio);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  drawArc(p, QRectF(0, 0, diameter, diameter), angle, color, std::max(2.0, diameter / 9.0));
  return pm;
}

void BusySpinner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor color = AppTheme::current().primary;
  if (_variant == Variant::page) {
    const qreal weight = _diameter / 9.0;
    drawArc(p, QRectF(rect()), _angle, color, weight, weight);
  } else {
    drawArc(p, QRectF(rect()), _angle, color, std::max(2.0, _diameter / 10.0));
  }
}

void BusySpinner::showEvent(QShowEvent* event) {
  _timer->start();
  QWidget::showEvent(event);
}

void BusySpinner::hideEvent(QHideEvent* event) {
  _timer->stop();
  QWidget::hideEvent(event);
}

}  // namespace halvex
