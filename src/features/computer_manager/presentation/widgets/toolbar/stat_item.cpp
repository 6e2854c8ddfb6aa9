/*
 * Lays out an icon, a label and a bold number in one row. The number is held only as its label's
 * text, which setCount writes and count parses back. Colours are fixed when applyColors runs, so
 * it must be called again after a theme change.
 */
#include "features/computer_manager/presentation/widgets/toolbar/stat_item.h"

#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include "ui/icons.h"
#include "ui/theme/app_theme.h"

namespace halvex {

StatItem::StatItem(QString icon, std::function<QColor()> color, const QString& label, int iconSize,
                   QWidget* parent)
    : QWidget(parent), _iconName(std::move(icon)), _color(std::move(color)), _iconSize(iconSize) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  _icon = new QLabel(this);
  // Only the width follows a larger icon: size 12 gives a 16 x 16 box, size 20 gives 20 x 16.
  _icon->setFixedSize(std::max(iconSize, 16), 16);
  _icon->setAlignment(Qt::AlignCenter);
  row->addWidget(_icon);
  row->addSpacing(6);
  _label = new QLabel(label, this);
  // Otherwise QLabel would guess the format and could render markup in the text.
  _label->setTextFormat(Qt::PlainText);
  row->addWidget(_label);
  row->addSpacing(4);
  _count = new QLabel(QStringLiteral("0"), this);
  _count->setTextFormat(Qt::PlainText);
  QFont f = _count->font();
  f.setBold(true);
  _count->setFont(f);
  row->addWidget(_count);
  applyColors();
}

void StatItem::setCount(int count) { _count->setText(QString::number(count)); }
int StatItem::count() const { return _count->text().toInt(); }

void StatItem::applyColors() {
  _icon->setPixmap(tintedPixmap(_iconName, _color(), _iconSize, devicePixelRatioF()));
  QPalette muted = _label->palette();
  muted.setColor(QPalette::WindowText, AppTheme::current().onSurfaceVariant);
  _label->setPalette(muted);
}

}  // namespace halvex
