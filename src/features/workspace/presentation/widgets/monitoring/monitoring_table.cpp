/*
 * Shows the projector nodes as a read-only, sortable table with its own title row, cell painting
 * and scrolling keys. The workspace provider feeds MonitoringTableModel, the view reads that
 * model, and the cell delegate draws each value with the dot or symbol for its state. A click on a
 * title goes from the header to the model's clickTitle. Column widths are worked out again from
 * the viewport's width whenever the view is resized or lays itself out. Colours are read from
 * AppTheme during painting, and a palette change refreshes the view's palette and asks for a
 * repaint.
 */
#include "features/workspace/presentation/widgets/monitoring/monitoring_table.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/theme/app_theme.h"
#include "ui/theme/interface_font.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "ui/icons.h"
#include "ui/controls/single_line_text.h"
#include "features/workspace/presentation/widgets/monitoring/monitoring_columns.h"
#include "features/workspace/presentation/widgets/monitoring/monitoring_table_model.h"

namespace halvex {

namespace {

constexpr int cellPadding = 12;
constexpr int symbolSize = 16;
constexpr int dotSize = 10;

QFont tableFont(int pixels, bool bold) {
  QFont f;
  f.setFamilies(interfaceFontFamilies());
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// The title row: bold titles, the sort arrow in the title text, a thin rule beneath.
class MonitoringHeader : public QHeaderView {
 public:
  explicit MonitoringHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // Without this the header sends no sectionClicked, and clicking a title would not sort.
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    // Fixed stops the user from dragging the edges; resizeSection from code still works, and
    // applyWidths depends on that.
    setSectionResizeMode(QHeaderView::Fixed);
    setFixedHeight(MonitoringTable::titleHeight);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFont(tableFont(13, true));
  }

 protected:
  void paintSection(QPainter* p, const QRect& rect, int section) const override {
    const ColorScheme& c = AppTheme::current();
    p->save();
    p->fillRect(rect, c.surfaceContainer);
    p->setPen(c.onSurfaceVariant);
    p->setFont(font());
    // Leaves 12 pixels on the left and 4 on the right, so a 130-wide section has 114 for its
    // title. The bottom pixel is kept for the rule.
    const QRect text = rect.adjusted(cellPadding, 0, -4, -1);
    const QString title = model() ? model()->headerData(section, Qt::Horizontal).toString() : QString();
    p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
    p->setPen(c.outlineVariant);
    p->drawLine(rect.bottomLeft(), rect.bottomRight());
    p->restore();
  }
  void paintEvent(QPaintEvent* e) override {
    // The strip right of the last column, in the title's colour.
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), AppTheme::current().surfaceContainer);
    p.setPen(AppTheme::current().outlineVariant);
    p.drawLine(0, height() - 1, viewport()->width(), height() - 1);
    // The base class opens its own painter on the same viewport, and two painters may not be
    // active on one device, so this one has to end first.
    p.end();
    QHeaderView::paintEvent(e);
  }
};

// Cells: text left-aligned and cut with an ellipsis; the state columns with their dot or symbol.
class MonitoringCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Symbols drawn once per colour, not from their SVG on every paint of a cell.
  const QPixmap& symbol(const QString& name, const QColor& color, qreal dpr) const {
    // Colour and pixel ratio are part of the key, so a theme change or a move to a screen with
    // another scale gets a fresh pixmap and not a wrong or blurred one.
    const QString key =
        name + QLatin1Char('/') + QString::number(color.rgba(), 16) + QLatin1Char('/') + QString::number(dpr);
    auto it = _symbols.constFind(key);
    if (it == _symbols.cend()) it = _symbols.insert(key, tintedPixmap(name, color, symbolSize, dpr));
    // The reference points into the hash, and a later insert may move the entry. Draw with it
    // before calling symbol again, as paint does.
    return *it;
  }

  // Draws from left to right: `x` starts at the padded left edge and moves past the dot or symbol,
  // then the text takes the room that is left. No background is painted here; the alternating row
  // shade comes from the view.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const ColorScheme& c = AppTheme::current();
    const StatusColors s = AppTheme::status();
    const QRect r = option.rect.adjusted(cellPadding, 0, -8, 0);
    const QString text = singleLineText(index.data(Qt::DisplayRole).toString());
    const QVariant state = index.data(MonitoringTableModel::stateRole);
    const qreal dpr = p->device()->devicePixelRatioF();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setFont(option.font);
    int x = r.left();
    const int mid = r.center().y();
    QString trailing;  // a lock symbol after the connection text
    QColor trailingColor;
    if (state.isValid()) {
      const int v = state.toInt();
      // Column 0 is the connection and column 4 the power; any other column with a valid state is
      // read as a shutter. A new state column therefore needs its own branch here.
      if (index.column() == 0) {
        const auto status = static_cast<ConnectionStatus>(v);
        const QColor dot = status == ConnectionStatus::unauthorized ? s.booting
                           : (status == ConnectionStatus::connected || status == ConnectionStatus::unprotected)
                               ? s.online
                               : s.error;
        p->setPen(Qt::NoPen);
        p->setBrush(dot);
        p->drawEllipse(QRectF(x, mid - dotSize / 2.0 + 1, dotSize, dotSize));
        x += dotSize + 8;
        // Only these two states carry a lock. It is drawn last, because its place depends on how
        // wide the shortened text turns out.
        if (status == ConnectionStatus::unauthorized) trailing = QStringLiteral("lock"), trailingColor = s.booting;
        if (status == ConnectionStatus::unprotected) trailing = QStringLiteral("lock_open"), trailingColor = s.info;
      } else {
        const bool good = index.column() == 4 ? static_cast<PowerStatus>(v) == PowerStatus::on
                                              : static_cast<ShutterStatus>(v) == ShutterStatus::open;
        const QString name = index.column() == 4 ? QStringLiteral("power") : QStringLiteral("eye");
        p->drawPixmap(x, mid - symbolSize / 2 + 1, symbol(name, good ? s.online : s.error, dpr));
        x += symbolSize + 8;
      }
    }
    p->setPen(c.onSurface);
    // Room for the lock and its gap, 22 pixels, is set aside before the text is cut. In a 130-wide
    // connection cell the text gets 69 pixels with a lock and 91 without.
    const int room = r.right() - x - (trailing.isEmpty() ? 0 : symbolSize + 6);
    // In a very narrow column the room can fall below zero, so it is held at 0.
    const QString shown = option.fontMetrics.elidedText(text, Qt::ElideRight, std::max(0, room));
    // A plain baseline draw: no text layout per cell.
    const QFontMetrics& fm = option.fontMetrics;
    // drawText with a point takes the baseline, not the top. In a 40-high row with a font 18 high
    // and an ascent of 14, the baseline lies 11 + 14 = 25 below the row's top.
    p->drawText(QPoint(x, r.top() + (r.height() - fm.height()) / 2 + fm.ascent()), shown);
    if (!trailing.isEmpty()) {
      // Measured from the text as shown, ellipsis included, so the lock follows it closely instead
      // of standing at the cell's edge.
      const int after = x + option.fontMetrics.horizontalAdvance(shown) + 6;
      p->drawPixmap(after, mid - symbolSize / 2 + 1, symbol(trailing, trailingColor, dpr));
    }
    p->restore();
  }

 private:
  // Mutable because paint is const but fills it. Entries stay until the delegate is destroyed,
  // including those for colours no longer in use.
  mutable QHash<QString, QPixmap> _symbols;
};

// Read-only rows: no selection, no editing; only scrolling keys are its own.
class MonitoringView : public QTableView {
 public:
  explicit MonitoringView(QWidget* parent) : QTableView(parent) {}

 protected:
  // Moves the scroll bars directly and does not call the base class, so no key changes the current
  // cell or starts Qt's keyboard search.
  void keyPressEvent(QKeyEvent* event) override {
    // Arrow keys on the keypad carry KeypadModifier; dropping it makes them scroll like the
    // others. With Ctrl, Shift or Alt held, the key is passed on.
    const Qt::KeyboardModifiers m = event->modifiers() & ~Qt::KeypadModifier;
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    if (m == Qt::NoModifier) {
      switch (event->key()) {
        case Qt::Key_Up:
          v->triggerAction(QAbstractSlider::SliderSingleStepSub);
          return;
        case Qt::Key_Down:
          v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
          return;
        case Qt::Key_PageUp:
          v->triggerAction(QAbstractSlider::SliderPageStepSub);
          return;
        case Qt::Key_PageDown:
          v->triggerAction(QAbstractSlider::SliderPageStepAdd);
          return;
        case Qt::Key_Home:
          v->triggerAction(QAbstractSlider::SliderToMinimum);
          return;
        case Qt::Key_End:
          v->triggerAction(QAbstractSlider::SliderToMaximum);
          return;
        case Qt::Key_Left:
          h->triggerAction(QAbstractSlider::SliderSingleStepSub);
          return;
        case Qt::Key_Right:
          h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
          return;
        default:
          break;
      }
    }
    event->ignore();  // the main screen's table may map it
  }
  void resizeEvent(QResizeEvent* event) override {
    QTableView::resizeEvent(event);
    applyWidths();
  }
  // Scrolling by pixel keeps the title row and the rows in step at any offset.
  void updateGeometries() override {
    QTableView::updateGeometries();
    applyWidths();
  }

 private:
  // Fits the columns to the viewport, not to the widget, so the vertical scroll bar's width is
  // already taken off.
  void applyWidths() {
    const QList<int> widths = monitoringColumnWidths(viewport()->width());
    QHeaderView* header = horizontalHeader();
    // Before the model is set the header has no sections, and there is nothing to size.
    if (header->count() != widths.size()) return;
    bool same = true;
    for (int i = 0; same && i < widths.size(); ++i) same = header->sectionSize(i) == widths[i];
    // Resizing a section can lead back to updateGeometries and so to this method. Stopping when
    // the widths already fit ends that circle.
    if (same) return;
    for (int i = 0; i < widths.size(); ++i) header->resizeSection(i, widths[i]);
  }
};

}  // namespace

MonitoringTable::MonitoringTable(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), _container(container) {
  setObjectName(QStringLiteral("MonitoringTable"));
  auto* workspace = &_container.watch(workspaceProvider, this);
  _model = new MonitoringTableModel(workspace, this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  _view = new MonitoringView(this);
  _view->setObjectName(QStringLiteral("MonitoringView"));
  _view->setHorizontalHeader(new MonitoringHeader(_view));
  // The header is in place before the model, and the model has to be set before the widths below,
  // since its columns create the sections they resize.
  _view->setModel(_model);
  _view->setItemDelegate(new MonitoringCellDelegate(_view));
  _view->setFont(tableFont(13, false));
  _view->setSelectionMode(QAbstractItemView::NoSelection);
  _view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  _view->setFocusPolicy(Qt::StrongFocus);
  _view->setShowGrid(false);
  _view->setAlternatingRowColors(true);
  _view->setWordWrap(false);
  _view->setFrameShape(QFrame::NoFrame);
  _view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  _view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // With both bars always shown, the viewport does not change size as rows come and go, so the
  // column widths stay still.
  _view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  _view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  _view->verticalHeader()->hide();
  _view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  _view->verticalHeader()->setDefaultSectionSize(rowHeight);
  _view->verticalHeader()->setMinimumSectionSize(rowHeight);
  // Scrolling is by pixel, so the step is set to a full row: one press of Up or Down moves one
  // row.
  _view->verticalScrollBar()->setSingleStep(rowHeight);
  // A width of 0 is below 1710, so this gives the unscaled widths as a start until the first
  // layout fits them to the view.
  const QList<int> widths = monitoringColumnWidths(0);
  for (int i = 0; i < widths.size(); ++i) _view->horizontalHeader()->resizeSection(i, widths[i]);
  connect(_view->horizontalHeader(), &QHeaderView::sectionClicked, _model, &MonitoringTableModel::clickTitle);
  layout->addWidget(_view);
  // Focus given to the table goes on to the view, where the scrolling keys are handled.
  setFocusProxy(_view);
  // Comes last because it uses the view and its header.
  applyColors();
}

void MonitoringTable::applyColors() {
  const ColorScheme& c = AppTheme::current();
  QPalette pal = palette();  // the application's, so the other roles follow the theme too
  pal.setColor(QPalette::Base, c.surface);
  // Every second row a shade off the surface.
  pal.setColor(QPalette::AlternateBase, c.surfaceContainerLow);
  pal.setColor(QPalette::Text, c.onSurface);
  // Set on the view and not on this widget, so it does not cause another PaletteChange here and
  // call applyColors again.
  _view->setPalette(pal);
  _view->viewport()->update();
  // The title row paints with AppTheme's colours and not the palette, so its repaint is asked for
  // explicitly.
  _view->horizontalHeader()->viewport()->update();
}

void MonitoringTable::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) applyColors();
  QWidget::changeEvent(event);
}

}  // namespace halvex
