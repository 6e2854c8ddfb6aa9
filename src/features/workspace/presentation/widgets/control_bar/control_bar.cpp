/*
 * Builds the tabbed bar whose buttons and drop-downs send commands to the selected projectors. The
 * first page is built at construction; the other two start as empty widgets that _ensureTab
 * replaces after the first frame, or sooner when one is asked for. Building a page enters its
 * controls in _sendingButtons and _dropdowns, and _applyEnabled walks both lists, so one flag,
 * _enabled, carries the selection to them. Clicks end in _send or, for the lens buttons, in
 * _throttledSend, which drops a click while an earlier send still runs.
 */
#include "features/workspace/presentation/widgets/control_bar/control_bar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "features/workspace/presentation/providers/custom_commands_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/widgets/control_bar/bar_scroll_area.h"
#include "features/workspace/presentation/widgets/control_bar/bar_tab_strip.h"
#include "features/workspace/presentation/widgets/control_bar/custom_commands_tab.h"
#include "features/workspace/presentation/widgets/control_bar/dropdown_row.h"
#include "features/workspace/presentation/widgets/control_bar/section_header.h"
#include "features/workspace/presentation/widgets/control_bar/svg_btn.h"
#include "ui/after_first_frame.h"
#include "ui/controls/painted_button.h"
#include "ui/custom_tooltip.h"
#include "ui/icons.h"
#include "ui/theme/app_theme.h"

namespace halvex {

using namespace commands;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The explicit zero margins replace the style's defaults, which would add up in nested columns.
QVBoxLayout* column(QWidget* w, int spacing = 8) {
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(spacing);
  return l;
}

}  // namespace

ControlBar::ControlBar(ProviderContainer& container, QWidget* parent)
    : QWidget(parent),
      _container(container),
      // Read before the bar is first drawn.
      _favorites(container.watch(testPatternFavoritesProvider, this)) {
  setObjectName(QStringLiteral("ControlBar"));
  setFixedWidth(barWidth);
  setFocusPolicy(Qt::NoFocus);
  connect(&_favorites, &StateHolder::stateChanged, this, &ControlBar::_updateFavoriteSlots);
  // The custom tab's list is there from the start, though the tab is built later.
  _container.watch(customCommandsProvider, this);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(1, 0, 0, 0);  // the rule to the canvas
  outer->setSpacing(0);
  _tabs = new BarTabStrip({u("常规"), u("系统"), u("自定义")}, this);
  outer->addWidget(_tabs);
  _pages = new QStackedWidget(this);
  _pages->setFocusPolicy(Qt::NoFocus);
  _pages->addWidget(_buildGeneralTab());
  // Stand-ins until the system and custom tabs are built.
  for (int i = 1; i < 3; ++i) _pages->addWidget(new QWidget(_pages));
  outer->addWidget(_pages, 1);
  // Tab and page indexes must match. The page is built before the switch, so setCurrentIndex finds
  // the real page at that index.
  connect(_tabs, &BarTabStrip::currentChanged, this, [this](int index) {
    _ensureTab(index);
    _pages->setCurrentIndex(index);
  });

  // Comes after the general tab is built, because _applyEnabled walks the controls it registered.
  // _anySelected also makes the first workspace() call, which connects this bar to later selection
  // changes.
  _enabled = _anySelected();
  _applyEnabled();
  // A tab the user opens before this runs is already built by then, and _ensureTab returns at once
  // for it.
  runAfterFirstFrame(this, [this] {
    _ensureTab(1);
    _ensureTab(2);
  });
}

ControlBar::~ControlBar() = default;

// Const for the caller, yet it builds the page first if needed, so the result is the real page and
// not the empty one.
QWidget* ControlBar::tabPage(int index) const {
  const_cast<ControlBar*>(this)->_ensureTab(index);
  return _pages->widget(index);
}

// Every index other than 0 and 1 answers for the custom tab; _ensureTab filters out the rest
// before asking.
bool ControlBar::isTabBuilt(int index) const { return index == 0 || (index == 1 ? _systemTab : _customTab) != nullptr; }

void ControlBar::_ensureTab(int index) {
  if ((index != 1 && index != 2) || isTabBuilt(index)) return;
  QWidget* page = nullptr;
  if (index == 1) {
    page = _systemTab = _buildSystemTab();
  } else {
    page = _customTab = new CustomCommandsTab(_container, _pages);
    connect(_customTab, &CustomCommandsTab::runClicked, this,
            [this](const QString& command) { _send(ProjectorCommand::fromText(command)); });
  }
  // Fetched before the insertion, which moves it to index + 1. For index 1 the stack goes from
  // general, empty, empty to general, system, empty, empty, and removing the old page brings the
  // custom tab's place back to 2. removeWidget does not delete the widget, so that is done
  // separately.
  QWidget* standIn = _pages->widget(index);
  _pages->insertWidget(index, page);
  _pages->removeWidget(standIn);
  delete standIn;
  // What the new page sends follows the selection like the rest.
  _applyEnabled();
}

// Fetches the notifier on first use and connects to it there; later calls return the stored
// pointer, so the connection is not made twice.
WorkspaceNotifier& ControlBar::workspace() {
  if (!_workspace) {
    _workspace = &_container.watch(workspaceProvider, this);
    connect(_workspace, &StateHolder::stateChanged, this, &ControlBar::_onWorkspaceChanged);
  }
  return *_workspace;
}

bool ControlBar::_anySelected() { return workspace().anySelected(); }

void ControlBar::_onWorkspaceChanged() {
  const bool enabled = _anySelected();
  // Only a change between nothing and something selected goes further: a second projector added to
  // a selection of one leaves _enabled true and touches no control.
  if (enabled == _enabled) return;
  _enabled = enabled;
  _applyEnabled();
}

// Has to run again after controls are added later, since new ones do not know the flag yet. The
// favourite buttons are in neither list, because their state also depends on what their slot
// holds.
void ControlBar::_applyEnabled() {
  for (QAbstractButton* b : _sendingButtons) b->setEnabled(_enabled);
  for (const DropdownSend& d : _dropdowns) d.row->setSetEnabled(_enabled);
  if (_customTab) _customTab->setEnabledRule(_enabled);
  _updateFavoriteSlots();
}

// Does not wait for the send to finish, so a second click sends again at once.
void ControlBar::_send(const ProjectorCommand& command) { workspace().fanOut().sendCommandToSelected(command); }

// The command is taken by value: the coroutine can outlive the click that started it, and a
// reference could then dangle.
QCoro::Task<> ControlBar::_throttledSend(ProjectorCommand command) {
  // The flag is shared by all throttled buttons, so a focus click during a running lens shift send
  // is dropped, not queued.
  if (_state.isSending) co_return;
  _state.isSending = true;
  // Cleared when the send ends, also when it ends with an error (which then goes on), unless
  // the bar is gone by then.
  struct ClearWhenDone {
    // Turns null if the bar is destroyed while the send is suspended, so the destructor then
    // writes nothing.
    QPointer<ControlBar> bar;
    ~ClearWhenDone() {
      if (bar) bar->_state.isSending = false;
    }
  } clear{this};
  QPointer<WorkspaceNotifier> ws = &workspace();
  co_await ws->fanOut().sendCommandToSelected(command);
}

void ControlBar::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.fillRect(rect(), c.surfaceContainerLow);
  // Lies in the outer layout's left margin of 1, where no page covers it.
  p.fillRect(QRect(0, 0, 1, height()), c.outlineVariant);
}

std::optional<QIcon> ControlBar::_testPatternIconBuilder(const QString& code) {
  const std::optional<QString> picture = testPatternPicture(code);
  if (!picture) return std::nullopt;
  return pictureIcon(*picture, 18);
}

// --- building -------------------------------------------------------------------------

QWidget* ControlBar::_scrollingColumn(QWidget* content) {
  // Kept as a BarScrollArea pointer so that its own setWidget runs, which QScrollArea does not
  // declare virtual.
  auto* scroll = new BarScrollArea(_pages);
  scroll->setWidget(content);
  return scroll;
}

// Besides connecting the click, this enters the button in _sendingButtons; a button left out would
// stay enabled with nothing selected.
void ControlBar::_sendOnClick(QAbstractButton* b, const ProjectorCommand& command, bool throttled) {
  b->setProperty("command", command.wireText());
  // Captures a copy of the command, since the reference passed in may be gone by the time of the
  // click.
  connect(b, &QAbstractButton::clicked, this, [this, command, throttled] {
    if (throttled)
      _throttledSend(command);
    else
      _send(command);
  });
  _sendingButtons.append(b);
}

PaintedButton* ControlBar::_directButton(const QString& caption, const ProjectorCommand& command, QWidget* parent) {
  auto* b = new PaintedButton(PaintedButton::Kind::outlined, caption, parent);
  _sendOnClick(b, command, false);
  return b;
}

QWidget* ControlBar::_commandPair(const QString& leftCaption, const ProjectorCommand& leftCommand,
                                  const QString& rightCaption, const ProjectorCommand& rightCommand, QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(_directButton(leftCaption, leftCommand, w), 1);
  row->addWidget(_directButton(rightCaption, rightCommand, w), 1);
  return w;
}

QWidget* ControlBar::_collapsible(BarSection section, const QString& title, QWidget* body, QWidget* parent) {
  auto* w = new QWidget(parent);
  w->setObjectName(QStringLiteral("section:") + title);
  auto* l = column(w, 8);
  auto* header = new SectionHeader(title, true, w);
  l->addWidget(header);
  // Moves the body from the parent its caller gave it into the section. setParent hides a widget,
  // so setVisible has to come after it.
  body->setParent(w);
  l->addWidget(body);
  body->setVisible(_state.isExpanded(section));
  connect(header, &SectionHeader::toggled, this, [this, section, body](bool expanded) {
    // Written to _state under the section's enum value, the same place isExpanded read from when
    // the section was built.
    _state.expanded[static_cast<std::size_t>(section)] = expanded;
    body->setVisible(expanded);
  });
  return w;
}

QWidget* ControlBar::_throttledButton(const QString& title, const LensButton& button, QWidget* parent) {
  auto* b = new SvgBtn(button.asset, parent);
  b->setAccessibleName(lensButtonName(title, button.asset));
  _sendOnClick(b, button.command, true);
  return b;
}

QWidget* ControlBar::_lensPad(QWidget* parent) {
  // A cross: three up and three down in the middle column, the left and right groups in the
  // middle row, 30 apart; the fast buttons outermost.
  auto* pad = new QWidget(parent);
  pad->setObjectName(QStringLiteral("lensPad"));
  auto* l = column(pad, 4);
  // The loops below rely on the list's order: 0 to 2 up, 3 to 5 down, 6 to 8 left, 9 to 11 right,
  // each group already in drawing order. Reordering the list would put commands in the wrong arm
  // of the cross.
  const auto& buttons = lensPadButtons();
  auto centred = [&](int index) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(_throttledButton(u("镜头位移"), buttons[index], pad));
    row->addStretch(1);
    l->addLayout(row);
  };
  for (int i = 0; i < 3; ++i) centred(i);  // up: fast, normal, slow
  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(4);
  middle->addStretch(1);
  for (int i = 6; i < 9; ++i) middle->addWidget(_throttledButton(u("镜头位移"), buttons[i], pad));
  middle->addSpacing(30 - 2 * middle->spacing());
  for (int i = 9; i < 12; ++i) middle->addWidget(_throttledButton(u("镜头位移"), buttons[i], pad));
  middle->addStretch(1);
  l->addLayout(middle);
  for (int i = 3; i < 6; ++i) centred(i);  // down: slow, normal, fast
  return pad;
}

QWidget* ControlBar::_buildLinearControl(const QString& title, LensAxis axis, QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* l = column(w, 6);
  l->addWidget(new SectionHeader(title, false, w));
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  // Needs six entries: the first three stand at the left edge, the last three at the right, and
  // the stretch between takes the remaining width.
  const QList<LensButton> buttons = linearControlButtons(axis);
  for (int i = 0; i < 3; ++i) row->addWidget(_throttledButton(title, buttons[i], w));
  row->addStretch(1);
  for (int i = 3; i < 6; ++i) row->addWidget(_throttledButton(title, buttons[i], w));
  l->addLayout(row);
  return w;
}

// `field` names the member of _state that holds this drop-down's choice, so one function serves
// all of them. Choosing an entry only stores its command; the set button sends whatever the member
// holds at that moment. For the lens type, choosing writes selectedLensType and the set button
// reads it back.
DropdownRow* ControlBar::_dropdown(const std::optional<QString>& label, const QList<CommandChoice>& items,
                                   QString ControlBarState::*field, int menuHeight, QWidget* parent, bool withIcons) {
  DropdownRow::IconBuilder icons;
  if (withIcons) icons = &ControlBar::_testPatternIconBuilder;
  auto* row = new DropdownRow(label, items, _state.*field, menuHeight, icons, parent);
  connect(row, &DropdownRow::commandChosen, this, [this, field](const QString& command) {
    _state.*field = command;
    // An empty favourite slot offers the chosen pattern, so the slots have to be worked out again.
    if (field == &ControlBarState::selectedTestPattern) _updateFavoriteSlots();
  });
  connect(row, &DropdownRow::setClicked, this, [this, field] { _send(ProjectorCommand::fromText(_state.*field)); });
  // Lets _applyEnabled reach the row's set button.
  _dropdowns.append({row, field});
  return row;
}

QWidget* ControlBar::_buildGeneralTab() {
  // A child of the bar from the start: moved into its scroll area with the font it has, so its
  // drop-downs do not lay out their lists again for a font change.
  auto* content = new QWidget(_pages);
  content->setObjectName(QStringLiteral("generalTab"));
  auto* l = new QVBoxLayout(content);
  l->setContentsMargins(16, 12, 16, 16);
  l->setSpacing(10);

  l->addWidget(new SectionHeader(u("电源"), false, content));
  auto* power = _commandPair(u("开"), powerOn(), u("待机"), powerStandby(), content);
  // This section does not go through _collapsible, so it gets a name of the same form by hand.
  power->setObjectName(QStringLiteral("section:电源"));
  l->addWidget(power);

  l->addWidget(_collapsible(BarSection::shutter, u("快门"),
                            _commandPair(u("打开"), shutterOpen(), u("关闭"), shutterClose(), content), content));
  l->addWidget(_collapsible(BarSection::onScreenMenu, u("屏幕菜单"),
                            _commandPair(u("开"), osdOn(), u("关"), osdOff(), content), content));

  auto* inputs = new QWidget(content);
  auto* inputRow = new QHBoxLayout(inputs);
  inputRow->setContentsMargins(0, 0, 0, 0);
  inputRow->setSpacing(6);
  for (const auto& [caption, source] :
       {std::pair{"DVI", InputSource::dviD}, std::pair{"HDMI", InputSource::hdmi1}, std::pair{"SDI", InputSource::sdi1},
        std::pair{"DLINK", InputSource::digitalLink}})
    inputRow->addWidget(_directButton(u(caption), selectInput(source), inputs), 1);
  l->addWidget(_collapsible(BarSection::input, u("输入源"), inputs, content));

  auto* lens = new QWidget(content);
  auto* lensColumn = column(lens, 10);
  lensColumn->addWidget(_lensPad(lens));
  lensColumn->addWidget(_commandPair(u("归位"), lensHome(), u("校准"), lensCalibration(), lens));
  lensColumn->addWidget(_dropdown(std::nullopt, lensTypeChoices(), &ControlBarState::selectedLensType, 250, lens));
  l->addWidget(_collapsible(BarSection::lensShift, u("镜头位移"), lens, content));

  l->addWidget(
      _collapsible(BarSection::focus, u("对焦"), _buildLinearControl(u("对焦"), LensAxis::focus, content), content));
  l->addWidget(
      _collapsible(BarSection::zoom, u("变焦"), _buildLinearControl(u("变焦"), LensAxis::zoom, content), content));

  auto* patterns = new QWidget(content);
  auto* patternColumn = column(patterns, 8);
  patternColumn->addWidget(_directButton(u("关闭"), testPatternOff(), patterns));
  patternColumn->addWidget(_favoriteRow(patterns));
  QList<CommandChoice> patternChoices;
  // The pattern's code serves as the drop-down's command, so selectedTestPattern holds a code that
  // the set button sends and addFavorite stores.
  for (const TestPattern& p : testPatterns()) patternChoices.append({p.code, p.caption});
  patternColumn->addWidget(
      _dropdown(std::nullopt, patternChoices, &ControlBarState::selectedTestPattern, 300, patterns, true));
  l->addWidget(_collapsible(BarSection::testPattern, u("测试图案"), patterns, content));

  // Takes up the spare height, so that sections stay together at the top when some are folded.
  l->addStretch(1);
  return _scrollingColumn(content);
}

// Runs from _ensureTab, after the constructor's _applyEnabled; its controls get their enabled
// state from the call at the end of _ensureTab.
QWidget* ControlBar::_buildSystemTab() {
  auto* content = new QWidget(_pages);
  content->setObjectName(QStringLiteral("systemTab"));
  auto* l = new QVBoxLayout(content);
  l->setContentsMargins(16, 12, 16, 16);
  l->setSpacing(10);
  l->addWidget(new SectionHeader(u("系统"), false, content));
  l->addWidget(_dropdown(u("图像模式"), pictureModeChoices(), &ControlBarState::selectedPictureMode, 250, content));
  l->addWidget(_dropdown(u("背景色"), backColorChoices(), &ControlBarState::selectedBackColor, 250, content));
  l->addWidget(_dropdown(u("开机画面"), startupLogoChoices(), &ControlBarState::selectedStartupLogo, 250, content));
  l->addWidget(
      _dropdown(u("投影方式"), projectionMethodChoices(), &ControlBarState::selectedProjectionMethod, 300, content));
  l->addSpacing(6);
  l->addWidget(new SectionHeader(u("快门设置"), false, content));
  l->addWidget(
      _dropdown(u("淡入"), shutterFadeChoices(ShutterFade::fadeIn), &ControlBarState::selectedFadeIn, 250, content));
  l->addWidget(
      _dropdown(u("淡出"), shutterFadeChoices(ShutterFade::fadeOut), &ControlBarState::selectedFadeOut, 250, content));
  l->addSpacing(6);
  l->addWidget(new SectionHeader(u("四像素驱动"), false, content));
  auto* quad = _commandPair(u("开"), quadPixelDrive(true), u("关"), quadPixelDrive(false), content);
  quad->setObjectName(QStringLiteral("section:四像素驱动"));
  l->addWidget(quad);
  l->addStretch(1);
  return _scrollingColumn(content);
}

// --- favourites -----------------------------------------------------------------------

QWidget* ControlBar::_favoriteRow(QWidget* parent) {
  auto* w = new QWidget(parent);
  w->setObjectName(QStringLiteral("favorites"));
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  for (int i = 0; i < 4; ++i) {
    // Starts without text or symbol; _updateFavoriteSlots fills it in, first through the
    // constructor's _applyEnabled.
    auto* b = new PaintedButton(PaintedButton::Kind::outlined, {}, w);
    b->setObjectName(QStringLiteral("favorite:%1").arg(i));
    b->setMinimumHeight(36);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(b, &QAbstractButton::clicked, this, [this, i] { _onFavoriteClicked(i); });
    _slotButtons[static_cast<std::size_t>(i)] = b;
    _slotTooltips[static_cast<std::size_t>(i)] = new CustomTooltip(b, QString());
    row->addWidget(b, 1);
  }
  return w;
}

// Works out the four slots from the stored favourites, the chosen pattern and _enabled, and runs
// whenever one of these changes. The result is kept in _slots, so that a click acts on what the
// button shows.
void ControlBar::_updateFavoriteSlots() {
  for (int i = 0; i < 4; ++i) {
    const auto k = static_cast<std::size_t>(i);
    PaintedButton* b = _slotButtons[k];
    // No button yet means _favoriteRow has not run, and there is nothing to update.
    if (!b) return;
    const PatternSlot slot = patternSlot(_favorites.state(), i, _state.selectedTestPattern, _enabled);
    _slots[k] = slot;
    // Three looks: a picture, a code without a picture shown by its caption or else the code
    // itself, and a plus for an empty slot. The buttons are reused, so each branch also clears the
    // text or symbol left by another look.
    if (slot.iconAsset) {
      b->setText(QString());
      b->setSmallCaption(false);
      b->setPicture(*slot.iconAsset, 18);
    } else if (slot.code) {
      b->clearSymbol();
      b->setSmallCaption(true);
      b->setText(slot.caption.value_or(*slot.code));
    } else {
      b->setText(QString());
      b->setSmallCaption(false);
      b->setSymbol(QStringLiteral("plus"), 16);
    }
    b->setEnabled(slot.clickable());
    _slotTooltips[k]->setMessage(slot.tooltip());
    // A picture or a plus alone: assistive tools read what the hover text says.
    b->setAccessibleName(slot.tooltip());
  }
}

void ControlBar::_onFavoriteClicked(int index) {
  const auto k = static_cast<std::size_t>(index);
  // A reference into _slots, which _updateFavoriteSlots can overwrite once a favourite is added or
  // cleared, so it must not be read after those calls.
  const PatternSlot& slot = _slots[k];
  // On a filled slot, Ctrl and click clears it without asking canTap, and a plain click sends its
  // code if canTap allows. The return keeps a filled slot from reaching the add step below.
  if (slot.code) {
    if (_slotButtons[k]->clickModifiers() & Qt::ControlModifier) {
      _clearFavorite(index);
    } else if (slot.canTap) {
      _send(ProjectorCommand::fromText(*slot.code));
    }
    return;
  }
  if (slot.canAdd) addFavorite(index);
}

const FavoriteSlots& ControlBar::favorites() const { return _favorites.state(); }

// Stores the pattern now chosen in the drop-down. The buttons are not touched here: the holder's
// stateChanged signal leads to _updateFavoriteSlots, as it does after a clear.
void ControlBar::addFavorite(int index) { _favorites.add(index, _state.selectedTestPattern); }

void ControlBar::_clearFavorite(int index) { _favorites.clear(index); }

}  // namespace halvex
