#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

namespace halvex {

// A widget that moves while it is shown: the frame timer runs only while it can be seen and
// `animating()` says so; colours are read when painting.
class AnimatedIndicator : public QWidget {
  Q_OBJECT
 public:
  explicit AnimatedIndicator(QWidget* parent = nullptr);

 protected:
  virtual bool animating() const { return true; }
  virtual void advance() = 0;
  void updateTimer();
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QTimer _timer;
};

// A thin bar: the fraction done, or a moving segment while there is no value yet. Colours
// are read when painting, so they follow the theme.
class LinearProgress : public AnimatedIndicator {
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
  bool animating() const override { return !_value; }
  void advance() override;

 private:
  ColorRole _bar;
  ColorRole _track;
  std::optional<double> _value;
  int _phase = 0;
};

// A small turning arc in the primary colour.
class SmallSpinner : public AnimatedIndicator {
  Q_OBJECT
 public:
  explicit SmallSpinner(int size = 16, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {_size, _size}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void advance() override;

 private:
  int _size;
  int _angle = 0;
};

}  // namespace halvex
