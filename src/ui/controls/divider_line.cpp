/*
 * Fills a frameless widget, fixed at one pixel high, with a theme colour looked up at each paint.
 */
#include "ui/controls/divider_line.h"

#include <QPainter>

#include "ui/theme/app_theme.h"

namespace halvex {

DividerLine::DividerLine(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  setFixedHeight(1);
}

void DividerLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), AppTheme::current().outlineVariant);
}

}  // namespace halvex
