#pragma once

#include <QObject>
#include <QPair>
#include <QSet>

namespace halvex {

// Whether a Control or Meta key (left or right) is held, seen from every key event of the
// application, not only the focused widget's. A key released while another application had the
// focus never arrives, so the state is cleared whenever the application becomes active again.
class MultiSelectKeyState : public QObject {
  Q_OBJECT
 public:
  explicit MultiSelectKeyState(QObject* parent = nullptr);
  bool isHeld() const { return !_held.isEmpty(); }

 Q_SIGNALS:
  void changed(bool held);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setHeld(QSet<QPair<int, quint32>> held);

  // Key and scan code of each held Control/Meta key, so releasing one of two keeps the other.
  QSet<QPair<int, quint32>> _held;
};

}  // namespace halvex
