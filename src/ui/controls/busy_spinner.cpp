#include "ui/controls/busy_spinner.h"

#include <QPainter>
#include <QTimer>

#include "ui/theme/app_theme.h"

namespace halvex {

namespace {
constexpr int kStepMs = 40;
constexpr int kStepDegrees = 12;

void drawArc(QPainter& p, const QRectF& box, int angle, const QColor& color, qreal width) {
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(color, width);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  const qreal inset = width / 2 + 0.5;
  p.drawArc(box.adjusted(inset, inset, -inset, -inset), -angle * 16, 270 * 16);
}
}  // namespace

BusySpinner::BusySpinner(int diameter, QWidget* parent)
    : QWidget(parent), _diameter(diameter), _timer(new QTimer(this)) {
  setObjectName(QStringLiteral("BusySpinner"));
  setFixedSize(diameter, diameter);
  _timer->setInterval(kStepMs);
  connect(_timer, &QTimer::timeout, this, [this] {
    _angle = (_angle + kStepDegrees) % 360;
    update();
  });
}

QPixmap BusySpinner::frame(int diameter, int angle, const QColor& color, qreal devicePixelRatio) {
  QPixmap pm(QSize(diameter, diameter) * devicePixelRatio);
  pm.setDevicePixelRatio(devicePixelRatio);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  drawArc(p, QRectF(0, 0, diameter, diameter), angle, color, std::max(2.0, diameter / 9.0));
  return pm;
}

void BusySpinner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  drawArc(p, QRectF(rect()), _angle, AppTheme::current().primary, std::max(2.0, _diameter / 10.0));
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
