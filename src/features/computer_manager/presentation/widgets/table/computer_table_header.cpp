#include "features/computer_manager/presentation/widgets/table/computer_table_header.h"

#include <QPainter>
#include <algorithm>

#include "features/computer_manager/presentation/widgets/table/computer_table_rules.h"
#include "ui/icons.h"
#include "ui/theme/app_theme.h"

namespace halvex {

using namespace computer_table;

ComputerTableHeader::ComputerTableHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setHighlightSections(false);
  setSortIndicatorShown(false);
  setStretchLastSection(false);
  setMinimumSectionSize(1);
  setSectionResizeMode(QHeaderView::Fixed);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setFocusPolicy(Qt::NoFocus);
  setFixedHeight(headerHeight + 1);
}

QSize ComputerTableHeader::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  s.setHeight(headerHeight + 1);
  return s;
}

void ComputerTableHeader::setSort(int column, bool ascending) {
  _sortColumn = column;
  _ascending = ascending;
  viewport()->update();
}

void ComputerTableHeader::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), AppTheme::current().surface);
  p.end();
  QHeaderView::paintEvent(event);
  QPainter line(viewport());
  line.fillRect(QRect(0, viewport()->height() - 1, viewport()->width(), 1), AppTheme::current().outlineVariant);
}

void ComputerTableHeader::paintSection(QPainter* p, const QRect& rect, int logicalIndex) const {
  const ColorScheme& c = AppTheme::current();
  p->save();
  p->fillRect(rect, c.surface);
  QFont f = font();
  f.setBold(true);
  p->setFont(f);
  p->setPen(c.onSurface);
  const bool sorted = logicalIndex == _sortColumn;
  constexpr int arrow = 14;
  QRect text = rect.adjusted(cellPadding, 0, -cellPadding, -1);
  const QString title = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
  const int room = text.width() - (sorted ? arrow + 4 : 0);
  const QString elided = QFontMetrics(f).elidedText(title, Qt::ElideRight, std::max(0, room));
  p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
  if (sorted) {
    const int x = text.left() + QFontMetrics(f).horizontalAdvance(elided) + (elided.isEmpty() ? 0 : 4);
    const QRect box(x, text.center().y() - arrow / 2, arrow, arrow);
    p->drawPixmap(box, tintedPixmap(_ascending ? QStringLiteral("chevron_up") : QStringLiteral("chevron_down"),
                                    c.primary, arrow, p->device()->devicePixelRatioF()));
  }
  p->restore();
}

}  // namespace halvex
