#include "features/workspace/presentation/widgets/dialogs/adjustment/tap_panel.h"

#include <QMouseEvent>

namespace halvex {

void TapPanel::mousePressEvent(QMouseEvent* e) { e->accept(); }

void TapPanel::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit tapped();
}

}  // namespace halvex
