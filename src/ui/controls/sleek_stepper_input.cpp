#include "ui/controls/sleek_stepper_input.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "ui/theme/app_theme.h"
#include "ui/theme/colors.h"
#include "ui/controls/number_text.h"

namespace halvex {

namespace {
constexpr int kWidth = 60;
constexpr int kHeight = 26;
constexpr int kStrip = 16;  // the arrow strip at the right edge
constexpr double kDisabledOpacity = disabledAlpha;
}  // namespace

// One of the two arrow buttons: steps once on press and repeatedly while held; moving the
// pointer off the button cancels like a release.
class StepperArrow : public QWidget {
 public:
  StepperArrow(SleekStepperInput* owner, int direction) : QWidget(owner), _owner(owner), _direction(direction) {
    setObjectName(direction > 0 ? QStringLiteral("StepUp") : QStringLiteral("StepDown"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    _held = true;
    update();
    _owner->_startStepping(_direction);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (_held && !rect().contains(e->position().toPoint())) cancel();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) cancel();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
  void hideEvent(QHideEvent*) override { cancel(); }
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::EnabledChange && !isEnabled()) cancel();
    QWidget::changeEvent(e);
  }
  void paintEvent(QPaintEvent*) override {
    const ColorScheme& c = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_held || underMouse()) {
      QColor wash = c.primary;
      wash.setAlphaF(_held ? 0.24f : 0.12f);
      p.fillRect(rect(), wash);
    }
    // A small chevron.
    const QPointF mid = QRectF(rect()).center();
    const double w = 3.5, h = 2.0 * _direction;
    QPainterPath path;
    path.moveTo(mid.x() - w, mid.y() + h);
    path.lineTo(mid.x(), mid.y() - h);
    path.lineTo(mid.x() + w, mid.y() + h);
    p.setPen(QPen(_held ? c.primary : c.onSurfaceVariant, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
  }

 private:
  void cancel() {
    if (!_held) return;
    _held = false;
    update();
    _owner->_stopStepping();
  }

  SleekStepperInput* _owner;
  int _direction;
  bool _held = false;
};

SleekStepperInput::SleekStepperInput(QString value, double min, double max, double step, QWidget* parent)
    : QWidget(parent),
      _value(std::move(value)),
      _min(min),
      _max(max),
      _stepSize(step > 0 ? step : 1),
      _timers(preciseControlTimers()) {
  setObjectName(QStringLiteral("SleekStepperInput"));
  setFixedSize(kWidth, kHeight);
  _edit = new QLineEdit(_value, this);
  _edit->setFrame(false);
  _edit->setAlignment(Qt::AlignCenter);
  _edit->setContextMenuPolicy(Qt::NoContextMenu);
  _edit->setTextMargins(0, 0, 0, 0);
  QFont f = _edit->font();
  f.setPixelSize(12);
  _edit->setFont(f);
  _edit->installEventFilter(this);
  connect(_edit, &QLineEdit::returnPressed, this, &SleekStepperInput::_commit);
  _up = new StepperArrow(this, +1);
  _down = new StepperArrow(this, -1);
  _applyColors();
}

SleekStepperInput::~SleekStepperInput() = default;

QWidget* SleekStepperInput::upButton() const { return _up; }
QWidget* SleekStepperInput::downButton() const { return _down; }

void SleekStepperInput::setValue(const QString& value) {
  _value = value;
  // Only typing that is not committed yet waits: after Enter the owner's form shows at once.
  if (!_focused || !_edit->isModified()) _edit->setText(value);
}

QString SleekStepperInput::text() const { return _edit->text(); }

void SleekStepperInput::setTimerFactory(ControlTimerFactory factory) {
  _stopStepping();
  _delayTimer.reset();
  _repeatTimer.reset();
  _timers = factory ? std::move(factory) : preciseControlTimers();
}


void SleekStepperInput::_commit() {
  const auto parsed = readNumber(_edit->text());
  if (!parsed) {
    _edit->setText(_value);
    emit valueCommitted(_value);
    return;
  }
  // Snap first, so a bound that is not a multiple of the step is reached only by clamping.
  const double snapped = roundToOneDecimal(std::round(*parsed / _stepSize) * _stepSize);
  const QString text = formatNumber(std::clamp(snapped, _min, _max));
  _edit->setText(text);
  emit valueCommitted(text);
}

void SleekStepperInput::_step(int direction) {
  const bool hadFocus = _focused;
  const double base = readNumber(_edit->text()).value_or(_min);
  const double next = std::clamp(roundToOneDecimal(base + direction * _stepSize), _min, _max);
  const QString text = formatNumber(next);
  QPointer<SleekStepperInput> self(this);
  _edit->setText(text);
  // The owner may replace or delete this field from its slot.
  emit valueCommitted(text);
  // Focus goes after the step, so the focus-loss commit runs on the stepped text.
  if (self && hadFocus) _edit->clearFocus();
}

std::unique_ptr<ControlTimer>& SleekStepperInput::_timer(std::unique_ptr<ControlTimer>& slot) {
  if (!slot) slot = _timers();
  return slot;
}

void SleekStepperInput::_startStepping(int direction) {
  _stopStepping();
  QPointer<SleekStepperInput> self(this);
  _step(direction);
  if (!self || !isEnabled()) return;
  auto& repeat = _timer(_repeatTimer);
  // Bound anew for each hold: the direction may have changed.
  repeat->disconnect(this);
  connect(repeat.get(), &ControlTimer::timeout, this, [this, direction] { _step(direction); });
  auto& delay = _timer(_delayTimer);
  delay->disconnect(this);
  connect(delay.get(), &ControlTimer::timeout, this, [this] { _repeatTimer->start(holdRepeatMs, true); });
  delay->start(holdDelayMs, false);
}

void SleekStepperInput::_stopStepping() {
  if (_delayTimer) _delayTimer->stop();
  if (_repeatTimer) _repeatTimer->stop();
}

bool SleekStepperInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _edit) {
    if (event->type() == QEvent::FocusIn) {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Coming back to an active window is not a new focus in the field's sense.
      if (reason != Qt::ActiveWindowFocusReason || !_focused) {
        _focused = true;
        update();
        // After the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, _edit, [edit = _edit] {
          if (edit->isVisible() && edit->hasFocus()) edit->selectAll();
        });
      }
    } else if (event->type() == QEvent::FocusOut) {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Another window becoming active or a popup keeps the field focused in its window.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && _focused) {
        _focused = false;
        update();
        // A field that is being hidden, disabled or closed with its dialog reports nothing.
        if (_edit->isVisible() && _edit->isEnabled()) _commit();
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SleekStepperInput::resizeEvent(QResizeEvent*) {
  const int fieldWidth = width() - kStrip - 1;
  _edit->setGeometry(2, 1, fieldWidth - 3, height() - 2);
  const int half = height() / 2;
  _up->setGeometry(fieldWidth + 1, 1, kStrip - 1, half - 1);
  _down->setGeometry(fieldWidth + 1, half + 1, kStrip - 1, height() - half - 2);
}

void SleekStepperInput::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setBrush(c.surfaceContainerHighest);
  p.setPen(QPen(_focused ? c.primary : c.outlineVariant, _focused ? 1.6 : 1.0));
  p.drawRoundedRect(box, 6, 6);
  // The divider before the strip, and the line between the two arrows.
  const double x = width() - kStrip - 0.5;
  p.setPen(QPen(c.outlineVariant, 1.0));
  p.drawLine(QPointF(x, 4), QPointF(x, height() - 4));
  p.drawLine(QPointF(x + 3, height() / 2.0), QPointF(width() - 3, height() / 2.0));
}

void SleekStepperInput::hideEvent(QHideEvent* event) {
  _stopStepping();
  QWidget::hideEvent(event);
}

void SleekStepperInput::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) {
    if (isEnabled()) {
      setGraphicsEffect(nullptr);
    } else {
      _stopStepping();
      auto* dim = new QGraphicsOpacityEffect(this);
      dim->setOpacity(kDisabledOpacity);
      setGraphicsEffect(dim);
    }
  }
  if (event->type() == QEvent::PaletteChange) _applyColors();
  QWidget::changeEvent(event);
}

void SleekStepperInput::_applyColors() {
  const ColorScheme& c = AppTheme::current();
  QPalette pal = _edit->palette();
  pal.setColor(QPalette::Base, Qt::transparent);
  pal.setColor(QPalette::Text, c.onSurface);
  pal.setColor(QPalette::Highlight, c.primary);
  pal.setColor(QPalette::HighlightedText, c.onPrimary);
  _edit->setPalette(pal);
  update();
}

}  // namespace halvex
