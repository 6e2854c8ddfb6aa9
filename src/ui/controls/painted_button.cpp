/*
 * Paints a push button from the current theme, with its look, size and focus behaviour chosen by
 * its kind. The constructor fixes the kind and applies its focus, font and size rules; the setters
 * then store a value and ask for a repaint, and for a new layout where the size depends on it.
 * paintEvent() hands over to one painter per family of kinds, and kinds that no family test
 * matches are painted as dialog buttons. sizeHint() and the painters use the same paddings, gaps
 * and symbol sizes, so a number changed in one has to change in the other.
 */
#include "ui/controls/painted_button.h"

#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/icons.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/colors.h"

namespace halvex {

namespace {

// Copies the base font, so the family stays the widget's own while size and weight are replaced;
// leaving out the weight resets a bold base to normal.
QFont pixelFont(const QFont& base, int px, QFont::Weight weight = QFont::Normal) {
  QFont f = base;
  f.setPixelSize(px);
  f.setWeight(weight);
  return f;
}

// The control bar's boxes.
constexpr int barRadius = 8;
// Between a symbol and its caption on the toolbars.
constexpr int symbolGap = 6;

}  // namespace

PaintedButton::PaintedButton(Kind kind, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent), _kind(kind) {
  // A push button in a QDialog is auto-default, so without this the Enter key could click it.
  setAutoDefault(false);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  applyKind();
}

// The four family tests do not overlap. A new kind has to be added to one of them, or it gets the
// dialog buttons' focus, height and painting.
bool PaintedButton::isBarKind() const {
  return _kind == Kind::outlined || _kind == Kind::square || _kind == Kind::flat;
}

bool PaintedButton::isPillKind() const {
  return _kind == Kind::pillFilled || _kind == Kind::pillOutlined || _kind == Kind::pillDanger;
}

bool PaintedButton::isSegmentKind() const {
  return _kind == Kind::segmentFirst || _kind == Kind::segmentMiddle || _kind == Kind::segmentLast;
}

bool PaintedButton::isStatusKind() const {
  return _kind == Kind::statusOnline || _kind == Kind::statusError || _kind == Kind::statusWarning;
}

// Runs once, at the end of the constructor, as nothing changes _kind later. Bar kinds get no font
// here because sizeHint() and paintBarKind() derive their 13 px font on each call; pills and
// segments store theirs in the widget, where measuring and painting both read it.
void PaintedButton::applyKind() {
  if (isBarKind()) {
    // The canvas keeps the arrow keys.
    setFocusPolicy(Qt::NoFocus);
    // Only the outlined box can be stretched or squeezed by a layout, down to minimumSizeHint();
    // its caption is then elided.
    setSizePolicy(_kind == Kind::outlined ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
  } else if (isPillKind() || isSegmentKind()) {
    setFocusPolicy(Qt::NoFocus);
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Pills pass here too and stay uncheckable. A segment must be checkable, or isChecked() in
    // paintSegment() would stay false.
    setCheckable(isSegmentKind());
  } else if (isStatusKind()) {
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(32);
    QFont f = font();
    f.setWeight(QFont::Medium);
    setFont(f);
  } else {
    // The dialog hint follows the text height and can be lower than this: a 16 px line gives 16 +
    // 2 * 6 = 28, which is raised to 34. The focus policy is left alone, so these buttons stay
    // reachable by keyboard.
    setMinimumHeight(34);
  }
}

// A symbol and a picture exclude each other, so each setter clears the other's name. The size is
// part of sizeHint(), hence updateGeometry() besides the repaint.
void PaintedButton::setSymbol(const QString& iconName, int size) {
  _symbol = iconName;
  _picture.clear();
  _symbolSize = size;
  updateGeometry();
  update();
}

// Clearing _symbol is essential here: symbolPixmap() prefers it and would go on drawing the old
// symbol.
void PaintedButton::setPicture(const QString& resourcePath, int size) {
  _picture = resourcePath;
  _symbol.clear();
  _symbolSize = size;
  updateGeometry();
  update();
}

void PaintedButton::clearSymbol() {
  _symbol.clear();
  _picture.clear();
  update();
}

// Needs no new layout, since sizeHint() ignores the flag: the caption shrinks into the box, not
// the box around the caption.
void PaintedButton::setSmallCaption(bool small) {
  _smallCaption = small;
  update();
}

void PaintedButton::setAccent(bool accent) {
  _accent = accent;
  update();
}

// The colour reaches only the symbol. A picture keeps its own colours, which is why paintBarKind()
// fades a disabled one through the painter's opacity.
QPixmap PaintedButton::symbolPixmap(const QColor& color, int size) const {
  // Both are cached by name, size, colour and pixel ratio.
  return !_symbol.isEmpty() ? tintedPixmap(_symbol, color, size, devicePixelRatioF())
                            : svgPicture(_picture, QSize(size, size), devicePixelRatioF());
}

// Measures with font(), the same font paintSymbolAndCaption() draws with. An 18 px symbol and a 40
// px caption give 18 + 6 + 40 = 64, so a pill's hint is 14 + 64 + 16 = 94 wide.
int PaintedButton::symbolAndCaptionWidth() const {
  return _symbolSize + symbolGap + QFontMetrics(font()).horizontalAdvance(text());
}

void PaintedButton::paintSymbolAndCaption(QPainter& p, int x, const QColor& colour) {
  p.drawPixmap(x, (height() - _symbolSize) / 2, symbolPixmap(colour, _symbolSize));
  p.setPen(colour);
  p.setFont(font());
  const int textX = x + _symbolSize + symbolGap;
  p.drawText(QRect(textX, 0, width() - textX, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

QSize PaintedButton::sizeHint() const {
  // There is no default label, so a compiler can warn when a new kind is not handled. The dialog
  // kinds leave the switch for the shared calculation below.
  switch (_kind) {
    case Kind::square:
      return {40, 40};
    case Kind::flat:
      return {32, 32};
    case Kind::outlined: {
      const QFontMetrics fm(pixelFont(font(), 13, QFont::Medium));
      // With a 40 px caption and an 18 px symbol: 40 + 24 + 18 + 6 = 88. A symbol alone gives 24 +
      // 18 = 42, and an empty button is raised from 24 to 36.
      int w = fm.horizontalAdvance(text()) + 24;
      if (!_symbol.isEmpty() || !_picture.isEmpty()) w += _symbolSize + (text().isEmpty() ? 0 : 6);
      return {std::max(w, 36), 36};
    }
    case Kind::pillFilled:
    case Kind::pillOutlined:
    case Kind::pillDanger:
      return {14 + symbolAndCaptionWidth() + 16, 34};
    case Kind::segmentFirst:
    case Kind::segmentLast:
      return {14 + symbolAndCaptionWidth() + 14, 32};
    case Kind::segmentMiddle:
      return {12 + symbolAndCaptionWidth() + 12, 32};
    case Kind::statusOnline:
    case Kind::statusError:
    case Kind::statusWarning:
      // The symbol counts as 16 px whatever _symbolSize says, because paintStatus() draws it at
      // that size.
      return {14 + 16 + symbolGap + fontMetrics().horizontalAdvance(text()) + 14, 32};
    case Kind::dialogText:
    case Kind::dialogOutlined:
    case Kind::dialogFilled:
    case Kind::dialogDestructive:
      break;
  }
  // A caption (and an icon 4 px before it) between the kind's side paddings.
  int w = 0;
  int h = 0;
  if (!icon().isNull()) {
    w += iconSize().width() + 4;
    h = iconSize().height();
  }
  const QString caption = text().isEmpty() ? QStringLiteral("XXXX") : text();
  const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, caption);
  // The "XXXX" measure counts only when there is neither caption nor icon, so an empty button
  // keeps a usable size; with an icon alone, the icon's size decides.
  if (!text().isEmpty() || w == 0) w += textSize.width();
  if (!text().isEmpty() || h == 0) h = std::max(h, textSize.height());
  // The same paddings as in paintDialogKind(). An outlined button with a 40 x 16 caption gets 40 +
  // 2 * 17 = 74 by 16 + 2 * 7 = 30.
  const int sidePadding = _kind == Kind::dialogText ? 14 : _kind == Kind::dialogOutlined ? 16 : 18;
  const int border = _kind == Kind::dialogOutlined ? 1 : 0;
  return {w + 2 * (sidePadding + border), h + 2 * (6 + border)};
}

QSize PaintedButton::minimumSizeHint() const {
  if (_kind == Kind::outlined) return {24, 36};
  return sizeHint();
}

// The whole rectangle takes clicks, including the corners outside the rounded shape, whatever area
// the style would use.
bool PaintedButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

// The base class's painting is not called, so the style draws nothing and a state is visible only
// if a painter below shows it.
void PaintedButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (isBarKind())
    paintBarKind(p);
  else if (isPillKind())
    paintPill(p);
  else if (isSegmentKind())
    paintSegment(p);
  else if (isStatusKind())
    paintStatus(p);
  else
    paintDialogKind(p);
}

void PaintedButton::paintBarKind(QPainter& p) {
  const ColorScheme& c = AppTheme::current();
  const bool enabled = isEnabled();
  // A 1 px pen is centred on its path, so the half pixel inset puts the line exactly on the
  // outermost pixels: in a 40 px box it runs from 0.5 to 39.5.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fill = Qt::transparent;
  // Pressed is tested before hover, since a pressed button is usually under the mouse as well.
  if (enabled && isDown())
    fill = withAlpha(c.primary, 0.18);
  else if (enabled && underMouse())
    fill = withAlpha(c.onSurface, 0.08);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  if (_kind == Kind::flat)
    p.drawEllipse(box);
  else
    p.drawRoundedRect(box, barRadius, barRadius);
  if (_kind != Kind::flat) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(enabled ? (_accent ? c.primary : c.outline) : withAlpha(c.onSurface, 0.14), 1));
    p.drawRoundedRect(box, barRadius, barRadius);
  }

  const QColor textColor = enabled ? (_accent ? c.primary : c.onSurface) : withAlpha(c.onSurface, disabledAlpha);
  const QColor iconColor = enabled ? (_accent ? c.primary : c.onSurfaceVariant) : withAlpha(c.onSurface, disabledAlpha);
  const bool hasSymbol = !_symbol.isEmpty() || !_picture.isEmpty();
  QFont f = pixelFont(font(), 13, QFont::Medium);
  const QFontMetrics fm(f);
  const QString caption = text();
  // A small caption takes the whole box: the return below skips the symbol and the elided caption.
  if (_smallCaption && !caption.isEmpty()) {
    // Shrunk to fit from size 10.
    int px = 10;
    // In a 40 px box the caption has to fit into 36 px. The loop takes off one pixel of font size
    // at a time and stops at 6 even if the text is still too wide.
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
  // Content that fits is centred; wider content starts 4 px from the left. With 100 px of content
  // in a 60 px box, min(100, 52) gives x = 4, and an 18 px symbol moves the caption to 28, leaving
  // it 28 px before the right margin.
  int x = (width() - std::min(contentWidth, available)) / 2;
  if (hasSymbol) {
    const QPixmap pm = symbolPixmap(iconColor, _symbolSize);
    if (!_picture.isEmpty() && !enabled) p.setOpacity(disabledAlpha);
    p.drawPixmap(QPoint(x, (height() - _symbolSize) / 2), pm);
    p.setOpacity(1.0);
    x += _symbolSize + 6;
  }
  if (!caption.isEmpty()) {
    p.setFont(f);
    p.setPen(textColor);
    const int right = width() - 4;
    // right - x turns negative when the symbol alone fills the box, so the width is held at zero.
    const QString shown = fm.elidedText(caption, Qt::ElideRight, std::max(0, right - x));
    p.drawText(QRect(x, 0, right - x, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
  }
}

void PaintedButton::paintPill(QPainter& p) {
  const ColorScheme& c = AppTheme::current();
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = r.height() / 2;
  const bool hover = underMouse() || isDown();
  QColor fg;
  switch (_kind) {
    case Kind::pillFilled:
      p.setPen(Qt::NoPen);
      p.setBrush(hover ? c.primary.lighter(112) : c.primary);
      fg = c.onPrimary;
      break;
    case Kind::pillDanger: {
      const QColor red = AppTheme::status().error;
      p.setPen(Qt::NoPen);
      p.setBrush(hover ? red.lighter(112) : red);
      fg = Qt::white;
      break;
    }
    default:
      p.setPen(QPen(c.outline, 1));
      p.setBrush(hover ? withAlpha(c.primary, 0.12) : QColor(Qt::transparent));
      fg = c.primary;
      break;
  }
  if (!isEnabled()) fg = withAlpha(c.onSurface, disabledAlpha);
  p.drawRoundedRect(r, radius, radius);
  // 14 is the left padding counted in sizeHint(); the remaining 16 px fall to the right of the
  // caption.
  paintSymbolAndCaption(p, 14, fg);
}

void PaintedButton::paintSegment(QPainter& p) {
  const ColorScheme& c = AppTheme::current();
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal rad = r.height() / 2;
  // The outline without the right edge: the next segment's left edge divides them.
  QPainterPath outline;
  switch (_kind) {
    case Kind::segmentFirst:
      outline.moveTo(r.right() + 0.5, r.top());
      outline.lineTo(r.left() + rad, r.top());
      // Qt's angles run counter-clockwise from three o'clock: from the top (90) a sweep of 180
      // passes the left side and ends at the bottom. At 32 px height r is 31 high, so the circle
      // is 31 px across.
      outline.arcTo(QRectF(r.left(), r.top(), 2 * rad, 2 * rad), 90, 180);
      outline.lineTo(r.right() + 0.5, r.bottom());
      break;
    case Kind::segmentLast:
      outline.moveTo(r.left(), r.bottom());
      outline.lineTo(r.left(), r.top());
      outline.lineTo(r.right() - rad, r.top());
      // The negative sweep goes clockwise, from the top over the right side to the bottom. This
      // segment is outlined all round, as no neighbour follows to close it.
      outline.arcTo(QRectF(r.right() - 2 * rad, r.top(), 2 * rad, 2 * rad), 90, -180);
      outline.lineTo(r.left(), r.bottom());
      break;
    default:
      outline.moveTo(r.right() + 0.5, r.top());
      outline.lineTo(r.left(), r.top());
      outline.lineTo(r.left(), r.bottom());
      outline.lineTo(r.right() + 0.5, r.bottom());
      break;
  }
  // Only this copy is closed, for the fill. Stroking it instead of the open outline would draw the
  // right edge too and double the divider.
  QPainterPath shape = outline;
  shape.closeSubpath();
  const QColor fill = isChecked()    ? c.secondaryContainer
                      : underMouse() ? withAlpha(c.onSurface, 0.08)
                                     : QColor(Qt::transparent);
  p.fillPath(shape, fill);
  p.setPen(QPen(c.outline, 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(outline);
  paintSymbolAndCaption(p, (width() - symbolAndCaptionWidth()) / 2, isChecked() ? c.onSecondaryContainer : c.onSurface);
}

void PaintedButton::paintStatus(QPainter& p) {
  const ColorScheme& c = AppTheme::current();
  const StatusColors status = AppTheme::status();
  QColor bg = _kind == Kind::statusOnline ? status.online : _kind == Kind::statusError ? status.error : status.warning;
  QColor fg = _kind == Kind::statusWarning ? QColor(Qt::black) : QColor(Qt::white);
  // The order matters: disabled overrides pressed, and pressed overrides hover.
  if (!isEnabled()) {
    bg = withAlpha(c.onSurface, 0.12);
    fg = withAlpha(c.onSurface, disabledAlpha);
  } else if (isDown()) {
    bg = bg.darker(115);
  } else if (underMouse()) {
    bg = bg.lighter(110);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(bg);
  p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
  const int textWidth = fontMetrics().horizontalAdvance(text());
  // Centres symbol, gap and caption together. At the hinted width for a 40 px caption, 90, this
  // gives (90 - 62) / 2 = 14, the side padding of sizeHint().
  int x = (width() - (16 + symbolGap + textWidth)) / 2;
  p.drawPixmap(QRect(x, (height() - 16) / 2, 16, 16), symbolPixmap(fg, 16));
  x += 16 + symbolGap;
  p.setPen(fg);
  p.drawText(QRect(x, 0, textWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void PaintedButton::paintDialogKind(QPainter& p) {
  const ColorScheme& c = AppTheme::current();
  const bool enabled = isEnabled();
  const bool hover = enabled && underMouse();
  const QColor disabledText = withAlpha(c.onSurface, 97 / 255.0);
  const bool filled = _kind == Kind::dialogFilled || _kind == Kind::dialogDestructive;
  QColor fill = Qt::transparent;
  QColor fg;
  if (filled) {
    const QColor base = _kind == Kind::dialogFilled ? c.primary : AppTheme::status().error;
    fill = !enabled ? withAlpha(c.onSurface, 31 / 255.0) : hover ? base.lighter(112) : base;
    fg = !enabled ? disabledText : _kind == Kind::dialogFilled ? c.onPrimary : QColor(Qt::white);
  } else {
    if (hover) fill = withAlpha(c.primary, 30 / 255.0);
    fg = enabled ? c.primary : disabledText;
  }

  // A pill: half circles at both ends (the corners are at most half the height).
  const QRectF r(rect());
  // At 34 px height the radius is 17 and the ends are full half circles; at 30 px it drops to 15,
  // and at 40 px it stays 17 with 6 px of straight side.
  const qreal radius = std::min<qreal>(17, std::min(r.width(), r.height()) / 2);
  const int border = _kind == Kind::dialogOutlined ? 1 : 0;
  if (fill.alpha() > 0) {
    // With a border the fill ends on the middle of the border line, half a pixel in, so it does
    // not show outside the outline.
    const qreal in = border / 2.0;
    QPainterPath pill;
    pill.moveTo(r.left() + radius, r.top() + in);
    pill.lineTo(r.right() - radius, r.top() + in);
    pill.arcTo(r.right() - 2 * radius + in, r.top() + in, 2 * radius - 2 * in, 2 * radius - 2 * in, 90, -90);
    pill.lineTo(r.right() - in, r.bottom() - radius);
    pill.arcTo(r.right() - 2 * radius + in, r.bottom() - 2 * radius + in, 2 * radius - 2 * in, 2 * radius - 2 * in, 0,
               -90);
    pill.lineTo(r.left() + radius, r.bottom() - in);
    pill.arcTo(r.left() + in, r.bottom() - 2 * radius + in, 2 * radius - 2 * in, 2 * radius - 2 * in, 270, -90);
    pill.lineTo(r.left() + in, r.top() + radius);
    pill.arcTo(r.left() + in, r.top() + in, 2 * radius - 2 * in, 2 * radius - 2 * in, 180, -90);
    pill.closeSubpath();
    p.fillPath(pill, fill);
  }
  if (border) {
    // The straight edges as 1 px bands, the ends as quarter arcs on the band's middle line.
    const QColor line = enabled ? c.outline : disabledText;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(line);
    p.drawRect(QRectF(r.left() + radius, r.bottom() - 1, r.width() - 2 * radius, 1));
    p.drawRect(QRectF(r.right() - 1, r.top() + radius, 1, r.height() - 2 * radius));
    p.drawRect(QRectF(r.left(), r.top() + radius, 1, r.height() - 2 * radius));
    p.drawRect(QRectF(r.left() + radius, r.top(), r.width() - 2 * radius, 1));
    QPen pen(line, 1, Qt::SolidLine, Qt::SquareCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // For a radius of 17 the arcs' circle is 33 px across and starts at 0.5, so its 1 px line
    // covers the same outer pixel as the straight bands.
    const qreal d = 2 * radius - 1;
    const QRectF leftTop(r.left() + 0.5, r.top() + 0.5, d, d);
    const QRectF rightTop(r.right() - 2 * radius + 0.5, r.top() + 0.5, d, d);
    const QRectF leftBottom(r.left() + 0.5, r.bottom() - 2 * radius + 0.5, d, d);
    const QRectF rightBottom(r.right() - 2 * radius + 0.5, r.bottom() - 2 * radius + 0.5, d, d);
    // Bottom edge's corners, then the right's, the left's and the top's, as eighths.
    p.drawArc(leftBottom, -90 * 16, -45 * 16);
    // drawArc() counts in sixteenths of a degree. Each corner is made of two 45 degree arcs that
    // meet halfway: this one covers -90 to -45, the later one at 315 the rest up to 360.
    p.drawArc(rightBottom, -90 * 16, 45 * 16);
    p.drawArc(rightTop, 45 * 16, -45 * 16);
    p.drawArc(rightBottom, 315 * 16, 45 * 16);
    p.drawArc(leftTop, 135 * 16, 45 * 16);
    p.drawArc(leftBottom, 180 * 16, 45 * 16);
    p.drawArc(leftTop, 135 * 16, -45 * 16);
    p.drawArc(rightTop, 45 * 16, 45 * 16);
    p.restore();
  }

  // The caption centred in the padded box; an icon 4 px before it, the pair centred.
  const int sidePadding = _kind == Kind::dialogText ? 14 : _kind == Kind::dialogOutlined ? 16 : 18;
  QRect content = rect().adjusted(sidePadding + border, 6 + border, -(sidePadding + border), -(6 + border));
  // sizeHint() measures with the same mnemonic flag, so the ampersand of "&Save" is neither
  // counted nor drawn.
  int flags = Qt::AlignVCenter | Qt::TextShowMnemonic;
  p.setFont(font());
  if (!icon().isNull()) {
    const QPixmap pm = icon().pixmap(iconSize(), devicePixelRatioF(), enabled ? QIcon::Normal : QIcon::Disabled);
    // A pixmap's size is in device pixels: 36 px at a ratio of 2 are 18 in layout units. It can
    // also be smaller than iconSize(), so the real size is used for centring.
    const int pw = qRound(pm.width() / pm.devicePixelRatio());
    const int ph = qRound(pm.height() / pm.devicePixelRatio());
    // Centred as a pair 4 px apart; the caption's box starts 2 px after the icon.
    constexpr int pairGap = 4;
    constexpr int captionAfterIcon = 2;
    int labelWidth = pw;
    if (!text().isEmpty()) labelWidth += fontMetrics().boundingRect(content, flags, text()).width() + pairGap;
    const QRect iconRect(content.x() + (content.width() - labelWidth) / 2, content.y() + (content.height() - ph) / 2,
                         pw, ph);
    p.drawPixmap(iconRect, pm);
    // QRect::right() is the last pixel inside, hence the + 1. An icon 16 px wide at x = 39 has its
    // right() at 54, so the caption's box starts at 57.
    content.setLeft(iconRect.right() + 1 + captionAfterIcon);
    flags |= Qt::AlignLeft;
  } else {
    flags |= Qt::AlignHCenter;
  }
  p.setPen(fg);
  p.drawText(content, flags, text());
}

void PaintedButton::mouseReleaseEvent(QMouseEvent* event) {
  // Stored before the base call, because that call emits clicked() and a connected slot may read
  // clickModifiers() right away.
  _clickModifiers = event->modifiers();
  QPushButton::mouseReleaseEvent(event);
}

void PaintedButton::enterEvent(QEnterEvent* event) {
  // update() only schedules the paint; the painters read underMouse() when it runs.
  update();
  QPushButton::enterEvent(event);
}

void PaintedButton::leaveEvent(QEvent* event) {
  update();
  QPushButton::leaveEvent(event);
}

void PaintedButton::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  // A repaint is enough, since the painters fetch their colours anew and the button stores none.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) update();
}

}  // namespace halvex
