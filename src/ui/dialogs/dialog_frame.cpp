#include "ui/dialogs/dialog_frame.h"

#include "core/services/completion.h"
#include "ui/controls/painted_button.h"
#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace halvex {

namespace {
QList<DialogFrame*>& frames() {
  static QList<DialogFrame*> list;
  return list;
}
}  // namespace

struct DialogFrameClosed {
  Completion<int> completion;
};

// Covers the owner window while a dialog stands over it: dims it, keeps its keys and wheel
// turns away from the views below, and closes the top dialog on a click.
class ModalBarrier : public QWidget {
 public:
  explicit ModalBarrier(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("ModalBarrier"));
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
    raise();
    show();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    if (watched == parent() && event->type() == QEvent::ChildAdded) QTimer::singleShot(0, this, [this] { raise(); });
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QColor scrim = AppTheme::current().scrim;
    scrim.setAlphaF(0.32f);
    p.fillRect(rect(), scrim);
  }
  void mousePressEvent(QMouseEvent* e) override {
    e->accept();
    DialogFrame::dismissTop();
  }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
  void wheelEvent(QWheelEvent* e) override { e->accept(); }
  void keyPressEvent(QKeyEvent* e) override { e->accept(); }
  void keyReleaseEvent(QKeyEvent* e) override { e->accept(); }
};

DialogFrame::DialogFrame(QWidget* from, const QString& title, QSize size)
    : QDialog(from ? from->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      _owner(from ? from->window() : nullptr),
      _closed(std::make_shared<DialogFrameClosed>()) {
  if (_owner) _owner->installEventFilter(this);
  setObjectName(QStringLiteral("DialogFrame"));
  setModal(false);
  setAttribute(Qt::WA_TranslucentBackground, false);
  setWindowTitle(title);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 20, 24, 16);
  outer->setSpacing(16);
  _title = new QLabel(title, this);
  _title->setObjectName(QStringLiteral("DialogTitle"));
  _title->setTextFormat(Qt::PlainText);
  QFont f = _title->font();
  f.setPixelSize(20);
  f.setWeight(QFont::Medium);
  _title->setFont(f);
  _header = new QHBoxLayout;
  _header->setSpacing(8);
  _header->addWidget(_title, 1);
  outer->addLayout(_header);
  _body = new QVBoxLayout;
  _body->setSpacing(12);
  outer->addLayout(_body, 1);
  _buttons = new QHBoxLayout;
  _buttons->setSpacing(8);
  _buttons->addStretch(1);
  outer->addLayout(_buttons);
  if (size.isValid()) resize(size);
  applyColors();
}

DialogFrame::~DialogFrame() {
  frames().removeAll(this);
  delete _barrier;
  if (!_finished) {
    _finished = true;
    auto closed = _closed->completion;
    QTimer::singleShot(0, qApp, [closed] { closed.complete(QDialog::Rejected); });
  }
}

void DialogFrame::setTitleText(const QString& title) {
  _title->setText(title);
  setWindowTitle(title);
}

QString DialogFrame::titleText() const { return _title->text(); }

QPushButton* DialogFrame::addButton(const QString& caption, ButtonStyle style) {
  auto* b = new PaintedButton(buttonKind(style), caption, this);
  _buttons->addWidget(b);
  return b;
}

PaintedButton::Kind DialogFrame::buttonKind(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::outlined:
      return PaintedButton::Kind::dialogOutlined;
    case ButtonStyle::filled:
      return PaintedButton::Kind::dialogFilled;
    case ButtonStyle::destructive:
      return PaintedButton::Kind::dialogDestructive;
    case ButtonStyle::text:
      break;
  }
  return PaintedButton::Kind::dialogText;
}

void DialogFrame::openModal() {
  if (!frames().contains(this)) frames().append(this);
  if (_owner && !_barrier) {
    _ownerFocus = _owner->focusWidget();
    _barrier = new ModalBarrier(_owner);
    _barrier->setFocus(Qt::OtherFocusReason);
  }
  show();
  raise();
  activateWindow();
}

QCoro::Task<int> DialogFrame::run() {
  Completion<int> closed = _closed->completion;
  openModal();
  const int result = co_await closed.wait();
  co_return result;
}

QList<DialogFrame*> DialogFrame::openFrames() { return frames(); }

void DialogFrame::dismissTop() {
  if (frames().isEmpty()) return;
  DialogFrame* top = frames().last();
  if (top->isDismissible()) top->reject();
}

void DialogFrame::done(int result) {
  QDialog::done(result);
  finish(result);
}

void DialogFrame::finish(int result) {
  frames().removeAll(this);
  if (_barrier) {
    _barrier->hide();
    _barrier->deleteLater();
  }
  if (_ownerFocus) _ownerFocus->setFocus(Qt::OtherFocusReason);
  if (_owner) _owner->activateWindow();
  if (_finished) return;
  _finished = true;
  auto closed = _closed->completion;
  QTimer::singleShot(0, qApp, [closed, result] { closed.complete(result); });
}

QWidget* DialogFrame::hostWindow(QWidget* widget) {
  QWidget* window = widget ? widget->window() : nullptr;
  while (window && window->parentWidget()) window = window->parentWidget()->window();
  return window;
}

bool DialogFrame::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  // The layout has taken in a change of the content (rows shown or hidden, an error line, the
  // values after loading): the dialog takes its new size, and resizeEvent keeps it centred.
  if (event->type() == QEvent::LayoutRequest && isVisible()) fitToContent();
  return handled;
}

bool DialogFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _owner && isVisible() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
    centreOverOwner();
  return QDialog::eventFilter(watched, event);
}

void DialogFrame::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  placeOverOwner();
}

void DialogFrame::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (isVisible()) centreOverOwner();
}

void DialogFrame::placeOverOwner() {
  fitToContent();
  centreOverOwner();
}

void DialogFrame::fitToContent() {
  // Not adjustSize(): it caps a window at two thirds of the screen, below the limits the
  // dialogs set themselves.
  QSize wanted = sizeHint();
  if (layout() && layout()->hasHeightForWidth()) wanted.setHeight(layout()->totalHeightForWidth(wanted.width()));
  wanted = wanted.expandedTo(minimumSize()).boundedTo(maximumSize());
  if (wanted.isValid() && wanted != size()) resize(wanted);
  if (isVisible()) centreOverOwner();
}

void DialogFrame::centreOverOwner() {
  QRect area;
  if (_owner)
    area = QRect(_owner->mapToGlobal(QPoint(0, 0)), _owner->size());
  else if (auto* s = QGuiApplication::primaryScreen())
    area = s->availableGeometry();
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
}

void DialogFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ColorScheme& c = AppTheme::current();
  p.fillRect(rect(), c.surfaceContainerHigh);
  p.setPen(QPen(c.outlineVariant, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DialogFrame::applyColors() {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, AppTheme::current().surfaceContainerHigh);
  setPalette(pal);
}

void DialogFrame::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) update();
  QDialog::changeEvent(event);
}

void DialogFrame::keyPressEvent(QKeyEvent* event) {
  // Escape closes as cancel; Enter does not press a default button of its own accord.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (_dismissible) reject();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace halvex
