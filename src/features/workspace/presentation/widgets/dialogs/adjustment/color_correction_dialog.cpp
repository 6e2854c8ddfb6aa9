/*
 * Edits one projector's colour matching and colour temperature, with `_values` as the state that
 * every control is drawn from. The constructor builds both tabs, shows busy pages and starts
 * `_loadValues`, which merges the replies into `_values` and uncovers the controls. A drag changes
 * `_values` and calls `_render` but sends nothing; the commit at its end sends the command.
 * Choices of method or preset and numbers typed in the kelvin field are stored, drawn and sent in
 * one go.
 */
#include "features/workspace/presentation/widgets/dialogs/adjustment/color_correction_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/theme/app_theme.h"
#include "ui/icons.h"
#include "ui/controls/number_text.h"
#include "ui/controls/sleek_stepper_input.h"
#include "ui/theme/tab_style.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_slider.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_widgets.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/segmented_selector.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/slider_stepper_row.h"

namespace halvex {

namespace {

// Also serves as the number of slider divisions, so that one step changes a channel by exactly 1.
constexpr int kColorMax = 2048;
constexpr int kKelvinMin = 3200;
constexpr int kKelvinMax = 13000;

// Channels count 0 red, 1 green, 2 blue here and in the command builders; any other index takes
// the nearest of these.
QColor channelTint(int channel) {
  static const QColor tints[] = {QColor(0xE5, 0x39, 0x35), QColor(0x43, 0xA0, 0x47), QColor(0x1E, 0x88, 0xE5)};
  return tints[std::clamp(channel, 0, 2)];
}

const char* const kChannelCaptions[] = {"R", "G", "B"};

// `setWidget` makes the area the owner of `content`, so callers may create it without a parent.
// The content follows the area's width and scrolls vertically only.
QScrollArea* scrolling(QWidget* content, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  area->setWidget(content);
  return area;
}

// The kelvin slider: a bar running from warm to cool shows through transparent tracks, under
// a white thumb; the value stands above the thumb while it is dragged.
class KelvinSlider : public AdjustmentSlider {
 public:
  // (13000 - 3200) / 100 = 98 divisions, so each step is 100 K: 18 steps from the left end is 5000
  // K.
  explicit KelvinSlider(QWidget* parent) : AdjustmentSlider(kKelvinMin, kKelvinMax, 98, parent) {
    setObjectName(QStringLiteral("KelvinSlider"));
    // Leaves room for the value above the thumb: the thumb's centre is at 24 and its radius is 8,
    // so it starts at 16, below the 14 pixels of the label.
    setFixedHeight(48);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    // The thumb is drawn where the style places the handle, so that what the operator sees is also
    // what the mouse grabs.
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const double half = handle.width() / 2.0;
    const double cy = height() / 2.0;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a handle at each side, so that the thumb's centre meets the ends of the
    // gradient at the lowest and highest value.
    const QRectF bar(half, cy - 5, width() - 2 * half, 10);
    QLinearGradient g(bar.topLeft(), bar.topRight());
    // Positions are fractions of the slider's range: the near-white stop at 0.337 lies at 3200 +
    // 0.337 * 9800, about 6500 K. A change of the range needs new fractions.
    static const std::pair<double, QRgb> stops[] = {{0.0, 0xFFFF9329},   {0.133, 0xFFFFBE70}, {0.235, 0xFFFFE4B4},
                                                    {0.337, 0xFFFFFEFA}, {0.49, 0xFFCADBFF},  {0.694, 0xFFBECFFF},
                                                    {1.0, 0xFFB6C8FF}};
    for (const auto& [at, rgb] : stops) g.setColorAt(at, QColor::fromRgba(rgb));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(bar, 5, 5);
    // `QRect::center` gives a whole pixel; the half moves the point to that pixel's middle for
    // antialiased drawing.
    const QPointF centre(handle.center().x() + 0.5, cy);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0, 0, 0, 64), 1.0));
    p.drawEllipse(centre, 8, 8);
    if (isSliderDown()) {
      const QString label = QString::number(static_cast<int>(currentValue())) + u'K';
      QFont f = font();
      f.setPixelSize(11);
      p.setFont(f);
      const QRectF box(centre.x() - 28, 0, 56, 14);
      p.setPen(AppTheme::current().onSurface);
      p.drawText(box, Qt::AlignCenter, label);
    }
  }
};

}  // namespace

// One colour of the matching list: a title with its swatch that folds the three channel rows
// away; starts unfolded.
class ColorTile : public QWidget {
 public:
  ColorTile(const QString& name, QWidget* parent) : QWidget(parent), _name(name) {
    setObjectName(QStringLiteral("ColorTile"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 6, 12, 8);
    column->setSpacing(4);
    _header = new QWidget(this);
    _header->setCursor(Qt::PointingHandCursor);
    // A plain QWidget has no click signal, so the tile watches the header's events itself. The
    // labels inside pass their mouse events up, which makes the whole header clickable.
    _header->installEventFilter(this);
    auto* head = new QHBoxLayout(_header);
    head->setContentsMargins(0, 4, 0, 4);
    head->setSpacing(10);
    auto* swatch = new QLabel(_header);
    swatch->setFixedSize(16, 16);
    // 32 device pixels at a ratio of 2 make the 16 x 16 swatch; the drawing below counts in those
    // 16 units and leaves a margin of 1 for the outline.
    QPixmap dot(32, 32);
    dot.setDevicePixelRatio(2);
    dot.fill(Qt::transparent);
    {
      // The painter lives in a block of its own, so that it has finished with the pixmap before
      // the label gets it.
      QPainter p(&dot);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(QColor(128, 128, 128, 160), 1));
      p.setBrush(swatchFor(name));
      p.drawEllipse(QRectF(1, 1, 14, 14));
    }
    swatch->setPixmap(dot);
    head->addWidget(swatch);
    head->addWidget(captionLabel(name, true, _header), 1);
    _chevron = new QLabel(_header);
    head->addWidget(_chevron);
    column->addWidget(_header);
    _body = new QWidget(this);
    auto* rows = new QVBoxLayout(_body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    for (int ch = 0; ch < 3; ++ch) {
      auto* row = new SliderStepperRow(QString::fromLatin1(kChannelCaptions[ch]), SliderStepperRow::Caption::left, 0,
                                       kColorMax, 1, kColorMax, _body);
      row->setTint(channelTint(ch));
      rows->addWidget(row);
      _rows.append(row);
    }
    column->addWidget(_body);
    // Comes last because it reads `_body` and writes to `_chevron`.
    updateChevron();
  }

  const QString& name() const { return _name; }
  // Null for a channel outside 0 to 2.
  SliderStepperRow* row(int channel) const { return _rows.value(channel); }
  // Asks for `isHidden`, not `isVisible`: a tile on a tab or page that isn't showing is not
  // visible, yet it may well be unfolded.
  bool isExpanded() const { return !_body->isHidden(); }

  void showTriple(const Rgb& rgb) {
    for (int ch = 0; ch < 3; ++ch) _rows[ch]->showValue(rgb[ch], QString::number(rgb[ch]));
  }

 protected:
  // Folds or unfolds on the release of the left button over the header and consumes that event;
  // everything else goes on to the base class.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == _header && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      _body->setVisible(_body->isHidden());
      updateChevron();
      return true;
    }
    return QWidget::eventFilter(watched, event);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppTheme::current().outlineVariant, 1));
    p.setBrush(AppTheme::current().surfaceContainer);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  }
  void changeEvent(QEvent* event) override {
    // The chevron is a pixmap with the theme colour painted in, so a new palette reaches it only
    // by drawing it again.
    if (event->type() == QEvent::PaletteChange) updateChevron();
    QWidget::changeEvent(event);
  }

 private:
  void updateChevron() {
    const bool open = !_body->isHidden();
    _chevron->setPixmap(tintedPixmap(open ? QStringLiteral("chevron_up") : QStringLiteral("chevron_down"),
                                     AppTheme::current().onSurfaceVariant, 18, devicePixelRatioF()));
  }

  QString _name;
  QWidget* _header;
  QLabel* _chevron;
  QWidget* _body;
  QList<SliderStepperRow*> _rows;
};

// Both tabs have to be built before `_render`, which uses the controls of each without checking
// for null.
ColorCorrectionDialog::ColorCorrectionDialog(QWidget* from, ProjectorNode node, AdjustmentDialogSettings settings)
    : AdjustmentDialog(from, QStringLiteral("色彩校正 - ") + node.ipAddress, QSize(520, 660), node,
                       std::move(settings)) {
  setObjectName(QStringLiteral("ColorCorrectionDialog"));
  _tabs = new QTabWidget(this);
  styleTabs(_tabs);
  _tabs->addTab(_buildMatchTab(), QStringLiteral("色彩匹配"));
  _tabs->addTab(_buildTempTab(), QStringLiteral("色温"));
  bodyLayout()->addWidget(_tabs, 1);
  useSettingsTimers();
  // `_loading` is still true, so this shows the busy pages while the controls behind them take the
  // starting values.
  _render();
  // The task isn't awaited: it runs on after the constructor returns and may outlast the dialog,
  // which `_loadValues` allows for.
  _loadValues();
}

ColorCorrectionDialog::~ColorCorrectionDialog() = default;

void ColorCorrectionDialog::changeEvent(QEvent* event) {
  // The constructor styled the tabs just once, so the style is applied anew when the palette
  // changes.
  if (event->type() == QEvent::PaletteChange) styleTabs(_tabs);
  DialogFrame::changeEvent(event);
}

// Returns a stack with the busy page at 0 and the controls at 1. `_render` switches every stack in
// `_loadingStacks` by these two indexes, so the order of adding matters.
QWidget* ColorCorrectionDialog::_buildMatchTab() {
  auto* stack = new QStackedWidget(this);
  stack->addWidget(busyPage(stack));
  auto* page = new QWidget(stack);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 12, 0, 0);
  column->setSpacing(12);
  _methodSelector =
      new SegmentedSelector({QStringLiteral("关闭"), QStringLiteral("3色"), QStringLiteral("7色")}, false, page);
  connect(_methodSelector, &SegmentedSelector::chosen, this, &ColorCorrectionDialog::_setMethod);
  column->addWidget(_methodSelector);
  _matchPages = new QStackedWidget(page);
  _disabledNotice = dimmedNotice(QStringLiteral("色彩匹配已禁用"), _matchPages);
  _matchPages->addWidget(_disabledNotice);
  // The notice is page 0, and this order makes three colours page 1 and seven colours page 2, the
  // indexes `_render` picks from the method.
  for (const bool seven : {false, true}) {
    auto* list = new QWidget;
    auto* tiles = new QVBoxLayout(list);
    tiles->setContentsMargins(0, 0, 4, 0);
    tiles->setSpacing(8);
    // The three-colour list is the first three names, Red, Green and Blue, so it rests on the
    // order in `colorNames`.
    const QStringList names = seven ? colorNames() : colorNames().mid(0, 3);
    for (const QString& name : names) {
      auto* tile = new ColorTile(name, list);
      for (int ch = 0; ch < 3; ++ch) {
        connect(tile->row(ch), &SliderStepperRow::valueMoved, this,
                [this, seven, name, ch](double v) { _colorDragged(seven, name, ch, v); });
        // The committed value is ignored: a command carries all three channels, so
        // `_colorReleased` sends the triple from `_values`, where the `valueMoved` handler above
        // keeps it up to date.
        connect(tile->row(ch), &SliderStepperRow::valueCommitted, this,
                [this, seven, name](double) { _colorReleased(seven, name); });
      }
      tiles->addWidget(tile);
      (seven ? _tiles7 : _tiles3).append(tile);
    }
    // Takes up the spare height, so that folded tiles stay together at the top.
    tiles->addStretch(1);
    _matchPages->addWidget(scrolling(list, _matchPages));
  }
  column->addWidget(_matchPages, 1);
  stack->addWidget(page);
  _loadingStacks.append(stack);
  return stack;
}

// Builds the preset choice, the kelvin controls and the white-balance rows, in the same busy-page
// stack as the other tab. Both lower boxes are always built; `_render` shows at most one of them.
QWidget* ColorCorrectionDialog::_buildTempTab() {
  auto* stack = new QStackedWidget(this);
  stack->addWidget(busyPage(stack));
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 12, 4, 0);
  column->setSpacing(10);

  auto* presetRow = new QHBoxLayout;
  presetRow->addWidget(captionLabel(QStringLiteral("色温"), false, content));
  _tempSelector = new QComboBox(content);
  // An item's index is cast to and from `TempMode`, so the items must stand in the order of the
  // enum's values.
  for (TempMode m : {TempMode::defaultTemp, TempMode::user1, TempMode::user2, TempMode::custom})
    _tempSelector->addItem(tempModeCaption(m));
  _tempSelector->setMinimumWidth(160);
  // Every choice sends, also of the preset already shown.
  connect(_tempSelector, &QComboBox::activated, this, &ColorCorrectionDialog::_chooseTemp);
  presetRow->addWidget(_tempSelector, 1);
  column->addLayout(presetRow);

  _customBox = new QWidget(content);
  auto* custom = new QVBoxLayout(_customBox);
  custom->setContentsMargins(0, 8, 0, 0);
  custom->setSpacing(4);
  auto* kelvinRow = new QHBoxLayout;
  kelvinRow->addWidget(captionLabel(QStringLiteral("色温"), true, _customBox));
  kelvinRow->addStretch(1);
  _kelvinField = new SleekStepperInput(QString::number(_values.kelvin), kKelvinMin, kKelvinMax, 100, _customBox);
  connect(_kelvinField, &SleekStepperInput::valueCommitted, this, [this](const QString& text) {
    // Text that doesn't read as a number changes nothing and sends nothing.
    if (const auto v = readNumber(text)) _setKelvin(*v, true);
  });
  kelvinRow->addWidget(_kelvinField);
  kelvinRow->addWidget(captionLabel(QStringLiteral("K"), false, _customBox));
  custom->addLayout(kelvinRow);
  auto* band = new QHBoxLayout;
  band->setContentsMargins(16, 0, 16, 0);
  _kelvinSlider = new KelvinSlider(_customBox);
  connect(_kelvinSlider, &AdjustmentSlider::valueMoved, this, [this](double v) { _setKelvin(v, false); });
  // Sends what the last `valueMoved` stored, which `_setKelvin` has already brought to a multiple
  // of 100.
  connect(_kelvinSlider, &AdjustmentSlider::valueCommitted, this,
          [this](double) { _send(colorTempCommand(TempMode::custom, _values.kelvin)); });
  band->addWidget(_kelvinSlider);
  custom->addLayout(band);
  column->addWidget(_customBox);

  _balanceBox = new QWidget(content);
  auto* balance = new QVBoxLayout(_balanceBox);
  balance->setContentsMargins(0, 8, 0, 0);
  balance->setSpacing(4);
  for (const bool high : {true, false}) {
    balance->addWidget(captionLabel(high ? QStringLiteral("白平衡高") : QStringLiteral("白平衡低"), true, _balanceBox));
    for (int ch = 0; ch < 3; ++ch) {
      // The divisions equal the width of the range, 255 for 0 to 255 and 254 for -127 to 127, so a
      // step is 1 in both.
      auto* row = new SliderStepperRow(QString::fromLatin1(kChannelCaptions[ch]), SliderStepperRow::Caption::left,
                                       high ? 0 : -127, high ? 255 : 127, 1, high ? 255 : 254, _balanceBox);
      row->setTint(channelTint(ch));
      const auto i = static_cast<std::size_t>(ch);
      if (high) {
        connect(row, &SliderStepperRow::valueMoved, this, [this, i](double v) {
          _values.whHigh[i] = static_cast<int>(std::clamp<qint64>(roundHalfAwayFromZero(v), 0, 255));
          _render();
        });
        // Takes the value from the signal, rounded and clamped just as in the drag handler, so the
        // number sent is the one shown.
        connect(row, &SliderStepperRow::valueCommitted, this, [this, ch](double v) {
          _send(whHighCommand(ch, static_cast<int>(std::clamp<qint64>(roundHalfAwayFromZero(v), 0, 255))));
        });
        _highRows.append(row);
      } else {
        connect(row, &SliderStepperRow::valueMoved, this, [this, i](double v) {
          _values.whLow[i] = whLowDragValue(v);
          _render();
        });
        // Sends the stored value rather than the signal's, because `whLowDragValue` may have
        // snapped it: a slider let go at 2 is stored as 0, and 0 is what goes out.
        connect(row, &SliderStepperRow::valueCommitted, this,
                [this, ch, i](double) { _send(whLowCommand(ch, _values.whLow[i])); });
        _lowRows.append(row);
      }
      balance->addWidget(row);
    }
    if (high) balance->addSpacing(8);
  }
  column->addWidget(_balanceBox);
  column->addStretch(1);
  stack->addWidget(scrolling(content, stack));
  _loadingStacks.append(stack);
  return stack;
}

// Null when the mode has no such colour, for instance Cyan among the three, or when the channel is
// outside 0 to 2.
SliderStepperRow* ColorCorrectionDialog::colorRow(bool sevenColors, const QString& name, int channel) const {
  for (ColorTile* tile : sevenColors ? _tiles7 : _tiles3) {
    if (tile->name() == name) return tile->row(channel);
  }
  return nullptr;
}

// Null for a channel outside 0 to 2.
SliderStepperRow* ColorCorrectionDialog::balanceRow(bool high, int channel) const {
  return (high ? _highRows : _lowRows).value(channel);
}

QCoro::Task<> ColorCorrectionDialog::_loadValues() {
  // Kept in the coroutine's own frame, so it can still be read after the wait when the dialog is
  // gone. It must be tested before `_closing`, which is a member of the dialog.
  QPointer<ColorCorrectionDialog> self(this);
  const auto replies = co_await _link->queryAll(colorQueries());
  // Closed meanwhile: the replies are dropped unseen.
  if (!self || _closing) co_return;
  _values = applyColorReplies(_values, replies);
  // Cleared before `_render`, which chooses between busy page and controls by this flag.
  _loading = false;
  _render();
}

// Draws the whole dialog from `_values`; handlers change the state first and then call this. The
// colour tables are read with `at`, so each needs an entry for every tile's name.
void ColorCorrectionDialog::_render() {
  for (QStackedWidget* stack : _loadingStacks) stack->setCurrentIndex(_loading ? 0 : 1);
  _methodSelector->setSelected(_values.method);
  // Any method other than 0 and 1 shows the seven-colour page, so an unexpected number from the
  // projector still gives a valid index.
  _matchPages->setCurrentIndex(_values.method == 0 ? 0 : _values.method == 1 ? 1 : 2);
  for (ColorTile* tile : _tiles3) tile->showTriple(_values.colors3.at(tile->name()));
  for (ColorTile* tile : _tiles7) tile->showTriple(_values.colors7.at(tile->name()));
  // `setCurrentIndex` doesn't emit `activated`, so showing a preset here sends no command.
  _tempSelector->setCurrentIndex(static_cast<int>(_values.tempMode));
  _customBox->setVisible(_values.tempMode == TempMode::custom);
  // The default preset shows neither box, as it has nothing to adjust here.
  _balanceBox->setVisible(_values.tempMode == TempMode::user1 || _values.tempMode == TempMode::user2);
  _kelvinField->setValue(QString::number(_values.kelvin));
  // `showValue` reports nothing, so this can run in the middle of a drag without calling
  // `_setKelvin` again.
  _kelvinSlider->showValue(_values.kelvin);
  for (int ch = 0; ch < 3; ++ch) {
    const auto i = static_cast<std::size_t>(ch);
    _highRows[ch]->showValue(_values.whHigh[i], QString::number(_values.whHigh[i]));
    _lowRows[ch]->showValue(_values.whLow[i], QString::number(_values.whLow[i]));
  }
}

// `n` is the segment's index and also the method number in the command: 0 off, 1 three colours, 2
// seven.
void ColorCorrectionDialog::_setMethod(int n) {
  _values.method = n;
  _render();
  _send(setMethodCommand(n));
}

// Stores one channel of a drag, rounded and kept within 0 to 2048, and redraws. Nothing is sent
// until `_colorReleased`.
void ColorCorrectionDialog::_colorDragged(bool sevenColors, const QString& name, int channel, double v) {
  auto& colors = sevenColors ? _values.colors7 : _values.colors3;
  colors[name][static_cast<std::size_t>(channel)] =
      static_cast<int>(std::clamp<qint64>(roundHalfAwayFromZero(v), 0, kColorMax));
  _render();
}

void ColorCorrectionDialog::_colorReleased(bool sevenColors, const QString& name) {
  const Rgb triple = (sevenColors ? _values.colors7 : _values.colors3).at(name);
  if (sevenColors) {
    // A name that isn't in `colorNames` gives no command, and then nothing is sent.
    if (const auto command = set7ColorCommand(name, triple)) _send(*command);
  } else {
    _send(set3ColorCommand(name, triple));
  }
}

void ColorCorrectionDialog::_chooseTemp(int index) {
  // A combo box uses -1 for no selection; the test keeps the cast below within the enum.
  if (index < 0 || index > static_cast<int>(TempMode::custom)) return;
  _values.tempMode = static_cast<TempMode>(index);
  _render();
  // The kelvin value counts only for the custom mode: with 6500 stored, custom sends `OTE:6500`
  // and user 1 sends `OTE:04`.
  _send(colorTempCommand(_values.tempMode, _values.kelvin));
}

// `send` tells a finished entry in the field (true) from a slider still moving (false), whose own
// commit handler sends later.
void ColorCorrectionDialog::_setKelvin(double v, bool send) {
  // Rounding comes before the whole-number division by 100: a slider value of 5099.9999 becomes
  // 5100 and stays so, where cutting it off first would give 5000. The upper limit keeps the
  // result within an int.
  const qint64 rounded = std::clamp<qint64>(roundHalfAwayFromZero(v), 0, 1'000'000);
  // From the slider the value comes in steps of 100; from the field it is taken as it is.
  _values.kelvin = static_cast<int>(send ? rounded : rounded / 100 * 100);
  _render();
  if (send) _send(colorTempCommand(TempMode::custom, _values.kelvin));
}

}  // namespace halvex
