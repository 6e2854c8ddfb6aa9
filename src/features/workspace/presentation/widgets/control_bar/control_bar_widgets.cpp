/*
 * Draws and runs the small widgets the control bar is made of: buttons, collapsible headers,
 * drop-down rows, the tab strip, the scroll area and a label that shortens its text. The painting
 * code reads the current theme colours at each paint, so a repaint is enough to follow a theme
 * change; the scroll bar is the exception, as its style sheet is rebuilt on a palette change.
 * State setters return early when nothing changes, and signals go out after the new state is
 * stored. A drop-down row joins a combo box with a set button and reports through two callbacks,
 * one for a new choice and one for the press.
 */
#include "features/workspace/presentation/widgets/control_bar/control_bar_widgets.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/application_style.h"
#include "ui/theme/colors.h"
#include "ui/icons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace halvex {

namespace {

// Works on a copy, so the family of the widget's font stays and only size and weight change. The
// same font must be used for measuring and for drawing, or the elision comes out wrong.
QFont pixelFont(const QFont& base, int px, QFont::Weight weight = QFont::Normal) {
  QFont f = base;
  f.setPixelSize(px);
  f.setWeight(weight);
  return f;
}

constexpr int buttonRadius = 8;
constexpr int dropdownHeight = 36;
// Used both for the height of a painted row and to turn a menu height into a number of visible
// rows, so the two stay in step.
constexpr int listRowHeight = 30;

// The rows of an open drop-down: taller than the style's, in the theme's colours.
class DropdownItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The extra 16 pixels make up for the side margins that paint leaves around the text; the
    // height is fixed whatever the font or icon.
    return {QStyledItemDelegate::sizeHint(option, index).width() + 16, listRowHeight};
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const ColorScheme& c = AppTheme::current();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const bool selected = option.state & QStyle::State_Selected;
    const bool hovered = option.state & QStyle::State_MouseOver;
    const QRect r = option.rect;
    // The base paint is not called, so the whole row is covered here first; selection and hover
    // are then laid over it as a rounded box, selection winning when both hold.
    p->fillRect(r, c.surfaceContainerHigh);
    if (selected || hovered) {
      p->setPen(Qt::NoPen);
      p->setBrush(selected ? c.primaryContainer : withAlpha(c.onSurface, 0.08));
      p->drawRoundedRect(QRectF(r).adjusted(3, 1, -3, -1), 6, 6);
    }
    int x = r.x() + 12;
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull()) {
      // The pixmap is asked for at the screen's pixel ratio to stay sharp on scaled displays;
      // without a widget in the option the ratio is taken as 1.
      p->drawPixmap(QPoint(x, r.y() + (r.height() - 18) / 2), icon.pixmap(QSize(18, 18), option.widget ? option.widget->devicePixelRatioF() : 1.0));
      x += 18 + 8;
    }
    QFont f = option.font;
    f.setPixelSize(13);
    p->setFont(f);
    p->setPen(selected ? c.onPrimaryContainer : c.onSurface);
    // The text starts at 12 pixels from the left edge, or at 12 + 18 + 8 = 38 after an icon, and
    // stops short of the right edge by about 8.
    const QRect text(x, r.y(), r.right() - x - 8, r.height());
    p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(f).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
    p->restore();
  }
};

// A plain list below the box (not a menu over it), so the visible-item limit holds; all else
// as the application's style has it. One for every drop-down, gone with the application.
class ListPopupStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

QStyle* listPopupStyle() {
  // setStyle on a widget does not take ownership, so the application is made the parent. The
  // guarded pointer turns null when that application deletes the style, and the next call then
  // builds a new one.
  static QPointer<QStyle> style;
  if (!style) {
    style = new ListPopupStyle(QStyleFactory::create(applicationStyleName()));
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

}  // namespace

// --- BarButton ------------------------------------------------------------------------

BarButton::BarButton(Kind kind, QWidget* parent) : QAbstractButton(parent), _kind(kind) {
  // No focus by click or Tab, so pressing a button leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  // Only the outlined kind may be stretched or squeezed sideways by a layout; the square and flat
  // kinds keep the width of their size hint.
  setSizePolicy(kind == Kind::outlined ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

BarButton::BarButton(const QString& caption, QWidget* parent) : BarButton(Kind::outlined, parent) { setText(caption); }

void BarButton::setSymbol(const QString& iconName, int size) {
  _symbol = iconName;
  // A button shows either a tinted symbol or a picture, so setting one clears the other. The
  // layout is told as well, because the size hint of an outlined button counts the image.
  _picture.clear();
  _symbolSize = size;
  // Emptying the key forces a new pixmap at the next paint: a built key contains separators and so
  // can never equal the empty one. This matters because the size is not part of the key.
  _cacheKey.clear();
  updateGeometry();
  update();
}

void BarButton::setPicture(const QString& resourcePath, int size) {
  _picture = resourcePath;
  _symbol.clear();
  _symbolSize = size;
  _cacheKey.clear();
  updateGeometry();
  update();
}

void BarButton::clearSymbol() {
  _symbol.clear();
  _picture.clear();
  _cacheKey.clear();
  update();
}

QSize BarButton::sizeHint() const {
  switch (_kind) {
    case Kind::square:
      return {40, 40};
    case Kind::flat:
      return {32, 32};
    case Kind::outlined:
      break;
  }
  const QFontMetrics fm(pixelFont(font(), 13, QFont::Medium));
  // A caption 50 pixels wide with a 20 pixel symbol gives 50 + 24 + 20 + 6 = 100. The 6 pixel gap
  // counts only when there is a caption, and the result is at least 36.
  int w = fm.horizontalAdvance(text()) + 24;
  if (!_symbol.isEmpty() || !_picture.isEmpty()) w += _symbolSize + (text().isEmpty() ? 0 : 6);
  return {std::max(w, 36), 36};
}

QSize BarButton::minimumSizeHint() const {
  if (_kind != Kind::outlined) return sizeHint();
  // An outlined button may be squeezed well below its hint; paintEvent then shortens the caption
  // with an ellipsis.
  return {24, 36};
}

QPixmap BarButton::symbolPixmap(const QColor& color) const {
  const qreal dpr = devicePixelRatioF();
  // One pixmap is kept, for the last combination of image, colour and pixel ratio. Enabling,
  // disabling or a theme change alters the colour, and a move to another screen the ratio, so each
  // leads to a new rendering without an explicit reset.
  const QString key = QStringLiteral("%1|%2|%3|%4").arg(_symbol, _picture, color.name(QColor::HexArgb)).arg(dpr);
  if (key != _cacheKey) {
    _cacheKey = key;
    _cache = !_symbol.isEmpty() ? tintedPixmap(_symbol, color, _symbolSize, dpr)
                                : svgPicture(_picture, QSize(_symbolSize, _symbolSize), dpr);
  }
  return _cache;
}

void BarButton::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool enabled = isEnabled();
  // Inset by half a pixel so that the one pixel outline falls on whole pixels and is not cut off
  // at the widget's edge.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fill = Qt::transparent;
  // A press takes precedence over hover, and a disabled button shows neither even if the pointer
  // is over it.
  if (enabled && isDown())
    fill = withAlpha(c.primary, 0.18);
  else if (enabled && _hovered)
    fill = withAlpha(c.onSurface, 0.08);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  if (_kind == Kind::flat)
    p.drawEllipse(box);
  else
    p.drawRoundedRect(box, buttonRadius, buttonRadius);
  if (_kind != Kind::flat) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(enabled ? (_accent ? c.primary : c.outline) : withAlpha(c.onSurface, 0.14), 1));
    p.drawRoundedRect(box, buttonRadius, buttonRadius);
  }

  const QColor textColor = enabled ? (_accent ? c.primary : c.onSurface) : withAlpha(c.onSurface, disabledAlpha);
  const QColor iconColor = enabled ? (_accent ? c.primary : c.onSurfaceVariant) : withAlpha(c.onSurface, disabledAlpha);
  const bool hasSymbol = !_symbol.isEmpty() || !_picture.isEmpty();
  QFont f = pixelFont(font(), 13, QFont::Medium);
  const QFontMetrics fm(f);
  const QString caption = text();
  if (_smallCaption && !caption.isEmpty()) {
    // Shrunk to fit from size 10.
    int px = 10;
    // The size drops one pixel at a time until the caption fits the width less 4, but not below 6,
    // where a long caption may still be too wide. This mode draws the caption alone and returns
    // before any symbol.
    f = pixelFont(font(), px);
    while (px > 6 && QFontMetrics(f).horizontalAdvance(caption) > width() - 4) f = pixelFont(font(), --px);
    p.setFont(f);
    p.setPen(textColor);
    p.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignCenter, caption);
    return;
  }
  int contentWidth = 0;
  if (hasSymbol) contentWidth += _symbolSize;
  if (!caption.isEmpty()) contentWidth += (hasSymbol ? 6 : 0) + fm.horizontalAdvance(caption);
  const int available = width() - 8;
  // Symbol and caption are centred as one block. At width 100 with a 20 pixel symbol and a 50
  // pixel caption the block is 76 wide, so the symbol starts at 12 and the caption at 38. A block
  // that is too wide starts at 4, and the caption is shortened to end 4 pixels before the right
  // edge.
  int x = (width() - std::min(contentWidth, available)) / 2;
  if (hasSymbol) {
    QPixmap pm = symbolPixmap(iconColor);
    // A picture keeps its own colours, so being disabled is shown by opacity; a symbol already has
    // the dimmed colour in its pixmap. The opacity is put back to 1 before the caption, whose
    // colour carries its own dimming.
    if (!_picture.isEmpty() && !enabled) p.setOpacity(disabledAlpha);
    p.drawPixmap(QPoint(x, (height() - _symbolSize) / 2), pm);
    p.setOpacity(1.0);
    x += _symbolSize + 6;
  }
  if (!caption.isEmpty()) {
    p.setFont(f);
    p.setPen(textColor);
    const int right = width() - 4;
    const QString shown = fm.elidedText(caption, Qt::ElideRight, std::max(0, right - x));
    p.drawText(QRect(x, 0, right - x, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
  }
}

void BarButton::mouseReleaseEvent(QMouseEvent* event) {
  // Stored before the base call, because that call emits clicked and a slot may read the modifiers
  // there. A click triggered from code does not pass here and leaves the last stored value.
  _clickModifiers = event->modifiers();
  QAbstractButton::mouseReleaseEvent(event);
}

void BarButton::enterEvent(QEnterEvent* event) {
  _hovered = true;
  update();
  QAbstractButton::enterEvent(event);
}

void BarButton::leaveEvent(QEvent* event) {
  _hovered = false;
  update();
  QAbstractButton::leaveEvent(event);
}

// --- _SvgBtn --------------------------------------------------------------------------

_SvgBtn::_SvgBtn(const QString& asset, QWidget* parent) : BarButton(Kind::square, parent), _asset(asset) {
  // The object name carries the asset, as in "svg:up_fast", so a single button can be found with
  // findChild.
  setObjectName(QStringLiteral("svg:") + asset);
  setSymbol(lensShiftIconName(asset), 20);
  setFixedSize(40, 40);
}

// --- SectionHeader --------------------------------------------------------------------

SectionHeader::SectionHeader(const QString& title, bool collapsible, QWidget* parent)
    : QWidget(parent), _title(title), _collapsible(collapsible) {
  setObjectName(QStringLiteral("header:") + title);
  setFocusPolicy(Qt::NoFocus);
  if (collapsible) setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SectionHeader::setExpanded(bool expanded) {
  // Without this return, setting the current state again would emit toggled again and could run in
  // a circle between a header and a slot that sets it.
  if (expanded == _expanded) return;
  _expanded = expanded;
  update();
  Q_EMIT toggled(_expanded);
}

// The collapsible form is 4 pixels taller; both heights are even, which the rule in paintEvent
// uses for its position.
QSize SectionHeader::sizeHint() const { return {200, _collapsible ? 34 : 30}; }

void SectionHeader::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  int x = 0;
  if (_collapsible) {
    const QString arrow = _expanded ? QStringLiteral("chevron_down") : QStringLiteral("chevron_right");
    p.drawPixmap(QPoint(0, (height() - 18) / 2), tintedPixmap(arrow, c.primary, 18, devicePixelRatioF()));
    x = 22;
  }
  const QFont f = pixelFont(font(), 13, QFont::Bold);
  const QFontMetrics fm(f);
  p.setFont(f);
  p.setPen(c.primary);
  // Holding back 24 pixels leaves room for the 10 pixel gap and at least 14 pixels of rule. At
  // width 200 a collapsible header starts its title at 22, gives it at most 154, and so starts the
  // rule at 186 or earlier.
  const QString shown = fm.elidedText(_title, Qt::ElideRight, std::max(0, width() - x - 24));
  p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
  const int ruleX = x + fm.horizontalAdvance(shown) + 10;
  // On a very narrow header the rule would start past the edge and is left out.
  if (ruleX < width()) {
    p.setPen(QPen(c.outlineVariant, 1));
    // With an even height the added half puts the line in the middle of one pixel row, so it stays
    // crisp under antialiasing.
    p.drawLine(QPointF(ruleX, height() / 2.0 + 0.5), QPointF(width(), height() / 2.0 + 0.5));
  }
}

void SectionHeader::mouseReleaseEvent(QMouseEvent* event) {
  // The toggle happens on release and only inside the header, so dragging off before letting go
  // cancels it. Anything else goes to the base class.
  if (_collapsible && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    setExpanded(!_expanded);
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

// --- DropdownCombo --------------------------------------------------------------------

DropdownCombo::DropdownCombo(int menuHeight, QWidget* parent) : QComboBox(parent), _menuHeight(menuHeight) {
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  // The style object is shared by all these combo boxes, so a change to it would show in every one
  // of them.
  setStyle(listPopupStyle());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setItemDelegate(new DropdownItemDelegate(this));
  // The menu height is turned into whole rows: 100 gives 3 rows of 30. A height below one row
  // still shows one.
  setMaxVisibleItems(std::max(1, menuHeight / listRowHeight));
}

QSize DropdownCombo::sizeHint() const { return {160, dropdownHeight}; }
QSize DropdownCombo::minimumSizeHint() const { return {80, dropdownHeight}; }

void DropdownCombo::setIconSource(IconSource source) {
  _iconSource = std::move(source);
  // Forgetting which entries were asked lets the new source be called for each of them again.
  _iconAsked.clear();
}

// Icons are fetched on demand, at most once per entry for a given source. Painting needs only the
// chosen entry, so a closed box does not pay for the pictures of the whole list.
void DropdownCombo::loadIcon(int index) {
  if (!_iconSource || index < 0 || index >= count()) return;
  // Entries may be added after the first request, so the marks grow with the list; the new ones
  // start as not asked.
  if (_iconAsked.size() < count()) _iconAsked.resize(count(), false);
  if (_iconAsked[index]) return;
  // Marked before the call, so an entry for which the source has no icon is not asked for again at
  // each paint.
  _iconAsked[index] = true;
  if (const std::optional<QIcon> icon = _iconSource(index)) setItemIcon(index, *icon);
}

void DropdownCombo::showPopup() {
  // All icons must be there before the base class lays out and shows the list.
  for (int i = 0; i < count(); ++i) loadIcon(i);
  QComboBox::showPopup();
  QWidget* popup = view() ? view()->window() : nullptr;
  // The base class has already placed the popup, which may be taller than the limit because of its
  // frame and margins. Nothing is done when the list has no window of its own or already fits.
  if (!popup || popup == window() || popup->height() <= _menuHeight) return;
  // Both positions are read before the resize, which changes the geometry they come from.
  const int bottom = popup->geometry().bottom();
  const bool above = popup->geometry().top() < mapToGlobal(QPoint(0, 0)).y();
  popup->resize(popup->width(), _menuHeight);
  // A list opened upwards must keep its lower edge at the box. With top 100 and height 400 the
  // bottom is 499; cut to 300 it moves to 499 - 300 + 1 = 200, and the bottom stays 499. The 1 is
  // there because QRect counts the last row as its bottom.
  if (above) popup->move(popup->x(), bottom - _menuHeight + 1);
}

void DropdownCombo::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Half the height as radius makes the ends full half circles.
  const double radius = box.height() / 2;
  if (_hovered) {
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(c.onSurface, 0.08));
    p.drawRoundedRect(box, radius, radius);
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(c.outline, 1));
  p.drawRoundedRect(box, radius, radius);

  int x = 14;
  const int arrowSize = 18;
  // The text must end before the arrow: 10 pixels of margin, 18 of arrow and 4 of gap, so at width
  // 160 it stops at 128.
  const int right = width() - 10 - arrowSize - 4;
  // With no current entry the index is -1: no icon is loaded, the item icon is null and the text
  // is empty, so only the frame and the arrow appear.
  loadIcon(currentIndex());
  const QIcon icon = itemIcon(currentIndex());
  if (!icon.isNull()) {
    const QSize size = iconSize();
    p.drawPixmap(QPoint(x, (height() - size.height()) / 2), icon.pixmap(size, devicePixelRatioF()));
    x += size.width() + 8;
  }
  const QFont f = pixelFont(font(), 13);
  const QFontMetrics fm(f);
  p.setFont(f);
  p.setPen(c.onSurface);
  p.drawText(QRect(x, 0, std::max(0, right - x), height()), Qt::AlignLeft | Qt::AlignVCenter,
             fm.elidedText(currentText(), Qt::ElideRight, std::max(0, right - x)));
  p.drawPixmap(QPoint(width() - 10 - arrowSize, (height() - arrowSize) / 2),
               tintedPixmap(QStringLiteral("chevron_down"), c.onSurfaceVariant, arrowSize, devicePixelRatioF()));
}

void DropdownCombo::enterEvent(QEnterEvent* event) {
  _hovered = true;
  update();
  QComboBox::enterEvent(event);
}

void DropdownCombo::leaveEvent(QEvent* event) {
  _hovered = false;
  update();
  QComboBox::leaveEvent(event);
}

// --- _DropdownRow ---------------------------------------------------------------------

_DropdownRow::_DropdownRow(const std::optional<QString>& label, const QList<CommandChoice>& items, const QString& value,
                           std::function<void(QString)> onChanged, int menuHeight, IconBuilder iconBuilder,
                           QWidget* parent)
    : QWidget(parent), _items(items), _value(value), _onChanged(std::move(onChanged)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  if (label) {
    _label = new QLabel(*label, this);
    _label->setObjectName(QStringLiteral("dropdownLabel"));
    // Plain text keeps a label with angle brackets or ampersands from being read as rich text.
    _label->setTextFormat(Qt::PlainText);
    QFont f = _label->font();
    f.setPixelSize(12);
    _label->setFont(f);
    // Using a palette role rather than a fixed colour lets the label follow palette changes by
    // itself.
    _label->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(_label);
  }
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  _combo = new DropdownCombo(menuHeight, this);
  // The command is stored as the item's data, which setValue searches. The combo box and the item
  // list must keep the same order, as the handlers below index the list with the combo's index.
  for (const CommandChoice& item : _items) _combo->addItem(item.caption, item.command);
  if (iconBuilder) {
    _combo->setIconSize(QSize(18, 18));
    _combo->setIconSource([this, iconBuilder](int index) {
      return index < _items.size() ? iconBuilder(_items[index].command) : std::nullopt;
    });
  }
  // activated fires only on a user's choice, so setting a value here or later does not call the
  // change callback.
  setValue(value);
  // activated, not currentIndexChanged: the operator's choice, also of the entry shown.
  connect(_combo, &QComboBox::activated, this, [this](int index) {
    if (index < 0 || index >= _items.size()) return;
    _value = _items[index].command;
    if (_onChanged) _onChanged(_value);
  });
  row->addWidget(_combo, 1);
  _set = new BarButton(QStringLiteral("设置"), this);
  _set->setObjectName(QStringLiteral("set"));
  _set->setFixedWidth(64);
  // Stays disabled until setOnSet supplies something to run.
  _set->setEnabled(false);
  connect(_set, &QAbstractButton::clicked, this, [this] {
    // The member is read at the moment of the click, so replacing the callback needs no new
    // connection.
    if (_onSet) _onSet();
  });
  row->addWidget(_set);
  column->addLayout(row);
}

void _DropdownRow::setValue(const QString& command) {
  _value = command;
  // A command that is not in the list gives -1, which leaves the box with no entry shown, while
  // the stored value keeps the given text.
  const int index = _combo->findData(command);
  _combo->setCurrentIndex(index);
}

void _DropdownRow::setOnSet(std::function<void()> onSet) {
  _onSet = std::move(onSet);
  // Passing an empty function takes the action away again and greys the button.
  _set->setEnabled(static_cast<bool>(_onSet));
}

// --- BarTabStrip ----------------------------------------------------------------------

BarTabStrip::BarTabStrip(const QStringList& tabs, QWidget* parent) : QWidget(parent), _tabs(tabs) {
  setObjectName(QStringLiteral("ControlBarTabs"));
  setFocusPolicy(Qt::NoFocus);
  setFixedHeight(36);
  setCursor(Qt::PointingHandCursor);
}

void BarTabStrip::setCurrentIndex(int index) {
  // The current tab and indexes out of range are ignored, so currentChanged reports real changes
  // to an existing tab only.
  if (index == _current || index < 0 || index >= _tabs.size()) return;
  _current = index;
  update();
  Q_EMIT currentChanged(index);
}

QRect BarTabStrip::tabRect(int index) const {
  const int n = std::max<qsizetype>(1, _tabs.size());
  // Each edge is computed from the full width, so neighbours share an edge and rounding leaves no
  // gap: 320 pixels in three tabs give edges 0, 106, 213 and 320, widths 106, 107 and 107.
  // Painting and hit testing both use this, so a click lands on the tab that is drawn there.
  const int x0 = width() * index / n;
  const int x1 = width() * (index + 1) / n;
  return {x0, 0, x1 - x0, height()};
}

QSize BarTabStrip::sizeHint() const { return {320, 36}; }

void BarTabStrip::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), c.surfaceContainerLow);
  p.setPen(QPen(c.outlineVariant, 1));
  p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
  for (int i = 0; i < _tabs.size(); ++i) {
    const QRect r = tabRect(i);
    const bool current = i == _current;
    const QFont f = pixelFont(font(), 13, current ? QFont::Bold : QFont::Medium);
    p.setFont(f);
    p.setPen(current ? c.primary : c.onSurfaceVariant);
    p.drawText(r, Qt::AlignCenter, _tabs[i]);
    if (current) {
      // The mark is 24 pixels wider than the caption but leaves at least 16 pixels of the tab
      // free: a 60 pixel caption in a 106 pixel tab gets 84.
      const int w = std::min(r.width() - 16, QFontMetrics(f).horizontalAdvance(_tabs[i]) + 24);
      p.setPen(Qt::NoPen);
      p.setBrush(c.primary);
      p.drawRoundedRect(QRectF(r.center().x() - w / 2.0, height() - 3, w, 3), 1.5, 1.5);
    }
  }
}

void BarTabStrip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The tab rectangles do not overlap, so at most one matches; a release outside the strip matches
  // none and changes nothing.
  for (int i = 0; i < _tabs.size(); ++i)
    if (tabRect(i).contains(event->position().toPoint())) setCurrentIndex(i);
}

// --- BarScrollArea --------------------------------------------------------------------

BarScrollArea::BarScrollArea(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  // The content is fitted to the viewport's width. As the horizontal bar is off, content whose
  // minimum width is larger would have a part that no scroll bar can reach.
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);
  verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
  styleScrollBar();
}

void BarScrollArea::setWidget(QWidget* widget) {
  // The order matters: the base call switches the background filling on, so it can only be
  // switched off afterwards. The widget must not be null, and QScrollArea::setWidget is not
  // virtual, so a call through a base pointer bypasses this.
  QScrollArea::setWidget(widget);
  // QScrollArea fills the widget with the window colour; the bar paints its own.
  widget->setAutoFillBackground(false);
}

void BarScrollArea::styleScrollBar() {
  const ColorScheme& c = AppTheme::current();
  const QString handle = withAlpha(c.onSurfaceVariant, 0.45).name(QColor::HexArgb);
  const QString hover = withAlpha(c.onSurfaceVariant, 0.7).name(QColor::HexArgb);
  // A palette change that leaves the colour alone does not cause the sheet to be parsed again.
  // Comparing the handle colour is enough, as the hover colour is the same one with another
  // opacity.
  if (_styledFor == handle) return;
  // Recorded before the sheet is set, so a change event raised by that would find nothing left to
  // do.
  _styledFor = handle;
  verticalScrollBar()->setStyleSheet(
      QStringLiteral("QScrollBar:vertical{background:transparent;width:8px;margin:2px 2px 2px 0;}"
                     "QScrollBar::handle:vertical{background:%1;border-radius:3px;min-height:32px;}"
                     "QScrollBar::handle:vertical:hover{background:%2;}"
                     "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
                     "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}")
          .arg(handle, hover));
}

void BarScrollArea::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) styleScrollBar();
  QScrollArea::changeEvent(event);
}

// --- ElidedLabel ----------------------------------------------------------------------

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QWidget(parent), _text(text) {
  // The width hint is ignored, so a long text does not widen the layout; the label takes the width
  // it is given and shortens its text to it.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text) {
  if (text == _text) return;
  _text = text;
  // The size hint depends on the text, so the layout is told as well as the paint.
  updateGeometry();
  update();
}

QString ElidedLabel::shownText() const {
  // Worked out from the current width at each call, so the result changes with a resize;
  // paintEvent draws exactly this text.
  return fontMetrics().elidedText(_text, Qt::ElideRight, std::max(0, width()));
}

void ElidedLabel::setTone(Tone tone) {
  if (tone == _tone) return;
  _tone = tone;
  update();
}

QSize ElidedLabel::sizeHint() const { return {fontMetrics().horizontalAdvance(_text), fontMetrics().height()}; }
// A minimum width of zero lets a layout squeeze the label away entirely, while the height of one
// text line is kept.
QSize ElidedLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void ElidedLabel::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setPen(_tone == Tone::error ? c.error : _tone == Tone::dimmed ? c.onSurfaceVariant : c.onSurface);
  p.setFont(font());
  p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

}  // namespace halvex
