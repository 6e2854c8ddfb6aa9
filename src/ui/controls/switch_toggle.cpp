#include "ui/controls/switch_toggle.h"

#include "ui/theme/app_theme.h"

#include <QPainter>

namespace halvex {

SwitchToggle::SwitchToggle(Variant variant, QWidget* parent) : QCheckBox(parent), _variant(variant) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  if (_variant == Variant::compact) {
    setFixedSize(44, 26);
  } else {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }
}

QSize SwitchToggle::sizeHint() const { return _variant == Variant::compact ? QSize(44, 26) : QSize(44, 24); }

void SwitchToggle::paintEvent(QPaintEvent*) {
  if (_variant == Variant::compact) {
    paintCompact();
  } else {
    paintRegular();
  }
}

void SwitchToggle::paintCompact() {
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

void SwitchToggle::paintRegular() {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF track = QRectF(0, 0, 44, 24).translated((width() - 44) / 2.0, (height() - 24) / 2.0);
  const bool on = isChecked();
  p.setPen(on ? Qt::NoPen : QPen(c.outline, 1.5));
  p.setBrush(on ? c.primary : c.surfaceContainerHighest);
  p.drawRoundedRect(track.adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
  const double d = on ? 18 : 12;
  const double cx = on ? track.right() - 12 : track.left() + 12;
  p.setPen(Qt::NoPen);
  p.setBrush(on ? c.onPrimary : c.outline);
  p.drawEllipse(QPointF(cx, track.center().y()), d / 2, d / 2);
  if (hasFocus()) {
    p.setPen(QPen(c.primary, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(track.adjusted(-2, -2, 2, 2), 14, 14);
  }
}

}  // namespace halvex
