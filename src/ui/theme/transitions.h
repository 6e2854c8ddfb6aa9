#pragma once

#include <QObject>
#include <QPointer>

class QPropertyAnimation;
class QWidget;

namespace halvex {

// How long the short transitions of the dialogs take. One setting for the process: tests set
// it to 0 (changes apply at once) or to a few milliseconds.
struct TransitionTimings {
  int sizeMs = 200;  // rows appearing and disappearing
  int lookMs = 130;  // a control changing its look (selected or not)
};
TransitionTimings& transitionTimings();

// Shows and hides a widget by animating its height between 0 and its natural height, so the
// rows below slide instead of jumping. A change while one runs starts from the height reached.
class HeightReveal : public QObject {
  Q_OBJECT
 public:
  explicit HeightReveal(QWidget* target);

  void setShown(bool shown);
  bool isShown() const { return _shown; }
  bool isRunning() const;
  QPropertyAnimation* animation() const { return _animation; }

 private:
  void finish();

  QPointer<QWidget> _target;
  QPropertyAnimation* _animation;
  bool _shown;
};

}  // namespace halvex
