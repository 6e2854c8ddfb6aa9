#include "ui/dialogs/notices.h"

#include "ui/theme/app_theme.h"

#include <QChildEvent>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>

namespace halvex {

namespace {

// A window of its own that stays above every other window of the program: a dialog is a
// window over the main one, and a notice inside the main window would stand behind it.
// Clicks pass through it and it never takes the focus.
class NoticeLabel : public QLabel {
 public:
  NoticeLabel(const QString& text, NoticeKind kind, QWidget* parent)
      : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus),
        _kind(kind) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("Notice"));
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
    setMargin(0);
    setContentsMargins(18, 12, 18, 12);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
    applyColors();
    connect(&AppTheme::instance(), &AppTheme::changed, this, &NoticeLabel::applyColors);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    const ColorScheme& c = AppTheme::current();
    const StatusColors s = AppTheme::status();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c.inverseSurface);
    p.drawRoundedRect(rect(), 6, 6);
    QColor accent = _kind == NoticeKind::error     ? s.error
                    : _kind == NoticeKind::warning ? s.warning
                    : _kind == NoticeKind::success ? s.online
                                                   : c.inversePrimary;
    p.setBrush(accent);
    p.drawRoundedRect(QRect(0, 0, 5, height()), 2, 2);
    p.end();
    QLabel::paintEvent(e);
  }
  // Rounded without a compositor: the corners are not part of the window.
  void resizeEvent(QResizeEvent* e) override {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 6, 6);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
    QLabel::resizeEvent(e);
  }

 private:
  // The text in the inverse colours, as the card behind it.
  void applyColors() {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, AppTheme::current().onInverseSurface);
    setPalette(pal);
    update();
  }

  NoticeKind _kind;
};

}  // namespace

NoticeHost::NoticeHost(QWidget* window) : QWidget(window) {
  setObjectName(QStringLiteral("NoticeHost"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(window->rect());
  window->installEventFilter(this);
  // The notices are windows of their own: they follow the top-level window when it moves.
  if (window->window() != window) window->window()->installEventFilter(this);
  QWidget::show();
}

NoticeHost* NoticeHost::of(QWidget* from) {
  QWidget* outermost = from;
  for (QWidget* w = from; w; w = w->parentWidget()) {
    if (auto* host = qobject_cast<NoticeHost*>(w)) return host;
    if (auto* host = w->findChild<NoticeHost*>(QString(), Qt::FindDirectChildrenOnly)) return host;
    outermost = w;
  }
  // A dialog's parent is the window it stands over; that window's host may sit deeper in it
  // (the main screen holds it), and a second host there would stack notices on each other.
  if (auto* host = outermost->findChild<NoticeHost*>()) return host;
  return new NoticeHost(outermost->window());
}

void NoticeHost::show(const QString& text, NoticeKind kind, int durationMs) {
  auto* label = new NoticeLabel(text, kind, this);
  _notices.append(label);
  relayout();
  label->setVisible(window()->isVisible());
  QTimer::singleShot(durationMs, label, [this, label] {
    _notices.removeAll(label);
    label->deleteLater();
    relayout();
  });
}

QStringList NoticeHost::texts() const {
  QStringList out;
  for (auto* n : _notices) out << static_cast<QLabel*>(n)->text();
  return out;
}

bool NoticeHost::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == parent() && type == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    relayout();
  }
  if (watched == window() && (type == QEvent::Move || type == QEvent::Resize)) relayout();
  if (watched == window() && (type == QEvent::Hide || type == QEvent::Show)) {
    for (QWidget* n : std::as_const(_notices)) n->setVisible(type == QEvent::Show);
  }
  // A dialog opened over the window (polished just before it shows): the notices go back above
  // it once it is on the screen, and again once a window manager has stacked and activated it.
  // A dialog opened from a dialog is that one's child.
  auto* watchedWindow = qobject_cast<QWidget*>(watched);
  if (!watchedWindow || !watchedWindow->isWindow()) return false;
  if (type == QEvent::ChildPolished) {
    auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
    if (child && child->isWindow()) child->installEventFilter(this);
  }
  if (watchedWindow != window() && (type == QEvent::Show || type == QEvent::WindowActivate))
    QTimer::singleShot(0, this, &NoticeHost::raiseNotices);
  return false;
}

void NoticeHost::raiseNotices() {
  for (QWidget* n : std::as_const(_notices)) n->raise();
}

void NoticeHost::relayout() {
  int bottom = height() - 24;
  const int maxWidth = qMax(120, qMin(560, width() - 48));
  for (int i = _notices.size() - 1; i >= 0; --i) {
    QWidget* n = _notices[i];
    n->setFixedWidth(qMin(maxWidth, n->sizeHint().width()));
    const int h = n->heightForWidth(n->width()) > 0 ? n->heightForWidth(n->width()) : n->sizeHint().height();
    n->setGeometry(QRect(mapToGlobal(QPoint((width() - n->width()) / 2, bottom - h)), QSize(n->width(), h)));
    bottom -= h + 8;
  }
}

void showNotice(QWidget* from, const QString& text, NoticeKind kind, int durationMs) {
  NoticeHost::of(from)->show(text, kind, durationMs);
}

}  // namespace halvex
