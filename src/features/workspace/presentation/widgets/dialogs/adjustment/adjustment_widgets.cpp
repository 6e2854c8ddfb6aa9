#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_widgets.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/theme/app_theme.h"
#include "ui/theme/colors.h"
#include "ui/dialogs/dialog_frame.h"
#include "ui/icons.h"
#include "ui/controls/number_text.h"
#include "ui/controls/sleek_stepper_input.h"

namespace halvex {

// ---- AdjustmentSlider

AdjustmentSlider::AdjustmentSlider(double min, double max, int divisions, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), _min(min), _max(max), _divisions(std::max(1, divisions)) {
  setRange(0, _divisions);
  setSingleStep(1);
  setPageStep(std::max(1, _divisions / 10));
  setTickPosition(QSlider::NoTicks);
  setTracking(true);
  setMinimumWidth(120);
  setMinimumHeight(22);
  connect(this, &QSlider::valueChanged, this, &AdjustmentSlider::moved);
  connect(this, &QSlider::sliderReleased, this, [this] { report(onChangeEnd, currentValue()); });
}

double AdjustmentSlider::valueAt(int position) const {
  if (position >= _divisions) return _max;
  return _min + (_max - _min) * position / _divisions;
}

double AdjustmentSlider::currentValue() const { return valueAt(value()); }

int AdjustmentSlider::positionFor(double v) const {
  const double clamped = std::clamp(std::isfinite(v) ? v : _min, _min, _max);
  return static_cast<int>(roundHalfAwayFromZero((clamped - _min) / (_max - _min) * _divisions));
}

void AdjustmentSlider::showValue(double v) {
  const int position = positionFor(v);
  if (position == value()) return;
  _syncing = true;
  setValue(position);
  _syncing = false;
}

void AdjustmentSlider::setTint(const QColor& color) {
  _tint = color;
  update();
}

void AdjustmentSlider::paintEvent(QPaintEvent*) {
  // Drawn over the style's own handle box, so the pointer takes the handle where it is seen.
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
  const ColorScheme& c = AppTheme::current();
  QColor active = _tint.isValid() ? _tint : c.primary;
  QColor rest = c.outlineVariant;
  if (!isEnabled()) {
    active = c.onSurface;
    active = withAlpha(active, disabledAlpha);
    rest.setAlphaF(0.5f);
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double half = handle.width() / 2.0;
  const double cy = height() / 2.0;
  const double x = handle.center().x() + 0.5;
  p.setPen(Qt::NoPen);
  p.setBrush(rest);
  p.drawRoundedRect(QRectF(half, cy - 2, width() - 2 * half, 4), 2, 2);
  p.setBrush(active);
  p.drawRoundedRect(QRectF(half, cy - 2, std::max(0.0, x - half), 4), 2, 2);
  if (hasFocus() && isEnabled()) {
    QColor ring = active;
    ring.setAlphaF(0.25f);
    p.setBrush(ring);
    p.drawEllipse(QPointF(x, cy), 11, 11);
  }
  p.setPen(QPen(c.surfaceContainerHigh, 2));
  p.setBrush(active);
  p.drawEllipse(QPointF(x, cy), isSliderDown() ? 8 : 7, isSliderDown() ? 8 : 7);
}

void AdjustmentSlider::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) update();
  QSlider::changeEvent(event);
}

void AdjustmentSlider::report(const std::function<void(double)>& callback, double v) {
  // A copy: the owner may rebuild its rows from the callback.
  if (auto call = callback) call(v);
}

void AdjustmentSlider::moved(int position) {
  if (_syncing) return;
  const double v = valueAt(position);
  report(onChanged, v);
  if (_inPress) {
    // A press may jump the handle and then hold it: whether that change is finished is known
    // only once the press has been handled.
    _changedInPress = true;
    return;
  }
  if (!isSliderDown()) report(onChangeEnd, v);
}

void AdjustmentSlider::mousePressEvent(QMouseEvent* event) {
  _inPress = true;
  _changedInPress = false;
  QSlider::mousePressEvent(event);
  _inPress = false;
  // A click on the groove steps without holding the handle: a finished change. A press that
  // took hold of the handle ends with its release.
  if (_changedInPress && !isSliderDown()) report(onChangeEnd, currentValue());
}

// ---- SliderStepperRow

SliderStepperRow::SliderStepperRow(const QString& caption, Caption placement, double min, double max, double step,
                                   int divisions, QWidget* parent)
    : QWidget(parent) {
  _slider = new AdjustmentSlider(min, max, divisions, this);
  _stepper = new SleekStepperInput(
      formatNumber(min), min, max, step,
      [this](QString text) {
        const auto v = readNumber(text);
        if (!v) return;
        if (auto changed = onChanged) changed(*v);
        if (auto ended = onChangeEnd) ended(*v);
      },
      this);
  _slider->onChanged = [this](double v) {
    if (auto changed = onChanged) changed(v);
  };
  _slider->onChangeEnd = [this](double v) {
    if (auto ended = onChangeEnd) ended(v);
  };

  auto* line = new QHBoxLayout;
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(10);
  if (placement == Caption::left) {
    auto* label = captionLabel(caption, false, this);
    label->setFixedWidth(14);
    line->addWidget(label);
  }
  line->addWidget(_slider, 1);
  line->addWidget(_stepper);
  if (placement == Caption::above) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(captionLabel(caption, false, this));
    column->addLayout(line);
  } else {
    setLayout(line);
  }
}

void SliderStepperRow::showValue(double value, const QString& fieldText) {
  _slider->showValue(value);
  _stepper->setValue(fieldText);
}

void SliderStepperRow::setTint(const QColor& color) { _slider->setTint(color); }

// ---- SegmentedSelector

SegmentedSelector::SegmentedSelector(const QStringList& captions, bool compact, QWidget* parent)
    : QWidget(parent), _compact(compact) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (int i = 0; i < captions.size(); ++i) {
    auto* b = new QPushButton(captions[i], this);
    b->setCheckable(true);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    b->setProperty("segment", i == 0 ? "first" : i == captions.size() - 1 ? "last" : "middle");
    connect(b, &QPushButton::clicked, this, [this, i] {
      const bool fresh = i != _selected;
      setSelected(fresh ? i : _selected);  // clicking the chosen one keeps it chosen
      if (fresh) {
        if (auto chosen = onChosen) chosen(i);
      }
    });
    row->addWidget(b, compact ? 0 : 1);
    _buttons.append(b);
  }
  applyStyle();
}

void SegmentedSelector::setSelected(int index) {
  _selected = index >= 0 && index < _buttons.size() ? index : -1;
  for (int i = 0; i < _buttons.size(); ++i) _buttons[i]->setChecked(i == _selected);
}

QAbstractButton* SegmentedSelector::segment(int index) const {
  return index >= 0 && index < _buttons.size() ? _buttons[index] : nullptr;
}

void SegmentedSelector::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) applyStyle();
  QWidget::changeEvent(event);
}

void SegmentedSelector::applyStyle() {
  const ColorScheme& c = AppTheme::current();
  const int height = _compact ? 28 : 34;
  const int radius = height / 2;
  const QString css =
      QStringLiteral(
          "QPushButton{background:transparent;color:%1;border:1px solid %2;padding:0 %3px;min-height:%4px;"
          "max-height:%4px;font-size:13px;}"
          "QPushButton[segment=\"first\"]{border-top-left-radius:%5px;border-bottom-left-radius:%5px;}"
          "QPushButton[segment=\"last\"]{border-top-right-radius:%5px;border-bottom-right-radius:%5px;}"
          "QPushButton[segment=\"middle\"],QPushButton[segment=\"last\"]{border-left:none;}"
          "QPushButton:hover{background:%6;}"
          "QPushButton:checked{background:%7;color:%8;}")
          .arg(c.onSurface.name(), c.outline.name(), QString::number(_compact ? 12 : 16), QString::number(height - 2),
               QString::number(radius),
               QColor(c.onSurface.red(), c.onSurface.green(), c.onSurface.blue(), 20).name(QColor::HexArgb),
               c.secondaryContainer.name(), c.onSecondaryContainer.name());
  setStyleSheet(css);
}

// ---- ToggleSwitch

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QAbstractButton::toggled, this, [this](bool on) {
    if (_syncing) return;
    if (auto toggled = onToggled) toggled(on);
  });
}

QSize ToggleSwitch::sizeHint() const { return {44, 24}; }

void ToggleSwitch::showChecked(bool on) {
  _syncing = true;
  setChecked(on);
  _syncing = false;
}

void ToggleSwitch::nextCheckState() { setChecked(!isChecked()); }

void ToggleSwitch::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF track = QRectF(0, 0, 44, 24).translated((width() - 44) / 2.0, (height() - 24) / 2.0);
  const bool on = isChecked();
  p.setPen(on ? Qt::NoPen : QPen(c.outline, 1.5));
  p.setBrush(on ? c.primary : c.surfaceContainerHighest);
  p.drawRoundedRect(track.adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
  const double d = on ? 18 : 12;
  const double cx = on ? track.right() - 12 : track.left() + 12;
  p.setPen(Qt::NoPen);
  p.setBrush(on ? c.onPrimary : c.outline);
  p.drawEllipse(QPointF(cx, track.center().y()), d / 2, d / 2);
  if (hasFocus()) {
    p.setPen(QPen(c.primary, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(track.adjusted(-2, -2, 2, 2), 14, 14);
  }
}

// ---- BusyIndicator

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent), _timer(new QTimer(this)) {
  setObjectName(QStringLiteral("BusyIndicator"));
  setFixedSize(sizeHint());
  _timer->setInterval(16);
  connect(_timer, &QTimer::timeout, this, [this] {
    _angle = (_angle + 8) % 360;
    update();
  });
}

void BusyIndicator::showEvent(QShowEvent* event) {
  _timer->start();
  QWidget::showEvent(event);
}

void BusyIndicator::hideEvent(QHideEvent* event) {
  _timer->stop();
  QWidget::hideEvent(event);
}

void BusyIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(AppTheme::current().primary, 4, Qt::SolidLine, Qt::RoundCap));
  const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
  p.drawArc(r, -_angle * 16, 270 * 16);
}

// ---- helpers

QToolButton* iconButton(const QString& icon, const QColor& color, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::NoFocus);
  button->setIcon(tintedIcon(icon, color, 20));
  button->setIconSize(QSize(20, 20));
  button->setFixedSize(32, 32);
  return button;
}

QAbstractButton* addHeaderCloseButton(DialogFrame* dialog) {
  auto* close = iconButton(QStringLiteral("close"), AppTheme::current().onSurfaceVariant, dialog);
  close->setObjectName(QStringLiteral("DialogClose"));
  close->setToolTip(QStringLiteral("关闭"));
  QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::reject);
  dialog->headerLayout()->addWidget(close, 0, Qt::AlignTop);
  return close;
}

QLabel* dimmedNotice(const QString& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  QFont f = label->font();
  f.setPixelSize(14);
  label->setFont(f);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, AppTheme::current().onSurfaceVariant);
  label->setPalette(pal);
  return label;
}

QLabel* captionLabel(const QString& text, bool bold, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  QFont f = label->font();
  f.setPixelSize(13);
  if (bold) f.setWeight(QFont::Bold);
  label->setFont(f);
  return label;
}

QWidget* busyPage(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* column = new QVBoxLayout(page);
  column->addStretch(1);
  column->addWidget(new BusyIndicator(page), 0, Qt::AlignCenter);
  column->addStretch(1);
  return page;
}

}  // namespace halvex
