/*
 * One free function draws the box from the theme's current colour roles, and the labelled widget
 * calls it, then adds its text beside it. Both read the roles at paint time, so a repaint is
 * enough to follow a theme change. The size hint and the painting share the same box and gap
 * constants and must stay in step.
 */
#include "ui/theme/check_box_painting.h"

#include <QPaintDevice>
#include <QPainter>

#include "ui/theme/app_theme.h"
#include "ui/theme/colors.h"
#include "ui/icons.h"

namespace halvex {

namespace {
constexpr int kBox = 18;
constexpr int kGap = 8;
}  // namespace

void paintCheckBox(QPainter* p, QPointF topLeft, bool checked) {
  const ColorScheme& c = AppTheme::current();
  const QRectF box(topLeft, QSizeF(kBox, kBox));
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  if (checked) {
    p->setPen(Qt::NoPen);
    p->setBrush(c.primary);
    p->drawRoundedRect(box, 3, 3);
    // The mark is 16 px in a box of 18, one pixel in on each side, and is requested at the
    // device's pixel ratio to stay sharp.
    p->drawPixmap(box.adjusted(1, 1, -1, -1).toRect(),
                  tintedPixmap(QStringLiteral("check"), c.onPrimary, kBox - 2, p->device()->devicePixelRatioF()));
  } else {
    // A 2 px pen straddles its path, so insetting by 1 keeps the outer edge on the 18 px box;
    // radius 2 on the path gives the filled box's 3 outside.
    p->setPen(QPen(c.onSurfaceVariant, 2));
    p->setBrush(Qt::NoBrush);
    p->drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
  }
  p->restore();
}

QSize ThemedCheckBox::sizeHint() const {
  const QFontMetrics fm = fontMetrics();
  // A label 50 wide and 20 high gives 18 + 8 + 50 + 2 = 78 by 20 + 4 = 24.
  return {kBox + kGap + fm.horizontalAdvance(text()) + 2, std::max(kBox, fm.height()) + 4};
}

void ThemedCheckBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintCheckBox(&p, QPointF(0, (height() - kBox) / 2.0), isChecked());
  QColor text = AppTheme::current().onSurface;
  if (!isEnabled()) text = withAlpha(text, disabledAlpha);
  p.setPen(text);
  p.drawText(QRect(kBox + kGap, 0, width() - kBox - kGap, height()), Qt::AlignLeft | Qt::AlignVCenter, this->text());
}

}  // namespace halvex
