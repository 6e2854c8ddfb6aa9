#pragma once

#include <QPushButton>

class QVariantAnimation;

namespace halvex {

// A rounded choice of the task editor (target, schedule, weekday): selected while checked. It
// changes its look over the look transition, and a new change turns back from where the last
// one stands.
class ChoicePill : public QPushButton {
  Q_OBJECT
 public:
  explicit ChoicePill(const QString& caption, QWidget* parent = nullptr);

  // 0 = the unselected look, 1 = the selected one; in between while changing.
  double lookProgress() const { return _progress; }
  QVariantAnimation* lookAnimation() const { return _look; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void animateTo(bool selected);

  QVariantAnimation* _look;
  double _progress = 0;
};

}  // namespace halvex
