/*
 * Paints a combo box as an outlined pill and opens its entries as a plain list of limited height.
 * The box is drawn wholly in paintEvent, the rows by DropdownItemDelegate, while ListPopupStyle
 * changes how Qt opens the list. Pictures are fetched lazily through loadIcon, which remembers per
 * index what it has asked for. The menu height limits the list twice: as a number of rows in the
 * constructor and in pixels in showPopup.
 */
#include "features/workspace/presentation/widgets/control_bar/dropdown_combo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <algorithm>

#include "ui/icons.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/application_style.h"
#include "ui/theme/colors.h"

namespace halvex {

namespace {

constexpr int dropdownHeight = 36;
constexpr int listRowHeight = 30;

// The rows of an open drop-down: taller than the style's, in the theme's colours.
class DropdownItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width() + 16, listRowHeight};
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const ColorScheme& c = AppTheme::current();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const bool selected = option.state & QStyle::State_Selected;
    const bool hovered = option.state & QStyle::State_MouseOver;
    const QRect r = option.rect;
    // The whole row is filled first, since the rounded highlight leaves its margins and corners
    // uncovered.
    p->fillRect(r, c.surfaceContainerHigh);
    if (selected || hovered) {
      p->setPen(Qt::NoPen);
      // Selection wins over hover when a row is both.
      p->setBrush(selected ? c.primaryContainer : withAlpha(c.onSurface, 0.08));
      p->drawRoundedRect(QRectF(r).adjusted(3, 1, -3, -1), 6, 6);
    }
    int x = r.x() + 12;
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull()) {
      p->drawPixmap(QPoint(x, r.y() + (r.height() - 18) / 2),
                    icon.pixmap(QSize(18, 18), option.widget ? option.widget->devicePixelRatioF() : 1.0));
      x += 18 + 8;
    }
    QFont f = option.font;
    f.setPixelSize(13);
    p->setFont(f);
    p->setPen(selected ? c.onPrimaryContainer : c.onSurface);
    // In a row 200 wide at x 0 with an icon, the text starts at 38 and gets 199 - 38 - 8 = 153
    // pixels; longer captions are elided.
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
  // The application owns the style, because QWidget::setStyle takes no ownership. When the
  // application deletes it the QPointer turns null, so a later call builds a new style instead of
  // returning a dangling pointer.
  static QPointer<QStyle> style;
  if (!style) {
    style = new ListPopupStyle(QStyleFactory::create(applicationStyleName()));
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

}  // namespace

DropdownCombo::DropdownCombo(int menuHeight, QWidget* parent) : QComboBox(parent), _menuHeight(menuHeight) {
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  setStyle(listPopupStyle());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setItemDelegate(new DropdownItemDelegate(this));
  // Whole rows only: a menu height of 250 gives 250 / 30 = 8 rows. A height below one row would
  // give 0, so at least one row is kept.
  setMaxVisibleItems(std::max(1, menuHeight / listRowHeight));
}

QSize DropdownCombo::sizeHint() const { return {160, dropdownHeight}; }
QSize DropdownCombo::minimumSizeHint() const { return {80, dropdownHeight}; }

void DropdownCombo::setIconSource(IconSource source) {
  _iconSource = std::move(source);
  // A new source has answered for no entry yet, so each one may be asked for again.
  _iconAsked.clear();
}

void DropdownCombo::loadIcon(int index) {
  if (!_iconSource || index < 0 || index >= count()) return;
  // Entries may have been added since the last call; the new ones start as not asked, the earlier
  // flags stay.
  if (_iconAsked.size() < count()) _iconAsked.resize(count(), false);
  if (_iconAsked[index]) return;
  // Marked before the source is called: an entry without a picture is not asked for again, and the
  // repaint that setItemIcon can cause returns early here.
  _iconAsked[index] = true;
  if (const std::optional<QIcon> icon = _iconSource(index)) setItemIcon(index, *icon);
}

void DropdownCombo::showPopup() {
  // Icons go into the model before the base class opens the list, so it is laid out with them in
  // place.
  for (int i = 0; i < count(); ++i) loadIcon(i);
  QComboBox::showPopup();
  QWidget* popup = view() ? view()->window() : nullptr;
  // The popup is resized only if it is a window of its own; otherwise the window holding this box
  // would be shrunk.
  if (!popup || popup == window() || popup->height() <= _menuHeight) return;
  const int bottom = popup->geometry().bottom();
  const bool above = popup->geometry().top() < mapToGlobal(QPoint(0, 0)).y();
  popup->resize(popup->width(), _menuHeight);
  // Resizing keeps the top edge, which would leave a gap above the box when the list opened
  // upwards. A popup from 100 to 499 cut to 250 pixels moves to 499 - 250 + 1 = 250, so its bottom
  // stays at 499.
  if (above) popup->move(popup->x(), bottom - _menuHeight + 1);
}

void DropdownCombo::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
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
  // Text ends 4 pixels before the arrow: at a width of 160 this is 128, leaving 114 pixels for a
  // caption without an icon.
  const int right = width() - 10 - arrowSize - 4;
  loadIcon(currentIndex());
  const QIcon icon = itemIcon(currentIndex());
  if (!icon.isNull()) {
    const QSize size = iconSize();
    p.drawPixmap(QPoint(x, (height() - size.height()) / 2), icon.pixmap(size, devicePixelRatioF()));
    x += size.width() + 8;
  }
  QFont f = font();
  f.setPixelSize(13);
  f.setWeight(QFont::Normal);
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

}  // namespace halvex
