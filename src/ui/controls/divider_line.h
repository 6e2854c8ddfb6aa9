#pragma once

#include <QFrame>

namespace halvex {

// A one-pixel line across its width in the theme's outline-variant colour, read at paint time
// so that a theme change repaints it.
class DividerLine : public QFrame {
  Q_OBJECT
 public:
  explicit DividerLine(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace halvex
