#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QSlider;

namespace halvex {

// The value label of a slider: a small bubble over the handle, shown while the handle is
// dragged and following it.
class SliderValueBubble : public QWidget {
  Q_OBJECT
 public:
  SliderValueBubble(QSlider* slider, std::function<QString(int)> text);

  QString text() const { return _text; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void follow();

  QPointer<QSlider> _slider;
  std::function<QString(int)> _format;
  QString _text;
};

}  // namespace halvex
