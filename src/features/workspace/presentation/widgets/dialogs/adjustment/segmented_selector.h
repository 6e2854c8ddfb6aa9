#pragma once

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace halvex {

// Segments of which at most one is chosen. `chosen` is emitted only for a segment that was
// not the chosen one.
class SegmentedSelector : public QWidget {
  Q_OBJECT
 public:
  SegmentedSelector(const QStringList& captions, bool compact, QWidget* parent = nullptr);

  // -1 (or any value outside the segments) chooses none.
  void setSelected(int index);
  int selected() const { return _selected; }
  QAbstractButton* segment(int index) const;

 signals:
  void chosen(int index);

 private:
  QList<QAbstractButton*> _buttons;
  int _selected = -1;
};

}  // namespace halvex
