/*
 * Sets up a vertically scrolling area and keeps its scroll bar's style sheet in the theme's
 * colours, built at construction and rebuilt on a palette change if the handle colour differs.
 */
#include "features/workspace/presentation/widgets/control_bar/bar_scroll_area.h"

#include <QEvent>
#include <QScrollBar>

#include "ui/theme/app_theme.h"
#include "ui/theme/colors.h"

namespace halvex {

BarScrollArea::BarScrollArea(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);
  verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
  styleScrollBar();
}

// Not virtual in QScrollArea: a call through a QScrollArea pointer would skip this version and
// leave the fill on.
void BarScrollArea::setWidget(QWidget* widget) {
  QScrollArea::setWidget(widget);
  // QScrollArea fills the widget with the window colour; the bar paints its own.
  widget->setAutoFillBackground(false);
}

void BarScrollArea::styleScrollBar() {
  const ColorScheme& c = AppTheme::current();
  const QString handle = withAlpha(c.onSurfaceVariant, 0.45).name(QColor::HexArgb);
  const QString hover = withAlpha(c.onSurfaceVariant, 0.7).name(QColor::HexArgb);
  // A new style sheet makes Qt style the bar again, so an unchanged colour stops here. Comparing
  // the handle is enough, since the hover colour comes from the same theme colour.
  if (_styledFor == handle) return;
  _styledFor = handle;
  verticalScrollBar()->setStyleSheet(
      QStringLiteral("QScrollBar:vertical{background:transparent;width:8px;margin:2px 2px 2px 0;}"
                     "QScrollBar::handle:vertical{background:%1;border-radius:3px;min-height:32px;}"
                     "QScrollBar::handle:vertical:hover{background:%2;}"
                     "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
                     "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}")
          .arg(handle, hover));
}

void BarScrollArea::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) styleScrollBar();
  QScrollArea::changeEvent(event);
}

}  // namespace halvex
