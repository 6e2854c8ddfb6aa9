/*
 * Turns mouse and arrow-key input on four round handles into changes of a CornerState that it
 * shares with its owner, and paints the quadrilateral they span. A left press is only recorded;
 * the following move or release decides whether it was a drag, a tap or a double tap. Drags and
 * key steps write the state at once and report cornersMoved, while the commands go out later
 * through gestureFinished, when the button or key is released. Drag, key and selection state live
 * in the widget and are dropped when it hides, whereas the corner values stay with the owner.
 */
#include "features/workspace/presentation/widgets/dialogs/adjustment/corner_correction_canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/theme/app_theme.h"

namespace halvex {

namespace {

// Movement (in pixels) after which a press on a handle becomes a drag.
constexpr double kPanSlop = 2.0;

bool multiSelect(Qt::KeyboardModifiers modifiers) {
  return (modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier)) != 0;
}

QPointF lerp(QPointF a, QPointF b, double t) { return a + (b - a) * t; }

}  // namespace

// The state pointer is kept, not copied, so the object behind it must outlive the canvas.
CornerCorrectionCanvas::CornerCorrectionCanvas(CornerState* state, QWidget* parent)
    : QWidget(parent), _state(state), _timers(preciseControlTimers()), _clock(systemClock()) {
  setObjectName(QStringLiteral("CornerCorrectionCanvas"));
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, move events would come only while a button is down, and the cursor could not
  // change over a handle.
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

CornerCorrectionCanvas::~CornerCorrectionCanvas() = default;

// Timers are created on the first key movement, so dropping the old ones here makes the next key
// press take them from the new factory. A held key is stopped first, without sending its corners.
// An empty factory brings back the precise timers.
void CornerCorrectionCanvas::setTimerFactory(ControlTimerFactory factory) {
  _stopKeyMovement(false);
  _keyDelayTimer.reset();
  _keyRepeatTimer.reset();
  _timers = factory ? std::move(factory) : preciseControlTimers();
}

void CornerCorrectionCanvas::setClock(std::shared_ptr<Clock> clock) {
  _clock = clock ? std::move(clock) : systemClock();
}

// ---- geometry

void CornerCorrectionCanvas::resizeEvent(QResizeEvent*) { _scale = canvasScale(QSizeF(size())); }

// The drawing is centred in the widget. At 600 x 400 the scale is 1 and the origin (60, 50), so
// canvas point (80, 50) lands on (140, 100).
QPointF CornerCorrectionCanvas::toWidget(QPointF p) const {
  const QPointF origin((width() - kCanvasWidth * _scale) / 2, (height() - kCanvasHeight * _scale) / 2);
  return origin + p * _scale;
}

QPointF CornerCorrectionCanvas::toCanvas(QPointF w) const {
  const QPointF origin((width() - kCanvasWidth * _scale) / 2, (height() - kCanvasHeight * _scale) / 2);
  // A scale of 0 would divide by zero. The point (0, 0) given instead lies outside the reach of
  // every handle, so handleAt then finds nothing.
  return _scale > 0 ? (w - origin) / _scale : QPointF();
}

std::optional<Corner> CornerCorrectionCanvas::handleAt(QPointF w) const {
  const QPointF p = toCanvas(w);
  // The later handles lie over the earlier ones.
  for (auto it = std::rbegin(kCorners); it != std::rend(kCorners); ++it) {
    const QPointF d = p - positionOf(*_state, *it);
    // The distance is in canvas units, so the area that reacts shrinks together with the painted
    // handle.
    if (std::hypot(d.x(), d.y()) <= handleRadius) return *it;
  }
  return std::nullopt;
}

// ---- selection

bool CornerCorrectionCanvas::isSelected(Corner corner) const {
  return std::find(_selected.begin(), _selected.end(), corner) != _selected.end();
}

// With `multi`, a corner already selected stays as it is; taking it out again is left to the tap
// handler.
void CornerCorrectionCanvas::select(Corner corner, bool multi) {
  if (!multi) {
    _selected = {corner};
  } else if (!isSelected(corner)) {
    _selected.push_back(corner);
  }
}

void CornerCorrectionCanvas::clearSelection() {
  _selected.clear();
  update();
}

void CornerCorrectionCanvas::changed() {
  update();
  emit cornersMoved();
}

// Sends both values of each selected corner, moved or not, then those of corners in `alsoMoved`
// that are no longer selected. Two corners give four pairs. With no corners no signal goes out.
void CornerCorrectionCanvas::commitSelected(const std::vector<Corner>& alsoMoved) {
  CommandPairs pairs;
  std::vector<Corner> corners = _selected;
  for (Corner c : alsoMoved) {
    if (std::find(corners.begin(), corners.end(), c) == corners.end()) corners.push_back(c);
  }
  for (Corner c : corners) {
    for (auto& pair : commandsFor(*_state, c)) pairs.push_back(std::move(pair));
  }
  if (pairs.empty()) return;
  emit gestureFinished(pairs);
}

// ---- pointer

void CornerCorrectionCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  _pressing = true;
  _pressCorner = handleAt(event->position());
  _pressPos = event->position();
  // The modifiers count as they were at the press, so letting go of Ctrl before the button does
  // not change what the gesture does.
  _multiAtPress = multiSelect(event->modifiers());
  _panning = false;
  event->accept();
}

// Qt turns the second press of a quick pair into a double-click; here it is a press like any
// other, and double taps are timed by the canvas itself.
void CornerCorrectionCanvas::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void CornerCorrectionCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (!_pressing) {
    setCursor(handleAt(event->position()) ? Qt::SizeAllCursor : Qt::ArrowCursor);
    return;
  }
  // A press beside the handles never becomes a drag. However far it moves, its release clears the
  // selection.
  if (!_pressCorner) return;
  if (!_panning) {
    const QPointF moved = event->position() - _pressPos;
    // Measured in widget pixels, whatever the scale: a movement of exactly 2 is still a tap.
    if (std::hypot(moved.x(), moved.y()) <= kPanSlop) return;
    _panning = true;
    _onHandlePanStart(*_pressCorner, _multiAtPress);
  }
  // The move that starts the drag is applied as well, measured from the press position, so the
  // handle does not lag behind by the slop.
  _onHandlePanUpdate(event->position());
}

void CornerCorrectionCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !_pressing) {
    event->ignore();
    return;
  }
  _pressing = false;
  if (_panning) {
    _panning = false;
    _onHandlePanEnd();
  } else if (_pressCorner) {
    _onHandleTap(*_pressCorner, _multiAtPress);
  } else {
    clearSelection();  // a tap beside every handle
  }
  _pressCorner.reset();
  event->accept();
}

void CornerCorrectionCanvas::_onHandleTap(Corner corner, bool multi) {
  const qint64 now = _clock->monotonicUs();
  // Both taps must hit the same corner, at most 300,000 µs apart. The time of the last tap is
  // renewed on a double tap too, so a third quick tap counts as another one.
  const bool isDouble = _lastTapCorner == corner && _lastTapTime && now - *_lastTapTime <= doubleTapUs;
  _lastTapCorner = corner;
  _lastTapTime = now;
  if (isDouble) {
    _onHandleDoubleTap(corner);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  if (multi && isSelected(corner)) {
    std::erase(_selected, corner);
  } else {
    select(corner, multi);
  }
  update();
}

// Offsets of 0 put the handle back on its base point. Only the tapped corner is reset and sent,
// even when others are selected.
void CornerCorrectionCanvas::_onHandleDoubleTap(Corner corner) {
  const CornerDefinition& cornerDef = cornerDefinition(corner);
  _state->*cornerDef.x = 0;
  _state->*cornerDef.y = 0;
  changed();
  emit gestureFinished(commandsFor(*_state, corner));
}

void CornerCorrectionCanvas::_onHandlePanStart(Corner corner, bool multi) {
  setFocus(Qt::MouseFocusReason);
  // Dragging a handle that is already selected keeps the selection, so the whole group moves. An
  // unselected one replaces the group, or joins it when a modifier was held.
  if (!isSelected(corner)) {
    select(corner, multi);
    update();
  }
  _dragStart.clear();
  // Each update starts from these positions rather than from the last result, so rounding to whole
  // steps does not add up during a drag.
  for (Corner c : _selected) _dragStart[c] = positionOf(*_state, c);
  _dragOrigin = _pressPos;
}

void CornerCorrectionCanvas::_onHandlePanUpdate(QPointF pointer) {
  if (!_dragOrigin || _scale <= 0) return;
  // Pixels become canvas units: at scale 0.5, 30 pixels are 60 units, or 360 steps.
  const QPointF delta = (pointer - *_dragOrigin) / _scale;
  for (Corner c : _selected) {
    const auto start = _dragStart.find(c);
    // Each corner is clamped on its own, so a group may lose its shape at an edge. It regains it
    // when the pointer comes back, because the start positions are unchanged.
    if (start != _dragStart.end()) applyCornerPosition(*_state, c, start->second + delta);
  }
  changed();
}

void CornerCorrectionCanvas::_onHandlePanEnd() {
  _dragOrigin.reset();
  _dragStart.clear();
  commitSelected();
}

// ---- keys

void CornerCorrectionCanvas::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (!isArrowKey(key) || _selected.empty()) {
    event->ignore();
    return;
  }
  event->accept();
  // The canvas repeats by its own timers.
  if (event->isAutoRepeat()) return;
  _startKeyMovement(key);
}

void CornerCorrectionCanvas::keyReleaseEvent(QKeyEvent* event) {
  const int key = event->key();
  // The held key's release always ends its movement, also when the selection has become
  // empty meanwhile: otherwise the repeat would run on and move the next corner selected.
  const bool held = _activeKey == key;
  if (!held && (!isArrowKey(key) || _selected.empty())) {
    event->ignore();
    return;
  }
  event->accept();
  // Some platforms report a held key as repeated releases and presses; such a release must not end
  // the movement.
  if (event->isAutoRepeat()) return;
  _stopKeyMovement(true);
}

// Makes one step at once, waits 400 ms, then steps every 40 ms. Another arrow key takes over
// without a commit; `_keyMoved` goes on collecting, so the stop sends the corners of both.
void CornerCorrectionCanvas::_startKeyMovement(int key) {
  if (_activeKey == key) return;
  if (_keyDelayTimer) _keyDelayTimer->stop();
  if (_keyRepeatTimer) _keyRepeatTimer->stop();
  // Set before the first step, because _applyStep records moved corners only while a key is
  // active.
  _activeKey = key;
  const QPointF delta = keyDelta(key);
  _applyStep(delta);
  if (!_keyDelayTimer) _keyDelayTimer = _timers();
  if (!_keyRepeatTimer) _keyRepeatTimer = _timers();
  // Bound anew for each key: the step may have changed.
  _keyRepeatTimer->disconnect(this);
  // If earlier connections were left in place, a step bound for the left arrow would still run and
  // cancel one to the right.
  connect(_keyRepeatTimer.get(), &ControlTimer::timeout, this, [this, delta] { _applyStep(delta); });
  _keyDelayTimer->disconnect(this);
  connect(_keyDelayTimer.get(), &ControlTimer::timeout, this, [this] { _keyRepeatTimer->start(keyRepeatMs, true); });
  _keyDelayTimer->start(keyDelayMs, false);
}

void CornerCorrectionCanvas::_applyStep(QPointF delta) {
  if (!isVisible() || _selected.empty()) return;
  for (Corner c : _selected) {
    // One step is 1/6 unit and survives the way through the position: an offset of 3 gives 0.5,
    // plus 1/6 is 0.667, which rounds back to 4 steps.
    applyCornerPosition(*_state, c, positionOf(*_state, c) + delta);
    if (_activeKey && std::find(_keyMoved.begin(), _keyMoved.end(), c) == _keyMoved.end()) _keyMoved.push_back(c);
  }
  changed();
}

void CornerCorrectionCanvas::_stopKeyMovement(bool commit) {
  if (_keyDelayTimer) _keyDelayTimer->stop();
  if (_keyRepeatTimer) _keyRepeatTimer->stop();
  _activeKey.reset();
  // Emptied even when nothing is sent, so that the next key hold does not inherit these corners.
  const std::vector<Corner> moved = std::exchange(_keyMoved, {});
  if (commit) commitSelected(moved);
}

void CornerCorrectionCanvas::focusOutEvent(QFocusEvent* event) {
  // The release of a held arrow key will not come here any more: end the movement as the
  // release would.
  if (_activeKey && isVisible()) _stopKeyMovement(true);
  QWidget::focusOutEvent(event);
}

// Ends a drag, press or key hold without sending. A release that arrives afterwards finds
// `_pressing` false and is ignored. Values already moved stay in the state.
void CornerCorrectionCanvas::cancelGesture() {
  _stopKeyMovement(false);
  _pressing = false;
  _panning = false;
  _pressCorner.reset();
  _dragOrigin.reset();
  _dragStart.clear();
}

void CornerCorrectionCanvas::hideEvent(QHideEvent* event) {
  // The canvas's own state lives while it is shown; leaving sends nothing.
  cancelGesture();
  _selected.clear();
  QWidget::hideEvent(event);
}

// ---- painting

void CornerCorrectionCanvas::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // From here on the painter works in canvas units, so positions from the state can be used
  // directly and line widths scale along.
  p.translate(toWidget(QPointF(0, 0)));
  p.scale(_scale, _scale);

  QColor divider = c.outlineVariant;
  divider.setAlphaF(0.5f);
  p.setPen(QPen(divider, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(kReferenceRect);

  const QPointF ul = positionOf(*_state, Corner::ul), ur = positionOf(*_state, Corner::ur),
                ll = positionOf(*_state, Corner::ll), lr = positionOf(*_state, Corner::lr);
  QPainterPath quad;
  // Follows the outline. The order of kCorners (ul, ur, ll, lr) would make the sides cross.
  quad.moveTo(ul);
  quad.lineTo(ur);
  quad.lineTo(lr);
  quad.lineTo(ll);
  quad.closeSubpath();
  QColor fill = c.primary;
  fill.setAlphaF(0.1f);
  p.fillPath(quad, fill);
  p.strokePath(quad, QPen(c.primary, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));

  QColor third = c.primary;
  third.setAlphaF(0.25f);
  p.setPen(QPen(third, 1));
  // Joins the points at one and two thirds of opposite sides, so the grid leans with the
  // quadrilateral.
  for (const double t : {1.0 / 3, 2.0 / 3}) {
    p.drawLine(lerp(ul, ur, t), lerp(ll, lr, t));
    p.drawLine(lerp(ul, ll, t), lerp(ur, lr, t));
  }

  const QColor selectedFill = c.tertiary.isValid() ? c.tertiary : c.secondary;
  // Later corners are painted over earlier ones; handleAt searches backwards to match this.
  for (Corner corner : kCorners) {
    const QPointF at = positionOf(*_state, corner);
    const bool chosen = isSelected(corner);
    p.setPen(Qt::NoPen);
    // A soft shadow below the handle, stronger when selected.
    for (int i = 3; i >= 1; --i) {
      // The discs overlap and grow darker inwards: alpha 11, 17, 34 when selected, otherwise 6,
      // 10, 20.
      p.setBrush(QColor(0, 0, 0, (chosen ? 34 : 20) / i));
      p.drawEllipse(at + QPointF(0, chosen ? 2.5 : 1.5), handleRadius + i, handleRadius + i);
    }
    const double border = chosen ? 3 : 2;
    p.setBrush(Qt::white);
    p.drawEllipse(at, handleRadius, handleRadius);
    p.setBrush(chosen ? selectedFill : c.primary);
    // The smaller disc leaves a white ring, 3 units wide when selected and 2 otherwise.
    p.drawEllipse(at, handleRadius - border, handleRadius - border);
  }
}

}  // namespace halvex
