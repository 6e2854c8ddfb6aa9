#include "features/workspace/presentation/widgets/dialogs/projector/brightness_control_dialog.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ui/theme/app_theme.h"
#include "ui/theme/colors.h"
#include "ui/controls/busy_spinner.h"
#include "features/workspace/presentation/widgets/dialogs/projector/form_field.h"
#include "features/workspace/presentation/widgets/dialogs/projector/light_slider.h"
#include "features/workspace/presentation/widgets/dialogs/projector/slider_value_bubble.h"

namespace halvex {

namespace {

constexpr int kContentWidth = 460;
constexpr int kLoadingHeight = 120;
// Percentage at position 0 of the maximum slider; position and percentage differ by this offset
// throughout.
constexpr double kMinPercent = 8;

ProjectorAccess accessTo(const ProjectorNode& node) {
  return {node.ipAddress, node.port, node.login, node.password};
}

QString percentText(double value) { return QString::number(roundHalfAway(value)) + QLatin1Char('%'); }

}  // namespace

BrightnessControlDialog::BrightnessControlDialog(QWidget* from, ProjectorNode node, BrightnessDialogSettings settings)
    : DialogFrame(from, QStringLiteral("亮度控制 - ") + node.ipAddress),
      _link(settings.link ? settings.link(accessTo(node))
                          : std::make_shared<const BrightnessLink>(accessTo(node), settings.timeouts)) {
  setObjectName(QStringLiteral("BrightnessControlDialog"));
  const ColorScheme& c = AppTheme::current();
  bodyLayout()->addWidget(makeDivider(this));

  _stack = new QStackedWidget(this);
  _stack->setFixedWidth(kContentWidth);
  _loadingBand = new QWidget(_stack);
  _loadingBand->setObjectName(QStringLiteral("LoadingBand"));
  _loadingBand->setFixedHeight(kLoadingHeight);
  auto* bandLayout = new QVBoxLayout(_loadingBand);
  bandLayout->addWidget(new BusySpinner(36, _loadingBand), 0, Qt::AlignCenter);
  _stack->addWidget(_loadingBand);

  _content = new QWidget(_stack);
  _content->setObjectName(QStringLiteral("BrightnessContent"));
  auto* layout = new QVBoxLayout(_content);
  layout->setContentsMargins(0, 4, 0, 0);
  layout->setSpacing(10);
  layout->addWidget(makeTextLabel(QStringLiteral("运行模式"), _content, 14, QFont::Bold, c.onSurface));
  _modeBox = new QComboBox(_content);
  _modeBox->setObjectName(QStringLiteral("ModeBox"));
  _modeBox->setMinimumHeight(34);
  for (int i = 0; i < kOperatingModeCount; ++i) _modeBox->addItem(operatingModeLabel(OperatingMode(i)));
  layout->addWidget(_modeBox);
  connect(_modeBox, &QComboBox::activated, this, &BrightnessControlDialog::_chooseMode);
  layout->addSpacing(8);

  auto* lightRow = new QHBoxLayout;
  auto* lightHeading = makeTextLabel(QStringLiteral("光输出"), _content, 14, QFont::Bold, c.onSurface);
  _lightValue = makeTextLabel(QString(), _content, 14, QFont::Bold, c.primary);
  _lightValue->setObjectName(QStringLiteral("LightValue"));
  lightRow->addWidget(lightHeading);
  lightRow->addStretch(1);
  lightRow->addWidget(_lightValue);
  layout->addLayout(lightRow);
  _lightSlider = new LightSlider(_content);
  _lightSlider->setObjectName(QStringLiteral("LightSlider"));
  _lightSlider->setMinimumHeight(28);
  layout->addWidget(_lightSlider);
  connect(_lightSlider, &QSlider::valueChanged, this, &BrightnessControlDialog::_lightMoved);
  _lightBubble = new SliderValueBubble(_lightSlider, [this](int step) {
    return percentText(lightSliderScale(_mode, _maxLightOutput).valueAt(step));
  });
  connect(_lightSlider, &QSlider::sliderReleased, this, &BrightnessControlDialog::_sendLightOutput);
  layout->addSpacing(8);

  auto* maxRow = new QHBoxLayout;
  _maxHeading = makeTextLabel(QStringLiteral("最大光输出"), _content, 14, QFont::Bold, c.onSurface);
  _maxHeading->setObjectName(QStringLiteral("MaxHeading"));
  _maxValue = makeTextLabel(QString(), _content, 14, QFont::Bold, c.primary);
  _maxValue->setObjectName(QStringLiteral("MaxValue"));
  maxRow->addWidget(_maxHeading);
  maxRow->addStretch(1);
  maxRow->addWidget(_maxValue);
  layout->addLayout(maxRow);
  _maxSlider = new LightSlider(_content);
  _maxSlider->setObjectName(QStringLiteral("MaxSlider"));
  _maxSlider->setMinimumHeight(28);
  _maxSlider->setRange(0, 92);
  layout->addWidget(_maxSlider);
  connect(_maxSlider, &QSlider::valueChanged, this, &BrightnessControlDialog::_maxMoved);
  _maxBubble = new SliderValueBubble(_maxSlider, [](int step) { return percentText(kMinPercent + step); });
  connect(_maxSlider, &QSlider::sliderReleased, this, &BrightnessControlDialog::_sendMaxLightOutput);

  _hint = makeTextLabel(QStringLiteral("最大光输出仅在用户1、2或3模式下可用。"), _content, 12, QFont::Normal,
                        c.onSurfaceVariant);
  _hint->setObjectName(QStringLiteral("MaxHint"));
  // Hidden in the user modes, its room kept so the dialog keeps its height.
  QSizePolicy keep = _hint->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  _hint->setSizePolicy(keep);
  layout->addWidget(_hint);
  _stack->addWidget(_content);
  _stack->setCurrentWidget(_loadingBand);
  _stack->setFixedHeight(kLoadingHeight);
  bodyLayout()->addWidget(_stack);

  QPushButton* close = addButton(QStringLiteral("关闭"), ButtonStyle::text);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  _loadValues(QPointer<BrightnessControlDialog>(this), _link);
}

void BrightnessControlDialog::done(int result) {
  // Set before the base class runs, so that anything the closing triggers already finds the dialog
  // closed.
  _closed = true;
  DialogFrame::done(result);
}

QCoro::Task<> BrightnessControlDialog::_loadValues(QPointer<BrightnessControlDialog> dialog,
                                                   std::shared_ptr<const BrightnessLink> link) {
  const BrightnessValues values = co_await link->load();
  if (!dialog || dialog->_closed) co_return;
  dialog->_loaded(values);
}

void BrightnessControlDialog::_loaded(const BrightnessValues& values) {
  _mode = values.mode.value_or(_mode);
  _lightOutput = values.lightOutput.value_or(_lightOutput);
  _maxLightOutput = values.maxLightOutput.value_or(_maxLightOutput);
  _loading = false;
  _stack->setFixedHeight(_content->sizeHint().height());
  _stack->setCurrentWidget(_content);
  _renderSliders();
  _renderTexts();
  fitToContent();
}

void BrightnessControlDialog::_chooseMode(int index) {
  if (index < 0 || index >= kOperatingModeCount) return;
  _mode = OperatingMode(index);
  if (isUserMode(_mode) && _lightOutput > _maxLightOutput) _lightOutput = _maxLightOutput;
  _renderSliders();
  _renderTexts();
  if (!_closed) _link->setOperatingMode(_mode);
}

// Turns the slider position into percent with the same scale that _renderSliders used to place the
// handle; with a different one the value would jump.
void BrightnessControlDialog::_lightMoved(int step) {
  _lightOutput = lightSliderScale(_mode, _maxLightOutput).valueAt(step);
  _renderTexts();
  // Keyboard, wheel and groove clicks move it without a release: that change is finished.
  if (!_lightSlider->isSliderDown()) _sendLightOutput();
}

// Position 42 gives a maximum of 8 + 42 = 50 %. A light output of 70 % is then pulled down to 50
// %, and the redraw fits the light slider to the new maximum.
void BrightnessControlDialog::_maxMoved(int step) {
  _maxLightOutput = kMinPercent + step;
  if (_maxLightOutput < _lightOutput) _lightOutput = _maxLightOutput;
  _renderSliders();
  _renderTexts();
  // During a drag nothing is sent yet; the release signal does that through the same method.
  if (!_maxSlider->isSliderDown()) _sendMaxLightOutput();
}

void BrightnessControlDialog::_sendLightOutput() {
  if (!_closed) _link->setLightOutput(lightSliderScale(_mode, _maxLightOutput).valueAt(_lightSlider->value()));
}

void BrightnessControlDialog::_sendMaxLightOutput() {
  if (!isUserMode(_mode) || _closed) return;
  _link->setMaxLightOutput(kMinPercent + _maxSlider->value());
}

// Brings the widgets in line with the fields. The signals are blocked because setRange and
// setValue would otherwise call _lightMoved or _maxMoved, which would overwrite the fields with
// rounded steps and send commands the user did not ask for.
void BrightnessControlDialog::_renderSliders() {
  const LightSliderScale scale = lightSliderScale(_mode, _maxLightOutput);
  {
    const QSignalBlocker block(_lightSlider);
    // The range comes first: setValue clamps to the current range, so a step beyond the old end
    // would be cut off.
    _lightSlider->setRange(0, scale.divisions);
    _lightSlider->setValue(scale.stepOf(_lightOutput));
  }
  {
    const QSignalBlocker block(_maxSlider);
    // _maxMoved gets here in the middle of a drag, so the handle is left to the user while it is
    // held down. Otherwise it goes to the nearest step: 57.6 % is 49.6 above the minimum and lands
    // on position 50.
    if (!_maxSlider->isSliderDown()) _maxSlider->setValue(roundHalfAway(_maxLightOutput - kMinPercent));
    _maxSlider->setEnabled(isUserMode(_mode));
  }
  const QSignalBlocker block(_modeBox);
  _modeBox->setCurrentIndex(int(_mode));
}

void BrightnessControlDialog::_renderTexts() {
  const ColorScheme& c = AppTheme::current();
  const bool user = isUserMode(_mode);
  _lightValue->setText(percentText(_lightOutput));
  _maxValue->setText(percentText(_maxLightOutput));
  QColor dim = c.onSurface;
  dim = withAlpha(dim, disabledAlpha);
  setTextColor(_maxHeading, user ? c.onSurface : dim);
  setTextColor(_maxValue, user ? c.primary : dim);
  setTextColor(_hint, dim);
  _hint->setVisible(!user);
}

}  // namespace halvex
