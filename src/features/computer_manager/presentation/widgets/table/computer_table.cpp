#include "features/computer_manager/presentation/widgets/table/computer_table.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "ui/theme/app_theme.h"
#include "ui/theme/colors.h"
#include "features/computer_manager/presentation/providers/computer_list_provider.h"
#include "features/computer_manager/presentation/widgets/table/computer_table_header.h"
#include "features/computer_manager/presentation/widgets/table/computer_table_model.h"
#include "features/computer_manager/presentation/widgets/table/computer_table_rules.h"
#include "ui/theme/check_box_painting.h"

namespace halvex {

using namespace computer_table;

namespace {

// Offline has no colour of its own here: it leaves the switch and shares the error colour, as
// would a value outside the enum.
QColor statusColor(ComputerConnectionStatus s) {
  const StatusColors colors = AppTheme::status();
  switch (s) {
    case ComputerConnectionStatus::online:
      return colors.online;
    case ComputerConnectionStatus::booting:
      return colors.booting;
    case ComputerConnectionStatus::offline:
      break;
  }
  return colors.error;
}

// Paints one cell: the row's background, then its content.
class ComputerRowDelegate : public QStyledItemDelegate {
 public:
  explicit ComputerRowDelegate(ComputerTable* table) : QStyledItemDelegate(table), _table(table) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto& rows = _table->shownRows();
    if (index.row() < 0 || index.row() >= rows.size()) return;
    const ComputerNode& node = rows[index.row()];
    const ColorScheme& c = AppTheme::current();
    const QRect r = option.rect;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // The row's background lies under the whole row already (ComputerTable::paintEvent).
    switch (index.column()) {
      case 0:
        paintCheckBox(p, QPointF(r.left() + (r.width() - 18) / 2.0, r.center().y() - 8.5), node.isSelected);
        break;
      case 1: {
        p->setPen(Qt::NoPen);
        p->setBrush(statusColor(node.connectionStatus));
        p->drawEllipse(QRectF(r.left() + cellPadding, r.center().y() - 5.5, 12, 12));
        break;
      }
      default: {
        p->setPen(c.onSurface);
        p->setFont(option.font);
        const QRect text = r.adjusted(cellPadding, 0, -cellPadding, 0);
        // Always plain text: names and notes come from the operator or from files.
        const QString elided = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width());
        p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
        break;
      }
    }
    p->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    return {columnWidths[static_cast<std::size_t>(index.column())], rowHeight};
  }

 private:
  ComputerTable* _table;
};

}  // namespace

ComputerTable::ComputerTable(ProviderContainer& container, QWidget* parent)
    : QTableView(parent), _container(container) {
  setObjectName(QStringLiteral("ComputerTable"));
  _model = new ComputerTableModel(this);
  _header = new ComputerTableHeader(this);
  setHorizontalHeader(_header);
  setModel(_model);
  setItemDelegate(new ComputerRowDelegate(this));
  // The view's focus holder takes the keys; the table keeps none of its own.
  setFocusPolicy(Qt::NoFocus);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setMouseTracking(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(computer_table::rowHeight);
  for (int i = 0; i < static_cast<int>(columnWidths.size()); ++i)
    _header->resizeSection(i, columnWidths[static_cast<std::size_t>(i)]);
  _header->setSort(_sortColumn, _sortAscending);
  connect(_header, &QHeaderView::sectionClicked, this, &ComputerTable::sort);

  applyColors();
  // The view repaints only the cells of a changed row; its background reaches further.
  connect(_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
    for (int row = from.row(); row <= to.row(); ++row)
      viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), computer_table::rowHeight));
  });
  connect(&list(), &ComputerListNotifier::changed, this, &ComputerTable::_onListChanged);
  _rebuild();
}

const QList<ComputerNode>& ComputerTable::shownRows() const { return _model->rows(); }

ComputerListNotifier& ComputerTable::list() const { return _container.read(computerListProvider); }

void ComputerTable::_rebuild(const QSet<QString>* changedIds) {
  const int h = horizontalScrollBar()->value();
  const int v = verticalScrollBar()->value();
  _model->setRows(sortNodes(list().state(), _sortColumn, _sortAscending), changedIds);
  // A reset must not throw the operator back to the top left.
  horizontalScrollBar()->setValue(h);
  verticalScrollBar()->setValue(v);
}

void ComputerTable::_onListChanged(const ListChange& change) {
  if (change.hasRecordChanges()) _rebuild(&change.changed);
}

void ComputerTable::sort(int column) {
  if (column == _sortColumn) {
    _sortAscending = !_sortAscending;
  } else {
    _sortColumn = column;
    _sortAscending = true;
  }
  _header->setSort(_sortColumn, _sortAscending);
  _rebuild();
}

void ComputerTable::_handleRowTap(int index, const QList<ComputerNode>& rows, Qt::KeyboardModifiers modifiers) {
  if (index < 0 || index >= rows.size()) return;
  modifiers &= ~Qt::KeypadModifier;
  auto& holder = list();
  if (modifiers.testFlag(Qt::ShiftModifier) && _anchorIndex) {
    // The anchor may point past the end of a list that has shrunk since.
    const int anchor = std::min(*_anchorIndex, static_cast<int>(rows.size()) - 1);
    const int from = std::min(anchor, index);
    const int to = std::max(anchor, index);
    // A range only adds: rows already selected stay, rows outside keep their state.
    QSet<QString> range;
    for (int i = from; i <= to; ++i)
      if (!rows[i].isSelected) range.insert(rows[i].id);
    holder.selectNodes(range);
    _anchorIndex = index;
    return;
  }
  if (modifiers.testFlag(Qt::ControlModifier)) {
    holder.selectNode(rows[index].id, true);
  } else {
    holder.deselectAll();
    holder.selectNode(rows[index].id, false);
  }
  _anchorIndex = index;
}

// The base class isn't called, which keeps Qt's own current-cell, selection and drag handling out.
void ComputerTable::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  // A copy, because selection calls can lead to _rebuild replacing the model's rows while a range
  // is still being walked; indexes and ids here stay matched.
  const QList<ComputerNode> rows = shownRows();
  if (index.column() == 0) {
    // The check box toggles its computer alone.
    list().selectNode(rows[index.row()].id, true);
    // Returns before _handleRowTap, so ticking a box leaves the range anchor where it was.
    return;
  }
  _handleRowTap(index.row(), rows, event->modifiers());
}

void ComputerTable::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  const ComputerNode node = shownRows()[index.row()];
  if (index.column() == 0) {
    // A second click on the check box is a second toggle.
    list().selectNode(node.id, true);
    return;
  }
  Q_EMIT editRequested(node);
}

void ComputerTable::paintEvent(QPaintEvent* event) {
  // Row backgrounds span the view, also to the right of the last column: hover over selection
  // over the odd-row stripe.
  {
    QPainter p(viewport());
    const ColorScheme& c = AppTheme::current();
    const QList<ComputerNode>& rows = shownRows();
    const int first = std::max(0, rowAt(event->rect().top()));
    const int below = rowAt(event->rect().bottom());
    const int last = below < 0 ? static_cast<int>(rows.size()) - 1 : below;
    for (int row = first; row <= last && row < rows.size(); ++row) {
      const QRect band(0, rowViewportPosition(row), viewport()->width(), computer_table::rowHeight);
      if (_hoveredIndex == row)
        p.fillRect(band, withAlpha(c.primaryContainer, 0.30));
      else if (rows[row].isSelected)
        p.fillRect(band, withAlpha(c.primaryContainer, 0.15));
      else if (row % 2 == 1)
        p.fillRect(band, c.surfaceContainerLow);
    }
  }
  QTableView::paintEvent(event);
}

void ComputerTable::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void ComputerTable::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  // Only the vertical position counts, so the row lights up even beside its last column; below the
  // last row rowAt gives -1, which clears the hover.
  const int row = rowAt(static_cast<int>(event->position().y()));
  setHovered(row >= 0 ? std::optional<int>(row) : std::nullopt);
}

bool ComputerTable::viewportEvent(QEvent* event) {
  // No move event follows once the pointer has left the viewport, so the highlight has to be
  // cleared here.
  if (event->type() == QEvent::Leave) setHovered(std::nullopt);
  return QTableView::viewportEvent(event);
}

// Repaints only the row losing the highlight and the one gaining it; moves within the same row
// cost nothing. update() merely schedules painting, so both strips are drawn with the new index.
void ComputerTable::setHovered(std::optional<int> row) {
  if (row == _hoveredIndex) return;
  const auto repaintRow = [this](std::optional<int> r) {
    if (!r) return;
    viewport()->update(QRect(0, rowViewportPosition(*r), viewport()->width(), computer_table::rowHeight));
  };
  repaintRow(_hoveredIndex);
  _hoveredIndex = row;
  repaintRow(_hoveredIndex);
}

void ComputerTable::applyColors() {
  // The table stands on the surface colour (the palette's base is a shade lower).
  QPalette pal = palette();
  pal.setColor(QPalette::Base, AppTheme::current().surface);
  // setPalette raises another PaletteChange, which leads through changeEvent back here; the
  // comparison ends that loop.
  if (pal != palette()) setPalette(pal);
  viewport()->update();
  // The header takes its colours straight from the theme when painting, so it needs its own
  // repaint even if the palette was already right.
  _header->viewport()->update();
}

void ComputerTable::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) applyColors();
  QTableView::changeEvent(event);
}

}  // namespace halvex
