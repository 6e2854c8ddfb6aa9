#pragma once

#include <QWidget>

namespace halvex {

// A panel whose own taps (those no child takes) are reported as `tapped`.
class TapPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TapPanel(QWidget* parent = nullptr) : QWidget(parent) {}

 signals:
  void tapped();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace halvex
