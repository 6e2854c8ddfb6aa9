#include "ui/controls/switch_toggle.h"

#include "ui/theme/app_theme.h"

#include <QPainter>

namespace halvex {

SwitchToggle::SwitchToggle(QWidget* parent) : QCheckBox(parent) {
  setFixedSize(44, 26);
  setCursor(Qt::PointingHandCursor);
}

void SwitchToggle::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(isChecked() ? Qt::NoPen : QPen(c.outline, 1.5));
  p.setBrush(isChecked() ? c.primary : c.surfaceContainerHighest);
  p.drawRoundedRect(QRectF(1, 3, 42, 20), 10, 10);
  p.setPen(Qt::NoPen);
  p.setBrush(isChecked() ? c.onPrimary : c.outline);
  const double r = isChecked() ? 7 : 5;
  p.drawEllipse(QPointF(isChecked() ? 33 : 11, 13), r, r);
}

}  // namespace halvex
