#pragma once

#include <QCheckBox>
#include <QPointF>

class QPainter;

namespace halvex {

// The check box of the computer view's rows, result tiles and select-all box and of the
// projector discovery's results: 18 px, the primary colour with a check mark when ticked, an
// outline otherwise.
void paintCheckBox(QPainter* painter, QPointF topLeft, bool checked);

// A check box with a label, painted as above in the theme's colours (Fusion's own box nearly
// vanishes on the dark surface).
class ThemedCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  using QCheckBox::QCheckBox;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace halvex
