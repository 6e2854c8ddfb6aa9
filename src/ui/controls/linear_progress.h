#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

namespace halvex {

// A thin bar: the fraction done, or a moving segment while there is no value yet. Colours
// are read when painting, so they follow the theme; the animation runs only while shown.
class LinearProgress : public QWidget {
  Q_OBJECT
 public:
  using ColorRole = std::function<QColor()>;

  LinearProgress(ColorRole bar, ColorRole track, QWidget* parent = nullptr);

  // None: indeterminate.
  void setValue(std::optional<double> fraction);
  std::optional<double> value() const { return _value; }
  bool isIndeterminate() const { return !_value.has_value(); }
  void setColors(ColorRole bar, ColorRole track);

  QSize sizeHint() const override { return {140, 6}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void updateTimer();

  ColorRole _bar;
  ColorRole _track;
  std::optional<double> _value;
  QTimer _timer;
  int _phase = 0;
};

}  // namespace halvex
