/*
 * Stacks short-lived messages at the bottom of a window. NoticeHost is a child widget that covers
 * the window and lets the mouse through; show() adds a label, lays out the stack and starts a
 * timer that takes the label away again. The event filter keeps the host as large as the window
 * and above children added later. _notices holds the labels oldest first, and relayout() must run
 * after each change to it.
 */
#include "features/workspace/presentation/widgets/common/notices.h"

#include "core/theme/app_theme.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace halvex {

namespace {

class NoticeLabel : public QLabel {
 public:
  NoticeLabel(const QString& text, NoticeKind kind, QWidget* parent) : QLabel(parent), _kind(kind) {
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
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c.onInverseSurface);
    setPalette(pal);
    // QLabel opens its own painter on this widget, and two may not be active at once. The ground
    // is painted first so that the text lands on top.
    p.end();
    QLabel::paintEvent(e);
  }

 private:
  NoticeKind _kind;
};

}  // namespace

NoticeHost::NoticeHost(QWidget* window) : QWidget(window) {
  setObjectName(QStringLiteral("NoticeHost"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(window->rect());
  window->installEventFilter(this);
  // Qualified because the show() of this class takes a text and hides the one of QWidget.
  QWidget::show();
}

// At each step outwards the widget itself is tested first, then its direct children. `from` must
// not be null.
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
  label->show();
  raise();
  relayout();
  // The label is the timer's context. It is a child of the host, so when the host is destroyed the
  // callback goes with it and never runs on a dead `this`.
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
  if (watched == parent() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    relayout();
  }
  if (watched == parent() && event->type() == QEvent::ChildAdded && !_notices.isEmpty()) raise();
  return false;
}

void NoticeHost::relayout() {
  int bottom = height() - 24;
  // At most 560 wide with 24 free on each side, but not under 120: a window 1000 wide gives 560,
  // one 100 wide gives 120.
  const int maxWidth = qMax(120, qMin(560, width() - 48));
  // From the newest at the bottom upwards. In a host 600 high, a newest notice 40 high spans 536
  // to 576, and the next one ends at 528.
  for (int i = _notices.size() - 1; i >= 0; --i) {
    QWidget* n = _notices[i];
    // The width is fixed first because the height of wrapped text depends on it.
    n->setFixedWidth(qMin(maxWidth, n->sizeHint().width()));
    const int h = n->heightForWidth(n->width()) > 0 ? n->heightForWidth(n->width()) : n->sizeHint().height();
    n->setGeometry((width() - n->width()) / 2, bottom - h, n->width(), h);
    bottom -= h + 8;
  }
  if (!_notices.isEmpty()) raise();
}

void showNotice(QWidget* from, const QString& text, NoticeKind kind, int durationMs) {
  NoticeHost::of(from)->show(text, kind, durationMs);
}

}  // namespace halvex
