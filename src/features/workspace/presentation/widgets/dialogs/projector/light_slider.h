#pragma once

#include <QSlider>

namespace halvex {

// The brightness dialog's slider: a 4-px track and an 18-px round handle in the primary
// colour, visible from a distance. Its own style draws it from the theme at paint time and
// gives the handle the size the pointer takes.
class LightSlider : public QSlider {
  Q_OBJECT
 public:
  explicit LightSlider(QWidget* parent = nullptr);
};

}  // namespace halvex
