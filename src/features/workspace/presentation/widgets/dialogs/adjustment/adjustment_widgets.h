#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QSlider>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "ui/controls/control_timer.h"

class QButtonGroup;
class QToolButton;
class QTimer;

namespace halvex {

class DialogFrame;
class SleekStepperInput;

// A horizontal slider over [min, max] in `divisions` equal steps that tells a change in
// progress from a finished one. Dragging reports `onChanged` only; the release ends the
// change. A keyboard, wheel or groove change ends at once (QSlider emits no release for
// those), so each reports `onChanged` and then `onChangeEnd`.
class AdjustmentSlider : public QSlider {
 public:
  AdjustmentSlider(double min, double max, int divisions, QWidget* parent = nullptr);

  // Shows `value` clamped into the range, reporting nothing.
  void showValue(double value);
  double currentValue() const;
  double valueAt(int position) const;
  // The handle position that shows `value` (clamped into the range).
  int positionFor(double value) const;
  void setTint(const QColor& color);

  std::function<void(double)> onChanged;
  std::function<void(double)> onChangeEnd;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void moved(int position);
  void report(const std::function<void(double)>& callback, double value);

  double _min, _max;
  int _divisions;
  QColor _tint;
  bool _syncing = false;
  bool _inPress = false;
  bool _changedInPress = false;
};

// A value row: a slider and a stepper field with the same range and step, and an optional
// caption to the left ("R") or above. A value the field reports is applied as a drag to it
// followed by a release.
class SliderStepperRow : public QWidget {
 public:
  enum class Caption { none, left, above };

  SliderStepperRow(const QString& caption, Caption placement, double min, double max, double step, int divisions,
                   QWidget* parent = nullptr);

  // The slider shows `value` clamped, the field `fieldText`.
  void showValue(double value, const QString& fieldText);
  void setTint(const QColor& color);

  AdjustmentSlider* slider() const { return _slider; }
  SleekStepperInput* stepper() const { return _stepper; }

  std::function<void(double)> onChanged;
  std::function<void(double)> onChangeEnd;

 private:
  AdjustmentSlider* _slider;
  SleekStepperInput* _stepper;
};

// Segments of which at most one is chosen. `onChosen` fires only for a segment that was not
// the chosen one.
class SegmentedSelector : public QWidget {
 public:
  SegmentedSelector(const QStringList& captions, bool compact, QWidget* parent = nullptr);

  // -1 (or any value outside the segments) chooses none.
  void setSelected(int index);
  int selected() const { return _selected; }
  QAbstractButton* segment(int index) const;

  std::function<void(int)> onChosen;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void applyStyle();

  QList<QAbstractButton*> _buttons;
  int _selected = -1;
  bool _compact;
};

// An on/off switch.
class ToggleSwitch : public QAbstractButton {
 public:
  explicit ToggleSwitch(QWidget* parent = nullptr);
  QSize sizeHint() const override;

  // Shows the state, reporting nothing.
  void showChecked(bool on);

  std::function<void(bool)> onToggled;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override;

 private:
  bool _syncing = false;
};

// A spinning arc while something loads.
class BusyIndicator : public QWidget {
 public:
  explicit BusyIndicator(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {36, 36}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QTimer* _timer;
  int _angle = 0;
};

// A small flat button showing one of our icons; it takes no focus.
QToolButton* iconButton(const QString& icon, const QColor& color, QWidget* parent);
// The close button at the right of a dialog's title; it closes the dialog as cancel does.
QAbstractButton* addHeaderCloseButton(DialogFrame* dialog);
// Centred, dimmed plain text (a disabled mode's notice).
QLabel* dimmedNotice(const QString& text, QWidget* parent);
// A caption in plain text; bold for headings.
QLabel* captionLabel(const QString& text, bool bold, QWidget* parent);
// A busy indicator centred in a page of its own.
QWidget* busyPage(QWidget* parent);

}  // namespace halvex
