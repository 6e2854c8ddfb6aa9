#include "ui/theme/transitions.h"

#include <QPropertyAnimation>
#include <QWidget>
#include <algorithm>

namespace halvex {

TransitionTimings& transitionTimings() {
  static TransitionTimings timings;
  return timings;
}

HeightReveal::HeightReveal(QWidget* target)
    : QObject(target),
      _target(target),
      _animation(new QPropertyAnimation(target, "maximumHeight", this)),
      _shown(!target->isHidden()) {
  _animation->setEasingCurve(QEasingCurve::InOutCubic);
  connect(_animation, &QPropertyAnimation::finished, this, &HeightReveal::finish);
}

bool HeightReveal::isRunning() const { return _animation->state() == QAbstractAnimation::Running; }

void HeightReveal::setShown(bool shown) {
  if (!_target || shown == _shown) return;
  _shown = shown;
  const int duration = transitionTimings().sizeMs;
  const bool wasRunning = isRunning();
  _animation->stop();
  if (duration <= 0 || !_target->window()->isVisible()) {
    finish();
    return;
  }
  // From the height reached so far: an interrupted change turns back where it stands.
  int from = 0;
  if (!_target->isHidden()) from = wasRunning ? _target->maximumHeight() : _target->height();
  if (_target->isHidden()) {
    _target->setMaximumHeight(0);
    _target->show();
  }
  const int to = shown ? std::max(0, _target->sizeHint().height()) : 0;
  _animation->setDuration(duration);
  _animation->setStartValue(from);
  _animation->setEndValue(to);
  _animation->start();
}

void HeightReveal::finish() {
  if (!_target) return;
  _target->setMaximumHeight(QWIDGETSIZE_MAX);
  _target->setVisible(_shown);
}

}  // namespace halvex
