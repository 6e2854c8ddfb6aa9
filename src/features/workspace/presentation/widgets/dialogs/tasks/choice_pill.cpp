/*
 * Paints a checkable pill button that blends between its unselected and selected looks. A toggle
 * starts animateTo, which runs _look from the present progress to 0 or 1; each step stores
 * _progress and asks for a repaint. paintEvent derives fill, border and text colour from that one
 * number and the current theme.
 */
#include "features/workspace/presentation/widgets/dialogs/tasks/choice_pill.h"

#include <QEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "ui/theme/app_theme.h"
#include "ui/theme/colors.h"
#include "ui/theme/transitions.h"

namespace halvex {

namespace {
constexpr int kHeight = 30;
constexpr int kPadding = 14;
constexpr int kMinPadding = 6;
}  // namespace

ChoicePill::ChoicePill(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent), _look(new QVariantAnimation(this)) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  // Clicking a pill leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);  // may narrow, see minimumSizeHint
  _look->setEasingCurve(QEasingCurve::OutCubic);
  connect(_look, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    _progress = v.toDouble();
    update();
  });
  // toggled also fires for setChecked from code, so the look follows the state however it changes.
  connect(this, &QPushButton::toggled, this, &ChoicePill::animateTo);
}

// Starts from the progress on screen, so a toggle in mid-animation turns round without a jump.
// With 200 ms set, going from 0.25 to 1 takes 150 ms.
void ChoicePill::animateTo(bool selected) {
  const double from = _progress;
  const double target = selected ? 1.0 : 0.0;
  // Reconfiguring a stopped animation recomputes its value: keep that away from the look.
  QSignalBlocker quiet(_look);
  _look->stop();
  const int duration = transitionTimings().lookMs;
  // With animations off, or while nobody can see the pill, it takes the final look at once.
  if (duration <= 0 || !isVisible()) {
    _progress = target;
    update();
    return;
  }
  // The full change takes the whole duration; turning back part way takes its share.
  _look->setDuration(std::max(1, int(duration * std::abs(target - from))));
  _look->setStartValue(from);
  _look->setEndValue(target);
  _look->setCurrentTime(0);
  // Must come before start, or the running animation's values would never reach _progress.
  quiet.unblock();
  _look->start();
}

// The extra 2 px are for the border on both sides: a 40 px caption asks for 70 px, and for 54 px
// at the least.
QSize ChoicePill::sizeHint() const { return {fontMetrics().horizontalAdvance(text()) + 2 * kPadding + 2, kHeight}; }

// A row that is short of room narrows its pills down to a slimmer padding.
QSize ChoicePill::minimumSizeHint() const {
  return {fontMetrics().horizontalAdvance(text()) + 2 * kMinPadding + 2, kHeight};
}

void ChoicePill::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) update();
  QPushButton::changeEvent(event);
}

void ChoicePill::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the 1 px outline on pixel centres, so it stays sharp and is not
  // clipped at the edge.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = box.height() / 2;
  QColor fill = c.secondaryContainer;
  // At progress 0 the fill is fully transparent and only the outline shows.
  fill.setAlphaF(float(_progress));
  QColor border = blendColors(c.outline, c.secondaryContainer, _progress);
  QColor ink = blendColors(c.onSurface, c.onSecondaryContainer, _progress);
  if (!isEnabled()) {
    QColor off = c.onSurface;
    off = withAlpha(off, disabledAlpha);
    // Disabled overrides the blended border and text but keeps the fill, so a selected pill can
    // still be told apart.
    border = ink = off;
  }
  p.setPen(QPen(border, 1));
  p.setBrush(fill);
  p.drawRoundedRect(box, radius, radius);
  // A tint of the text colour, stronger while pressed than on hover, painted before the caption so
  // that it does not dull it.
  if (isEnabled() && (underMouse() || isDown())) {
    QColor wash = ink;
    wash.setAlphaF(isDown() ? 0.12f : 0.08f);
    p.setPen(Qt::NoPen);
    p.setBrush(wash);
    p.drawRoundedRect(box, radius, radius);
  }
  p.setPen(ink);
  p.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace halvex
