#include "ui/after_first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace halvex {

namespace {

bool isInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
      return true;
    default:
      return false;
  }
}

// Watches every event of the application until the work has run: the window is looked up
// when its events come, so the widget may be moved into its window later.
class FirstFrameWatch : public QObject {
 public:
  FirstFrameWatch(QWidget* widget, std::function<void()> work)
      : QObject(widget), _widget(widget), _work(std::move(work)) {
    QCoreApplication::instance()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (isInput(type)) {
      run();
    } else if (!_queued && (type == QEvent::Expose || type == QEvent::UpdateRequest)) {
      // Qt paints the window while it handles this event; the timer fires after that.
      QWindow* window = _widget->window()->windowHandle();
      if (watched == window && window->isExposed()) {
        _queued = true;
        QTimer::singleShot(0, this, [this] { run(); });
      }
    }
    return false;
  }

 private:
  void run() {
    if (_done) return;
    _done = true;
    QCoreApplication::instance()->removeEventFilter(this);
    const auto work = std::move(_work);
    deleteLater();
    work();
  }

  QWidget* _widget;
  std::function<void()> _work;
  bool _queued = false;
  bool _done = false;
};

}  // namespace

void runAfterFirstFrame(QWidget* widget, std::function<void()> work) { new FirstFrameWatch(widget, std::move(work)); }

}  // namespace halvex
