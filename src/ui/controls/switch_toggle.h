#pragma once

#include <QCheckBox>

namespace halvex {

// An on/off switch: a track with a knob in the theme's colours; the whole box takes the click.
class SwitchToggle : public QCheckBox {
 public:
  explicit SwitchToggle(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint&) const override { return true; }
};

}  // namespace halvex
