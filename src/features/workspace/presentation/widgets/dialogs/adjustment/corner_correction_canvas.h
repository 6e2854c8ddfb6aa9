#pragma once

#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/platform/clock.h"
#include "ui/controls/control_timer.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/corner_correction_rules.h"

namespace halvex {

// The drawing canvas of the four-corner mode: the corners of the projected image as round
// handles that the pointer drags and the arrow keys move, over the reference rectangle. It
// changes the dialog's corner values in place and hands finished gestures on as `gestureFinished`.
class CornerCorrectionCanvas : public QWidget {
  Q_OBJECT
 public:
  static constexpr int keyDelayMs = 400;
  static constexpr int keyRepeatMs = 40;
  static constexpr qint64 doubleTapUs = 300'000;
  static constexpr double handleRadius = 10;  // canvas units

  CornerCorrectionCanvas(CornerState* state, QWidget* parent = nullptr);
  ~CornerCorrectionCanvas() override;

  void setTimerFactory(ControlTimerFactory factory);
  void setClock(std::shared_ptr<Clock> clock);

  void clearSelection();
  const std::vector<Corner>& selected() const { return _selected; }
  double scale() const { return _scale; }
  std::optional<int> activeKey() const { return _activeKey; }
  // Where a canvas point stands in this widget (tests aim at the handles with it).
  QPointF toWidget(QPointF canvasPoint) const;

  QSize sizeHint() const override { return {480, 300}; }
  QSize minimumSizeHint() const override { return {240, 150}; }

 signals:
  // The corner values changed in place (a drag or a key step under way).
  void cornersMoved();
  // The (code, value) pairs of a finished gesture, to be sent in this order.
  void gestureFinished(const CommandPairs& pairs);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QPointF toCanvas(QPointF widgetPoint) const;
  std::optional<Corner> handleAt(QPointF widgetPoint) const;
  bool isSelected(Corner corner) const;
  void select(Corner corner, bool multi);
  void changed();
  void commitSelected(const std::vector<Corner>& alsoMoved = {});
  void _onHandleTap(Corner corner, bool multi);
  void _onHandleDoubleTap(Corner corner);
  void _onHandlePanStart(Corner corner, bool multi);
  void _onHandlePanUpdate(QPointF pointer);
  void _onHandlePanEnd();
  void _startKeyMovement(int key);
  void _applyStep(QPointF delta);
  void _stopKeyMovement(bool commit);
  void cancelGesture();

  CornerState* _state;
  std::vector<Corner> _selected;  // in the order of selection
  std::map<Corner, QPointF> _dragStart;
  std::optional<QPointF> _dragOrigin;
  double _scale = 1;
  std::optional<Corner> _lastTapCorner;
  std::optional<qint64> _lastTapTime;  // monotonic, µs
  std::optional<int> _activeKey;
  // Corners the held key has moved, so that its release sends them even when they have left
  // the selection meanwhile.
  std::vector<Corner> _keyMoved;
  // The press under way: on a handle or not, and whether it has become a drag.
  bool _pressing = false;
  std::optional<Corner> _pressCorner;
  QPointF _pressPos;
  bool _multiAtPress = false;
  bool _panning = false;

  ControlTimerFactory _timers;
  std::unique_ptr<ControlTimer> _keyDelayTimer;
  std::unique_ptr<ControlTimer> _keyRepeatTimer;
  std::shared_ptr<Clock> _clock;
};

}  // namespace halvex
