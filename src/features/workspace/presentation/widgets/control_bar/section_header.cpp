/*
 * Draws a section title with a rule after it and, if collapsible, keeps an expanded state that
 * starts as false. Clicks and outside callers both go through setExpanded, which repaints and
 * emits toggled; showing or hiding the section's content is left to whoever listens.
 */
#include "features/workspace/presentation/widgets/control_bar/section_header.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/icons.h"
#include "ui/theme/app_theme.h"

namespace halvex {

SectionHeader::SectionHeader(const QString& title, bool collapsible, QWidget* parent)
    : QWidget(parent), _title(title), _collapsible(collapsible) {
  setObjectName(QStringLiteral("header:") + title);
  setFocusPolicy(Qt::NoFocus);
  if (collapsible) setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SectionHeader::setExpanded(bool expanded) {
  // Setting the same state again emits nothing, so a listener may call back with the value it
  // received without starting a loop.
  if (expanded == _expanded) return;
  _expanded = expanded;
  update();
  Q_EMIT toggled(_expanded);
}

QSize SectionHeader::sizeHint() const { return {200, _collapsible ? 34 : 30}; }

void SectionHeader::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  int x = 0;
  if (_collapsible) {
    const QString arrow = _expanded ? QStringLiteral("chevron_down") : QStringLiteral("chevron_right");
    p.drawPixmap(QPoint(0, (height() - 18) / 2), tintedPixmap(arrow, c.primary, 18, devicePixelRatioF()));
    x = 22;
  }
  QFont f = font();
  f.setPixelSize(13);
  f.setWeight(QFont::Bold);
  const QFontMetrics fm(f);
  p.setFont(f);
  p.setPen(c.primary);
  // The 24 pixels held back keep room for the rule after a long title: at width 200 with an arrow
  // the text gets at most 154, so the rule starts no later than 22 + 154 + 10 = 186.
  const QString shown = fm.elidedText(_title, Qt::ElideRight, std::max(0, width() - x - 24));
  p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
  const int ruleX = x + fm.horizontalAdvance(shown) + 10;
  if (ruleX < width()) {
    p.setPen(QPen(c.outlineVariant, 1));
    p.drawLine(QPointF(ruleX, height() / 2.0 + 0.5), QPointF(width(), height() / 2.0 + 0.5));
  }
}

void SectionHeader::mouseReleaseEvent(QMouseEvent* event) {
  // The click counts on release and only inside the header, so dragging off it before letting go
  // cancels the toggle.
  if (_collapsible && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    setExpanded(!_expanded);
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace halvex
