/*
 * Paints a row of equal tabs and turns a left-button release over one into a selection. Mouse and
 * code both go through setCurrentIndex, which repaints and emits currentChanged. Painting and hit
 * testing share tabRect, so a tab responds exactly where it is drawn.
 */
#include "features/workspace/presentation/widgets/control_bar/bar_tab_strip.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/theme/app_theme.h"

namespace halvex {

BarTabStrip::BarTabStrip(const QStringList& tabs, QWidget* parent) : QWidget(parent), _tabs(tabs) {
  setObjectName(QStringLiteral("ControlBarTabs"));
  setFocusPolicy(Qt::NoFocus);
  setFixedHeight(36);
  setCursor(Qt::PointingHandCursor);
}

void BarTabStrip::setCurrentIndex(int index) {
  // A click on the current tab ends here, so listeners hear real changes only.
  if (index == _current || index < 0 || index >= _tabs.size()) return;
  _current = index;
  update();
  Q_EMIT currentChanged(index);
}

QRect BarTabStrip::tabRect(int index) const {
  // At least 1, so that an empty strip does not divide by zero.
  const int n = std::max<qsizetype>(1, _tabs.size());
  // Both edges come from the full width, so rounding leaves no gap: 320 with three tabs gives
  // edges 0, 106, 213 and 320.
  const int x0 = width() * index / n;
  const int x1 = width() * (index + 1) / n;
  return {x0, 0, x1 - x0, height()};
}

QSize BarTabStrip::sizeHint() const { return {320, 36}; }

void BarTabStrip::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), c.surfaceContainerLow);
  p.setPen(QPen(c.outlineVariant, 1));
  p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
  for (int i = 0; i < _tabs.size(); ++i) {
    const QRect r = tabRect(i);
    const bool current = i == _current;
    QFont f = font();
    f.setPixelSize(13);
    f.setWeight(current ? QFont::Bold : QFont::Medium);
    p.setFont(f);
    p.setPen(current ? c.primary : c.onSurfaceVariant);
    p.drawText(r, Qt::AlignCenter, _tabs[i]);
    if (current) {
      // 24 wider than the caption, but at least 16 narrower than the tab.
      const int w = std::min(r.width() - 16, QFontMetrics(f).horizontalAdvance(_tabs[i]) + 24);
      p.setPen(Qt::NoPen);
      p.setBrush(c.primary);
      p.drawRoundedRect(QRectF(r.center().x() - w / 2.0, height() - 3, w, 3), 1.5, 1.5);
    }
  }
}

void BarTabStrip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  for (int i = 0; i < _tabs.size(); ++i)
    if (tabRect(i).contains(event->position().toPoint())) setCurrentIndex(i);
}

}  // namespace halvex
