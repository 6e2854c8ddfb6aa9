#include "features/workspace/presentation/widgets/dialogs/adjustment/segmented_selector.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "ui/theme/sheet_look.h"

namespace halvex {

SegmentedSelector::SegmentedSelector(const QStringList& captions, bool compact, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (int i = 0; i < captions.size(); ++i) {
    auto* b = new QPushButton(captions[i], this);
    b->setCheckable(true);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    b->setProperty("segment", i == 0 ? "first" : i == captions.size() - 1 ? "last" : "middle");
    setSheetLook(b, compact ? SheetLook::compactSelectorSegment : SheetLook::selectorSegment);
    connect(b, &QPushButton::clicked, this, [this, i] {
      const bool fresh = i != _selected;
      setSelected(fresh ? i : _selected);  // clicking the chosen one keeps it chosen
      if (fresh) emit chosen(i);
    });
    row->addWidget(b, compact ? 0 : 1);
    _buttons.append(b);
  }
}

void SegmentedSelector::setSelected(int index) {
  _selected = index >= 0 && index < _buttons.size() ? index : -1;
  for (int i = 0; i < _buttons.size(); ++i) _buttons[i]->setChecked(i == _selected);
}

QAbstractButton* SegmentedSelector::segment(int index) const {
  return index >= 0 && index < _buttons.size() ? _buttons[index] : nullptr;
}

}  // namespace halvex
