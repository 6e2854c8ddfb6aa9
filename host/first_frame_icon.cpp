/*
 * An application-wide event filter waits for the first exposed window, then removes itself and
 * queues the icon change.
 */
#include "first_frame_icon.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <QWindow>

namespace {

class FirstFrameIcon : public QObject {
 public:
  FirstFrameIcon(QString path, QObject* parent) : QObject(parent), _path(std::move(path)) {}

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Expose && !_done) {
      auto* window = qobject_cast<QWindow*>(watched);
      // Expose events also arrive when a window gets hidden, so the type alone proves nothing.
      if (window && window->isExposed()) {
        _done = true;
        qApp->removeEventFilter(this);
        // Queued behind the expose, so the frame is drawn first.
        QTimer::singleShot(0, qApp, [path = _path] { QApplication::setWindowIcon(QIcon(path)); });
        // Deferred because this object's own method is still running; the timer holds its own path
        // copy.
        deleteLater();
      }
    }
    return false;
  }

 private:
  QString _path;
  bool _done = false;
};

}  // namespace

void setWindowIconAfterFirstFrame(const QString& iconPath) {
  qApp->installEventFilter(new FirstFrameIcon(iconPath, qApp));
}
