/*
 * Draws a small box with two buttons around a zoom label and turns clicks into zoom requests. A
 * click does not change the box's own value: it emits the clamped neighbouring step through
 * zoomRequested, and the label follows when the owner calls setZoomTenths. Colours are read from
 * the theme at construction and again on each palette change.
 */
#include "features/workspace/presentation/widgets/canvas/zoom_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>

#include "ui/theme/app_theme.h"
#include "features/workspace/presentation/widgets/canvas/canvas_zoom.h"
#include "ui/icons.h"

namespace halvex {

namespace {
// Extra height below the box for its shadow, which is drawn 2 lower and would be cut off at the
// widget's edge without it.
constexpr int shadowRoom = 3;
}

ZoomControl::ZoomControl(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ZoomControl"));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TranslucentBackground);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 0, 6, shadowRoom);
  row->setSpacing(2);
  auto makeButton = [this](const char* name) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setFixedSize(30, 30);
    b->setIconSize(QSize(18, 18));
    return b;
  };
  _out = makeButton("ZoomOut");
  _out->setToolTip(QStringLiteral("缩小"));
  _out->setAccessibleName(_out->toolTip());
  _in = makeButton("ZoomIn");
  _in->setToolTip(QStringLiteral("放大"));
  _in->setAccessibleName(_in->toolTip());
  _label = new QLabel(this);
  _label->setObjectName(QStringLiteral("ZoomLabel"));
  _label->setAlignment(Qt::AlignCenter);
  _label->setMinimumWidth(48);
  QFont f = _label->font();
  f.setPixelSize(13);
  f.setBold(true);
  _label->setFont(f);
  row->addWidget(_out);
  row->addWidget(_label);
  row->addWidget(_in);
  // Always enabled: at a limit a press simply changes nothing.
  connect(_out, &QToolButton::clicked, this, [this] { Q_EMIT zoomRequested(clampZoomTenths(_tenths - 1)); });
  // From 10 a click emits 11, while _tenths stays 10 until setZoomTenths is called.
  connect(_in, &QToolButton::clicked, this, [this] { Q_EMIT zoomRequested(clampZoomTenths(_tenths + 1)); });
  setFixedHeight(boxHeight + shadowRoom);
  // Writes into _label, so it has to come after the label is created.
  setZoomTenths(10);
  applyColors();
}

void ZoomControl::setZoomTenths(int tenths) {
  _tenths = clampZoomTenths(tenths);
  _label->setText(zoomLabel(_tenths));
}

QString ZoomControl::labelText() const { return _label->text(); }

void ZoomControl::applyColors() {
  const ColorScheme& c = AppTheme::current();
  _out->setIcon(tintedIcon(QStringLiteral("canvas_minus"), c.onSurface, 18));
  _in->setIcon(tintedIcon(QStringLiteral("plus"), c.onSurface, 18));
  QPalette pal = _label->palette();
  pal.setColor(QPalette::WindowText, c.onSurface);
  // Only the label's palette is set, not this widget's, so this does not bring changeEvent back
  // here.
  _label->setPalette(pal);
  update();
}

void ZoomControl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) applyColors();
  QWidget::changeEvent(event);
}

void ZoomControl::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // The half-pixel inset keeps the 1 wide outline inside the box: its centre runs from 0.5 to
  // 39.5, so it covers 0 to 40.
  const QRectF box(0.5, 0.5, width() - 1, boxHeight - 1);
  p.setBrush(QColor(0, 0, 0, c.brightness == Brightness::dark ? 80 : 30));
  p.drawRoundedRect(box.translated(0, 2), 20, 20);
  p.setBrush(c.surfaceContainerHigh);
  p.setPen(QPen(c.outlineVariant, 1));
  p.drawRoundedRect(box, 20, 20);
}

// The box is solid: nothing over it reaches the canvas beneath.
void ZoomControl::mousePressEvent(QMouseEvent* event) { event->accept(); }
// QWidget's own handlers ignore these events, and Qt then offers an ignored one to the parent
// widget.
void ZoomControl::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void ZoomControl::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void ZoomControl::wheelEvent(QWheelEvent* event) { event->accept(); }

}  // namespace halvex
