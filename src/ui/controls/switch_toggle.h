#pragma once

#include <QCheckBox>

namespace halvex {

// An on/off switch: a track with a knob in the theme's colours; the whole box takes the click.
// It speaks as a check box does: `toggled` for every change, `clicked` for the operator's.
class SwitchToggle : public QCheckBox {
  Q_OBJECT
 public:
  enum class Variant {
    // A 20-px track in a fixed 44x26 box: list rows and settings.
    compact,
    // A 24-px track with a focus ring, centred in whatever height its row gives it: forms.
    regular,
  };

  explicit SwitchToggle(QWidget* parent = nullptr) : SwitchToggle(Variant::compact, parent) {}
  explicit SwitchToggle(Variant variant, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint&) const override { return true; }

 private:
  void paintCompact();
  void paintRegular();

  Variant _variant;
};

}  // namespace halvex
