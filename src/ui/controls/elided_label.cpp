/*
 * Keeps the full text and works out the cut afresh from the current width and font, so a resize
 * needs no stored state. Setters return early when nothing changes.
 */
#include "ui/controls/elided_label.h"

#include <QPainter>
#include <algorithm>

#include "ui/theme/app_theme.h"

namespace halvex {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QWidget(parent), _text(text) {
  // The layout ignores the hinted width, so a long text cannot widen its parent; the height stays
  // at one line of the font.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text) {
  if (text == _text) return;
  _text = text;
  // The size hint is measured from the text, so the layout has to be told as well as the painting.
  updateGeometry();
  update();
}

QString ElidedLabel::shownText() const { return fontMetrics().elidedText(_text, Qt::ElideRight, std::max(0, width())); }

void ElidedLabel::setTone(Tone tone) {
  if (tone == _tone) return;
  _tone = tone;
  update();
}

QSize ElidedLabel::sizeHint() const { return {fontMetrics().horizontalAdvance(_text), fontMetrics().height()}; }
QSize ElidedLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void ElidedLabel::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setPen(_tone == Tone::error ? c.error : _tone == Tone::dimmed ? c.onSurfaceVariant : c.onSurface);
  p.setFont(font());
  p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

}  // namespace halvex
