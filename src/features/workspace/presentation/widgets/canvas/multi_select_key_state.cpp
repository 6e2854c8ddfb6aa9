#include "features/workspace/presentation/widgets/canvas/multi_select_key_state.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace halvex {

namespace {
// Stands for the keys already held when the state was made (their scan codes are unknown).
const QPair<int, quint32> heldBefore{0, 0};

bool isMultiSelectKey(int key) { return key == Qt::Key_Control || key == Qt::Key_Meta; }
}  // namespace

MultiSelectKeyState::MultiSelectKeyState(QObject* parent) : QObject(parent) {
  if (QGuiApplication::queryKeyboardModifiers() & (Qt::ControlModifier | Qt::MetaModifier)) _held.insert(heldBefore);
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    app->installEventFilter(this);
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state == Qt::ApplicationActive) setHeld({});
    });
  }
}

bool MultiSelectKeyState::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return QObject::eventFilter(watched, event);
  // The same event may pass here once per widget it propagates to; every step is idempotent.
  const auto* key = static_cast<QKeyEvent*>(event);
  QSet<QPair<int, quint32>> held = _held;
  if (isMultiSelectKey(key->key())) {
    const QPair<int, quint32> id{key->key(), key->nativeScanCode()};
    if (type == QEvent::KeyPress) {
      held.insert(id);
    } else if (!key->isAutoRepeat()) {
      held.remove(id);
      held.remove(heldBefore);
    }
  } else if (!(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
    // Another key without the modifier: whatever we believed held is up.
    held.clear();
  }
  setHeld(std::move(held));
  return false;
}

void MultiSelectKeyState::setHeld(QSet<QPair<int, quint32>> held) {
  const bool was = isHeld();
  _held = std::move(held);
  if (was != isHeld()) Q_EMIT changed(isHeld());
}

}  // namespace halvex
