/*
 * Shows one page of controls for each geometry mode and keeps the values behind them in one state
 * object per mode. The current mode is queried first; the values of a mode are read when it is
 * first chosen and are not read again once loaded. Controls write their state, call _render, which
 * pushes all state back into the widgets, and send their command through the link. For sliders and
 * corner handles, movement changes only the state and the display, and the command follows when
 * the gesture is committed. All pages must exist before the first _render, since it touches the
 * widgets of each of them.
 */
#include "features/workspace/presentation/widgets/dialogs/adjustment/geometry_correction_dialog.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/theme/app_theme.h"
#include "ui/custom_tooltip.h"
#include "ui/icons.h"
#include "ui/controls/number_text.h"
#include "ui/controls/sleek_stepper_input.h"
#include "ui/controls/switch_toggle.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_widgets.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/corner_correction_canvas.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/segmented_selector.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/slider_stepper_row.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/tap_panel.h"

namespace halvex {

namespace {

// The values are page indexes of `_body`, so the constructor must add its pages in this order.
enum Page { busy, off, keystone, curved, corner };

constexpr double kThrowMin = 0.7;
constexpr double kThrowMax = 16.5;

QSize dialogSize(QWidget* from) {
  const QWidget* window = from ? from->window() : nullptr;
  const QSize area = window ? window->size() : QSize(1280, 720);
  // A 1280 x 720 window gives 920 x 648. The lower limits win over a small window: 400 x 300 still
  // gives 520 x 360.
  return {std::clamp(area.width() - 96, 520, 920), std::max(360, area.height() * 9 / 10)};
}

QFrame* divider(Qt::Orientation orientation, QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
  line->setFrameShadow(QFrame::Plain);
  QPalette pal = line->palette();
  // A plain frame line is drawn in the WindowText colour, so setting that role is enough to tint
  // it.
  pal.setColor(QPalette::WindowText, AppTheme::current().outlineVariant);
  line->setPalette(pal);
  return line;
}

QString throwText(double v) { return QString::number(roundToOneDecimal(v), 'f', 1); }

}  // namespace

// One slider row of a mode: its caption, code, range, step and how it reads and writes its
// field of the state. `oneDecimal` rows store and send one decimal (degrees), the others
// integers.
struct GeometryValueRow {
  QString caption;
  QString code;
  double min, max, step;
  bool oneDecimal;
  // Both work on the live state and not on a copy, so a getter called after a load shows the
  // loaded value.
  std::function<double()> get;
  std::function<void(double)> set;
};

namespace {

// The keystone and balance rows that keystone and curved mode share, each on its own codes.
template <class State>
std::vector<GeometryValueRow> keystoneRows(State& s, const char* vKeystone, const char* hKeystone, const char* vBalance,
                                           const char* hBalance) {
  // The callbacks hold a reference to `s`, which must outlive the widgets built from these rows.
  // Loading assigns a new value to the same object, so the references stay valid.
  return {
      {QStringLiteral("垂直梯形"), QString::fromLatin1(vKeystone), -40, 40, 0.2, true, [&s] { return s.vKeystone; },
       [&s](double v) { s.vKeystone = v; }},
      {QStringLiteral("水平梯形"), QString::fromLatin1(hKeystone), -15, 15, 0.2, true, [&s] { return s.hKeystone; },
       [&s](double v) { s.hKeystone = v; }},
      {QStringLiteral("垂直平衡"), QString::fromLatin1(vBalance), -60, 60, 1, false,
       [&s] { return double(s.vBalance); }, [&s](double v) { s.vBalance = static_cast<int>(v); }},
      {QStringLiteral("水平平衡"), QString::fromLatin1(hBalance), -30, 30, 1, false,
       [&s] { return double(s.hBalance); }, [&s](double v) { s.hBalance = static_cast<int>(v); }},
  };
}

}  // namespace

GeometryCorrectionDialog::GeometryCorrectionDialog(QWidget* from, ProjectorNode node, AdjustmentDialogSettings settings)
    : AdjustmentDialog(from, QStringLiteral("几何校正 - ") + node.ipAddress, dialogSize(from), node,
                       std::move(settings)) {
  setObjectName(QStringLiteral("GeometryCorrectionDialog"));

  _outer = new QStackedWidget(this);
  // Index 0 of the outer stack is the busy page and index 1 the dialog proper; _render and
  // currentBody rely on this.
  _outer->addWidget(busyPage(_outer));
  auto* main = new QWidget(_outer);
  auto* column = new QVBoxLayout(main);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  auto* modeRow = new QHBoxLayout;
  modeRow->addWidget(captionLabel(QStringLiteral("校正模式"), false, main));
  _modeSelector = new QComboBox(main);
  // The item index is cast to GeometryMode and back, so the items must follow the order of the
  // enum.
  for (GeometryMode m : {GeometryMode::off, GeometryMode::keystone, GeometryMode::curved, GeometryMode::corner})
    _modeSelector->addItem(geometryModeCaption(m));
  _modeSelector->setMinimumWidth(200);
  // `activated` fires only for the user's choice. With currentIndexChanged, the index set by
  // _render would come back as a choice.
  connect(_modeSelector, &QComboBox::activated, this, &GeometryCorrectionDialog::_chooseMode);
  modeRow->addWidget(_modeSelector);
  modeRow->addStretch(1);
  column->addLayout(modeRow);
  column->addWidget(divider(Qt::Horizontal, main));

  _body = new QStackedWidget(main);
  _body->addWidget(busyPage(_body));
  _offNotice = dimmedNotice(QStringLiteral("几何校正已禁用。\n请在上方选择一个模式来启用它。"), _body);
  _body->addWidget(_offNotice);
  _keystoneBody = _buildKeystoneBody();
  _body->addWidget(_keystoneBody);
  _curvedBody = _buildCurvedBody();
  _body->addWidget(_curvedBody);
  _cornerBody = _buildCornerBody();
  _body->addWidget(_cornerBody);
  column->addWidget(_body, 1);
  _outer->addWidget(main);
  bodyLayout()->addWidget(_outer, 1);

  useSettingsTimers();
  // Possible only now, since the canvas is created by _buildCornerBody. Without a factory or clock
  // in the settings, the canvas keeps its own defaults.
  if (_settings.timers) _canvas->setTimerFactory(_settings.timers);
  if (_settings.clock) _canvas->setClock(_settings.clock);
  _render();
  // The task is not awaited: the constructor returns while the query is still under way, and the
  // busy page is shown until the mode is known.
  _loadInitial();
}

GeometryCorrectionDialog::~GeometryCorrectionDialog() = default;

// Null for the modes without a throw ratio, off and corner.
SleekStepperInput* GeometryCorrectionDialog::throwField(GeometryMode mode) const {
  return mode == GeometryMode::curved ? _curvedThrow : mode == GeometryMode::keystone ? _keystoneThrow : nullptr;
}

// Null while the mode itself is still being read, because no body is on view then.
QWidget* GeometryCorrectionDialog::currentBody() const {
  return _outer->currentIndex() == 0 ? nullptr : _body->currentWidget();
}

// ---- loading

QCoro::Task<> GeometryCorrectionDialog::_loadInitial() {
  // The dialog may be destroyed during the wait. The guard is tested before `_closing`, since
  // reading a member of a destroyed dialog would be invalid.
  QPointer<GeometryCorrectionDialog> self(this);
  const auto reply = co_await _link->query(modeQuery());
  if (!self || _closing) co_return;
  // A failed or unreadable reply leaves the mode as it was, and the dialog still opens.
  if (const auto value = parseValue(reply, QStringLiteral("GMMI0"))) _mode = geometryModeFromProtocol(*value);
  _loading = false;
  _render();
  co_await _ensureModeLoaded(_mode);
}

QCoro::Task<> GeometryCorrectionDialog::_ensureModeLoaded(GeometryMode mode) {
  if (_loadedModes.count(mode)) co_return;
  // Off has no values to read, so it counts as loaded at once.
  if (mode == GeometryMode::off) {
    _loadedModes.insert(mode);
    co_return;
  }
  _modeLoading = true;
  _render();
  // Back to a mode whose read is still under way: that read finishes it.
  if (_modesBeingRead.count(mode)) co_return;
  // Entered before the wait, so that a second call for the same mode returns early instead of
  // sending the queries again.
  _modesBeingRead.insert(mode);
  const QStringList& codes = mode == GeometryMode::keystone ? keystoneCodes()
                             : mode == GeometryMode::curved ? curvedCodes()
                                                            : cornerCodes();
  QStringList queries;
  // One query per code in table order. The replies are matched by position, so this order must be
  // the one the FromReplies functions expect.
  for (const QString& code : codes) queries.append(valueQuery(code));
  QPointer<GeometryCorrectionDialog> self(this);
  const auto replies = co_await _link->queryAll(queries);
  if (!self || _closing) co_return;
  _modesBeingRead.erase(mode);
  if (mode == GeometryMode::keystone) {
    _keystone = keystoneFromReplies(replies);
  } else if (mode == GeometryMode::curved) {
    _curved = curvedFromReplies(replies);
  } else {
    // Assigns into the same object, so the canvas's pointer to `_corner` and the references held
    // by slider callbacks stay valid.
    _corner = cornerFromReplies(replies);
  }
  _loadedModes.insert(mode);
  _modeLoading = false;
  _render();
}

void GeometryCorrectionDialog::_chooseMode(int index) {
  if (index < 0 || index > static_cast<int>(GeometryMode::corner)) return;
  const auto chosen = static_cast<GeometryMode>(index);
  // Choosing the current mode again sends nothing.
  if (chosen == _mode) return;
  _mode = chosen;
  _render();
  // The mode command and the new mode's queries go out together.
  _send(modeCommand(chosen));
  _ensureModeLoaded(chosen);
}

// ---- drawing

void GeometryCorrectionDialog::_render() {
  // Brings every control in line with the state. It is called for each movement of a slider or
  // handle, so it must not send commands itself.
  _outer->setCurrentIndex(_loading ? 0 : 1);
  _modeSelector->setCurrentIndex(static_cast<int>(_mode));
  int page = Page::off;
  if (_modeLoading) {
    page = Page::busy;
  } else if (_mode == GeometryMode::keystone) {
    page = Page::keystone;
  } else if (_mode == GeometryMode::curved) {
    page = Page::curved;
  } else if (_mode == GeometryMode::corner) {
    page = Page::corner;
  }
  _body->setCurrentIndex(page);
  // Each slider row has registered a callback here that reads its field and shows it.
  for (const auto& render : _renderers) render();
  _keystoneThrow->setValue(throwText(_keystone.throwRatio));
  _curvedThrow->setValue(throwText(_curved.throwRatio));
  _aspectSwitch->setChecked(_curved.maintainAspect);
  // A value other than 0 or 1 marks neither segment instead of pretending to be one of them.
  _linearitySelector->setSelected(_corner.linearityMode == 0 || _corner.linearityMode == 1 ? _corner.linearityMode
                                                                                           : -1);
  // The linearity and pincushion rows can be used only in manual mode. Each code must have been
  // entered in `_rows` by _buildCornerBody, because the pointer found is used unchecked.
  for (const auto& row : cornerSliders()) _rows.value(row.code)->setEnabled(_corner.linearityMode == 1);
  // The canvas draws straight from `_corner` and cannot tell when a load or a reset has changed
  // it.
  _canvas->update();
}

QWidget* GeometryCorrectionDialog::_buildSplitLayout(QWidget* left, QWidget* right) {
  auto* split = new QWidget;
  auto* row = new QHBoxLayout(split);
  row->setContentsMargins(0, 4, 0, 0);
  row->setSpacing(12);
  // The stretch factors 5 and 4 share the width, with the divider between them; the right side
  // scrolls vertically when its rows do not fit.
  row->addWidget(left, 5);
  row->addWidget(divider(Qt::Vertical, split));
  auto* scroll = new QScrollArea(split);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  right->setAutoFillBackground(false);
  scroll->setWidget(right);
  row->addWidget(scroll, 4);
  return split;
}

QWidget* GeometryCorrectionDialog::_buildPreviewUnavailable() {
  auto* panel = new QWidget;
  auto* column = new QVBoxLayout(panel);
  column->addStretch(1);
  auto* icon = new QLabel(panel);
  icon->setPixmap(
      tintedPixmap(QStringLiteral("eye_off"), AppTheme::current().onSurfaceVariant, 48, devicePixelRatioF()));
  icon->setAlignment(Qt::AlignCenter);
  column->addWidget(icon);
  column->addWidget(dimmedNotice(QStringLiteral("Preview not available"), panel));
  column->addStretch(1);
  return panel;
}

// Builds one slider per row and wires it in both directions: moves write the state, commits send
// the command, and a renderer shows the state again.
QWidget* GeometryCorrectionDialog::_valueColumn(const std::vector<GeometryValueRow>& rows, QWidget* extra) {
  auto* panel = new QWidget;
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 8, 0);
  column->setSpacing(12);
  for (const GeometryValueRow& valueRow : rows) {
    // Rounded because 0.2 has no exact binary form: 80 / 0.2 must give 400 divisions, and
    // truncating a result just below that would give 399.
    const int divisions = static_cast<int>(roundHalfAwayFromZero((valueRow.max - valueRow.min) / valueRow.step));
    auto* row = new SliderStepperRow(valueRow.caption, SliderStepperRow::Caption::above, valueRow.min, valueRow.max, valueRow.step,
                                     divisions, panel);
    // Rounds to the precision of the row: 12.34 is kept as 12.3 in a one-decimal row and as 12 in
    // an integer row.
    const auto stored = [oneDecimal = valueRow.oneDecimal](double v) {
      return oneDecimal ? roundToOneDecimal(v) : static_cast<double>(roundHalfAwayFromZero(v));
    };
    // The callbacks take copies of the row's functions, since `rows` belongs to the caller and is
    // gone once the page is built.
    connect(row, &SliderStepperRow::valueMoved, this, [this, set = valueRow.set, stored](double v) {
      set(stored(v));
      _render();
    });
    connect(row, &SliderStepperRow::valueCommitted, this,
            [this, code = valueRow.code, oneDecimal = valueRow.oneDecimal, stored](double v) {
              // Rounded by the same rule as the stored value, so the device is sent what the
              // dialog shows.
              _send(oneDecimal ? degCommand(code, stored(v)) : intCommand(code, roundHalfAwayFromZero(v)));
            });
    // The getter is called on each render and not once here, so the row follows loads as well as
    // moves.
    _renderers.append([row, get = valueRow.get] { row->showValue(get(), cleanStr(get())); });
    _rows.insert(valueRow.code, row);
    column->addWidget(row);
  }
  if (extra) column->addWidget(extra);
  column->addStretch(1);
  return panel;
}

// Commits the typed text in one go: state, display, then command. The getter is used only for the
// initial text; later values come from _render.
SleekStepperInput* GeometryCorrectionDialog::_throwRatioField(QWidget* parent, QVBoxLayout* column,
                                                              std::function<double()> get,
                                                              std::function<void(double)> set, QString code) {
  auto* row = new QHBoxLayout;
  row->addWidget(captionLabel(QStringLiteral("Lens Throw Ratio"), false, parent));
  row->addStretch(1);
  auto* field = new SleekStepperInput(throwText(get()), kThrowMin, kThrowMax, 0.1, parent);
  connect(field, &SleekStepperInput::valueCommitted, this, [this, set, code](const QString& text) {
    const auto v = readNumber(text);
    // Text that is not a number changes nothing and sends nothing.
    if (!v) return;
    set(*v);
    _render();
    // The number is passed on as it was read; throwText rounds only what the field displays.
    _send(throwCommand(code, *v));
  });
  row->addWidget(field);
  column->addLayout(row);
  return field;
}

QWidget* GeometryCorrectionDialog::_buildKeystoneBody() {
  auto* extra = new QWidget;
  auto* column = new QVBoxLayout(extra);
  column->setContentsMargins(0, 0, 0, 0);
  // Must be set before the first _render, which writes to the field without a null check.
  _keystoneThrow = _throwRatioField(
      extra, column, [this] { return _keystone.throwRatio; }, [this](double v) { _keystone.throwRatio = v; },
      QStringLiteral("GMKS0"));
  // The vector may be local, because the callbacks refer to the member `_keystone` and not to the
  // vector.
  const auto rows = keystoneRows(_keystone, "GMKS8", "GMKS9", "GMKI4", "GMKI7");
  return _buildSplitLayout(_buildPreviewUnavailable(), _valueColumn(rows, extra));
}

QWidget* GeometryCorrectionDialog::_buildCurvedBody() {
  auto* extra = new QWidget;
  auto* column = new QVBoxLayout(extra);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  _curvedThrow = _throwRatioField(
      extra, column, [this] { return _curved.throwRatio; }, [this](double v) { _curved.throwRatio = v; },
      QStringLiteral("GMCS0"));
  auto* aspect = new QHBoxLayout;
  aspect->addWidget(captionLabel(QStringLiteral("Maintain Aspect Ratio"), false, extra));
  aspect->addStretch(1);
  _aspectSwitch = new SwitchToggle(SwitchToggle::Variant::regular, extra);
  // The operator's changes only: the render sets the state it reads.
  connect(_aspectSwitch, &QAbstractButton::clicked, this, [this](bool on) {
    _curved.maintainAspect = on;
    _render();
    _send(boolCommand(on));
  });
  aspect->addWidget(_aspectSwitch);
  column->addLayout(aspect);
  // Capturing this reference by reference binds the lambdas to the member `_curved`, so they
  // remain valid after the method has returned.
  auto& c = _curved;
  std::vector<GeometryValueRow> rows = {
      {QStringLiteral("Vertical Arc"), QStringLiteral("GMCI3"), -40, 40, 1, false, [&c] { return double(c.vArc); },
       [&c](double v) { c.vArc = static_cast<int>(v); }},
      {QStringLiteral("Horizontal Arc"), QStringLiteral("GMCI7"), -40, 40, 1, false, [&c] { return double(c.hArc); },
       [&c](double v) { c.hArc = static_cast<int>(v); }},
  };
  // The arcs come first, then the four rows shared with keystone mode, here bound to the curved
  // codes and the curved state.
  for (auto& row : keystoneRows(_curved, "GMCS8", "GMCS9", "GMCI2", "GMCI6")) rows.push_back(std::move(row));
  return _buildSplitLayout(_buildPreviewUnavailable(), _valueColumn(rows, extra));
}

QWidget* GeometryCorrectionDialog::_buildCornerBody() {
  auto* left = new TapPanel;
  auto* leftColumn = new QVBoxLayout(left);
  leftColumn->setContentsMargins(0, 0, 0, 0);
  leftColumn->setSpacing(4);
  auto* top = new QHBoxLayout;
  top->addStretch(1);
  auto* reset = iconButton(QStringLiteral("refresh"), AppTheme::current().primary, left);
  reset->setObjectName(QStringLiteral("ResetCorners"));
  new CustomTooltip(reset, QStringLiteral("重置所有角点"));
  connect(reset, &QToolButton::clicked, this, &GeometryCorrectionDialog::_resetAllCorners);
  _resetButton = reset;
  top->addWidget(reset);
  leftColumn->addLayout(top);
  // The canvas edits `_corner` directly; it gets the address of the member, which stays the same
  // for the life of the dialog.
  _canvas = new CornerCorrectionCanvas(&_corner, left);
  // While a handle moves, only the display follows. Commands wait for gestureFinished, so a drag
  // does not flood the link.
  connect(_canvas, &CornerCorrectionCanvas::cornersMoved, this, &GeometryCorrectionDialog::_render);
  connect(_canvas, &CornerCorrectionCanvas::gestureFinished, this, &GeometryCorrectionDialog::_sendCorners);
  leftColumn->addWidget(_canvas, 1);
  // A tap on the panel around the canvas drops the selection, as a tap beside the handles does
  // inside it.
  connect(left, &TapPanel::tapped, _canvas, &CornerCorrectionCanvas::clearSelection);

  auto* right = new QWidget;
  auto* column = new QVBoxLayout(right);
  column->setContentsMargins(0, 0, 8, 0);
  column->setSpacing(12);
  auto* head = new QHBoxLayout;
  head->addWidget(captionLabel(QStringLiteral("线性度与枕形"), true, right));
  head->addStretch(1);
  _linearitySelector = new SegmentedSelector({QStringLiteral("自动"), QStringLiteral("手动")}, true, right);
  connect(_linearitySelector, &SegmentedSelector::chosen, this, [this](int i) {
    _corner.linearityMode = i;
    // Rendering right after the change enables or disables the six rows without waiting for a
    // reply.
    _render();
    _send(intCommand(QStringLiteral("GMFIF"), i));
  });
  head->addWidget(_linearitySelector);
  column->addLayout(head);
  for (const CornerSliderDefinition& valueRow : cornerSliders()) {
    // With a step of 1, the divisions equal the span: 254 for the linearity rows and 200 for the
    // pincushion rows.
    auto* row = new SliderStepperRow(valueRow.caption, SliderStepperRow::Caption::above, valueRow.min, valueRow.max, 1,
                                     valueRow.max - valueRow.min, right);
    const auto field = valueRow.field;
    connect(row, &SliderStepperRow::valueMoved, this, [this, field](double v) {
      // The member pointer picks the field, so one callback body serves all six rows.
      _corner.*field = static_cast<int>(roundHalfAwayFromZero(v));
      _render();
    });
    connect(row, &SliderStepperRow::valueCommitted, this,
            [this, code = valueRow.code](double v) { _send(intCommand(code, roundHalfAwayFromZero(v))); });
    _renderers.append([this, row, field] { row->showValue(_corner.*field, QString::number(_corner.*field)); });
    _rows.insert(valueRow.code, row);
    column->addWidget(row);
  }
  column->addStretch(1);
  return _buildSplitLayout(left, right);
}

void GeometryCorrectionDialog::_resetAllCorners() {
  const CommandPairs pairs = resetCommands();
  // cornerField cannot give null here, because these codes come from the table it searches.
  for (const auto& [code, value] : pairs) _corner.*cornerField(code) = value;
  _render();
  // Takes the same path as a finished gesture. Values are zeroed and shown first, so the handles
  // jump back without waiting for the device.
  _sendCorners(pairs);
}

// Sends the pairs as one ordered batch, in the order given: horizontal before vertical for each
// corner after a gesture. Once the dialog is closing, nothing more goes out.
void GeometryCorrectionDialog::_sendCorners(const CommandPairs& pairs) {
  if (_closing) return;
  QStringList commands;
  for (const auto& [code, value] : pairs) commands.append(intCommand(code, value));
  _link->sendInOrder(commands);
}

}  // namespace halvex
