#include "features/workspace/presentation/widgets/dialogs/adjustment/segmented_selector.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

#include "ui/theme/app_theme.h"

namespace halvex {

SegmentedSelector::SegmentedSelector(const QStringList& captions, bool compact, QWidget* parent)
    : QWidget(parent), _compact(compact) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (int i = 0; i < captions.size(); ++i) {
    auto* b = new QPushButton(captions[i], this);
    b->setCheckable(true);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    b->setProperty("segment", i == 0 ? "first" : i == captions.size() - 1 ? "last" : "middle");
    connect(b, &QPushButton::clicked, this, [this, i] {
      const bool fresh = i != _selected;
      setSelected(fresh ? i : _selected);  // clicking the chosen one keeps it chosen
      if (fresh) emit chosen(i);
    });
    row->addWidget(b, compact ? 0 : 1);
    _buttons.append(b);
  }
  applyStyle();
}

void SegmentedSelector::setSelected(int index) {
  _selected = index >= 0 && index < _buttons.size() ? index : -1;
  for (int i = 0; i < _buttons.size(); ++i) _buttons[i]->setChecked(i == _selected);
}

QAbstractButton* SegmentedSelector::segment(int index) const {
  return index >= 0 && index < _buttons.size() ? _buttons[index] : nullptr;
}

void SegmentedSelector::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) applyStyle();
  QWidget::changeEvent(event);
}

void SegmentedSelector::applyStyle() {
  const ColorScheme& c = AppTheme::current();
  const int height = _compact ? 28 : 34;
  const int radius = height / 2;
  const QString css =
      QStringLiteral(
          "QPushButton{background:transparent;color:%1;border:1px solid %2;padding:0 %3px;min-height:%4px;"
          "max-height:%4px;font-size:13px;}"
          "QPushButton[segment=\"first\"]{border-top-left-radius:%5px;border-bottom-left-radius:%5px;}"
          "QPushButton[segment=\"last\"]{border-top-right-radius:%5px;border-bottom-right-radius:%5px;}"
          "QPushButton[segment=\"middle\"],QPushButton[segment=\"last\"]{border-left:none;}"
          "QPushButton:hover{background:%6;}"
          "QPushButton:checked{background:%7;color:%8;}")
          .arg(c.onSurface.name(), c.outline.name(), QString::number(_compact ? 12 : 16), QString::number(height - 2),
               QString::number(radius),
               QColor(c.onSurface.red(), c.onSurface.green(), c.onSurface.blue(), 20).name(QColor::HexArgb),
               c.secondaryContainer.name(), c.onSecondaryContainer.name());
  setStyleSheet(css);
}

}  // namespace halvex
