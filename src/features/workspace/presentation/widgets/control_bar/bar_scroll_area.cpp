#include "features/workspace/presentation/widgets/control_bar/bar_scroll_area.h"

#include <QScrollBar>

#include "ui/theme/sheet_look.h"

namespace halvex {

BarScrollArea::BarScrollArea(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);
  verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
  setSheetLook(verticalScrollBar(), SheetLook::thinScrollBar);
}

void BarScrollArea::setWidget(QWidget* widget) {
  QScrollArea::setWidget(widget);
  // QScrollArea fills the widget with the window colour; the bar paints its own.
  widget->setAutoFillBackground(false);
}

}  // namespace halvex
