/*
 * Shows the event log as a resizable panel with filter tabs, a search field, buttons and a row
 * list. Events flow from the log provider through EventLogModel and EventLogFilterModel to the
 * list view, where a delegate paints each row. Tabs and search change the filter model, while
 * clearing the log and closing the panel go to the providers. refresh() brings the counts, the
 * buttons and the shown page into line, and must run after each change of rows, filter or search.
 */
#include "features/workspace/presentation/widgets/event_log/event_log_panel.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/colors.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/event_log_provider.h"
#include "ui/custom_tooltip.h"
#include "ui/icons.h"
#include "ui/dialogs/notices.h"
#include "features/workspace/presentation/widgets/event_log/event_log_filter_model.h"
#include "features/workspace/presentation/widgets/event_log/event_log_model.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace halvex {

namespace {

QFont monospaceFont(int pixelSize) {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Replaces the system font's own family; the second name supplies the Chinese characters the
  // first lacks.
  f.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono CJK SC")});
  f.setStyleHint(QFont::Monospace);
  f.setPixelSize(pixelSize);
  return f;
}

// One row: time, dot, address, name, message. Plain text only: everything but the time
// comes from files and peers.
class LogRowDelegate : public QStyledItemDelegate {
 public:
  explicit LogRowDelegate(EventLogFilterModel& rows, QObject* parent) : QStyledItemDelegate(parent), _rows(rows) {
    // Made once here, because paint() runs for each row shown.
    _mono = monospaceFont(11);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // The height must stay the same for all rows, since the list is set to uniform item sizes.
    return {option.rect.width(), EventLogPanel::rowHeight};
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The index belongs to the filter model, so the event is fetched there and not by the source's
    // row number.
    const LogEvent& e = _rows.eventAt(index.row());
    const ColorScheme& c = AppTheme::current();
    const QRect r = option.rect;
    const QColor eventColour = QColor::fromRgba(overrideColor(e));
    const QColor dim = c.onSurfaceVariant;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Stripes follow the visible row number, so they still alternate when a filter hides rows
    // between.
    if (index.row() % 2 == 1) p->fillRect(r, withAlpha(c.onSurface, 0.025));

    int x = r.left() + 12;
    // Draws one column, shortened with an ellipsis if needed, and moves x past it. From a left
    // edge of 0, the time starts at 12, the dot's space at 72, the address at 88, the name at 200
    // and the message at 318.
    const auto text = [&](int width, const QString& s, const QFont& font, const QColor& colour) {
      p->setFont(font);
      p->setPen(colour);
      const QRect box(x, r.top(), width, r.height());
      p->drawText(box, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(font).elidedText(s, Qt::ElideRight, width));
      x += width;
    };
    text(60, formatTime(e.timestamp()), _mono, dim);
    p->setPen(Qt::NoPen);
    p->setBrush(eventColour);
    p->drawEllipse(QRectF(x + 2, r.center().y() - 2.5, 6, 6));
    x += 16;
    // A dash stands in for a missing address, so the columns after it stay in line.
    text(106, e.projectorIp().value_or(QStringLiteral("–")), _mono, c.onSurface);
    x += 6;
    QFont normal = option.font;
    normal.setPixelSize(12);
    text(110, e.projectorName().value_or(QStringLiteral("–")), normal, dim);
    x += 8;
    normal.setPixelSize(13);
    // Only errors colour the message as well; for other events the dot alone shows the event's
    // colour.
    const QColor messageColour = e.severity() == LogSeverity::error ? withAlpha(eventColour, 0.9) : c.onSurface;
    // On a very narrow panel the space left would be negative.
    text(std::max(0, r.right() - 12 - x), e.message(), normal, messageColour);
    p->restore();
  }

 private:
  EventLogFilterModel& _rows;
  QFont _mono;
};

}  // namespace

// The top edge: dragging it up makes the panel taller.
class LogDragStrip : public QWidget {
 public:
  explicit LogDragStrip(EventLogPanel* panel) : QWidget(panel), _panel(panel) {
    setObjectName(QStringLiteral("EventLogDragStrip"));
    setFixedHeight(EventLogPanel::dragStripHeight);
    setCursor(Qt::SizeVerCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    // Global coordinates, because the strip moves with the panel's top edge while dragging; a
    // local position would shift along with it.
    _startY = e->globalPosition().y();
    _startHeight = _panel->panelHeight();
    _dragging = true;
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!_dragging) return;
    // Measures from where the drag began, not from the last move, so after overshooting a limit
    // the edge meets the pointer again at the same place.
    _panel->setPanelHeight(dragHeight(_startHeight, int(e->globalPosition().y() - _startY), _panel->maxHeight()));
  }
  void mouseReleaseEvent(QMouseEvent*) override { _dragging = false; }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(AppTheme::current().onSurfaceVariant, 0.5));
    // A grip of 32 by 3 pixels in the middle: at a width of 800 it spans 384 to 416.
    p.drawRoundedRect(QRectF(width() / 2.0 - 16, height() / 2.0 - 1.5, 32, 3), 1.5, 1.5);
  }

 private:
  EventLogPanel* _panel;
  double _startY = 0;
  int _startHeight = 0;
  bool _dragging = false;
};

EventLogPanel::EventLogPanel(ProviderContainer& container, int maxHeight, QWidget* parent)
    : QWidget(parent),
      _container(container),
      _maxHeight(std::max(logPanelMinHeight, maxHeight)),
      _height(clampLogPanelHeight(logPanelPreferredHeight, maxHeight)) {
  setObjectName(QStringLiteral("EventLogPanel"));
  auto& log = _container.watch(eventLogProvider, this);
  _model = new EventLogModel(log, this);
  // Must exist before the panel connects to _model below, as the order of those connections
  // matters.
  _visible = new EventLogFilterModel(*_model, this);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _strip = new LogDragStrip(this);
  column->addWidget(_strip);

  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("EventLogHeader"));
  header->setFixedHeight(headerHeight);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(12, 0, 8, 0);
  row->setSpacing(4);
  _title = new QLabel(QStringLiteral("事件日志"), header);
  QFont tf = _title->font();
  tf.setPixelSize(13);
  tf.setWeight(QFont::DemiBold);
  _title->setFont(tf);
  row->addWidget(_title);
  row->addSpacing(12);
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  for (LogFilter f : allLogFilters) {
    auto* b = new QToolButton(header);
    b->setObjectName(QStringLiteral("EventLogTab"));
    b->setCheckable(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    // Matches the filter model's starting value.
    b->setChecked(f == LogFilter::all);
    group->addButton(b);
    connect(b, &QToolButton::clicked, this, [this, f] { setFilter(f); });
    _tabs.insert(f, b);
    row->addWidget(b);
  }
  row->addStretch(1);
  _search = new QLineEdit(header);
  _search->setObjectName(QStringLiteral("EventLogSearch"));
  _search->setFixedSize(160, 22);
  _search->setPlaceholderText(QStringLiteral("搜索…"));
  _search->setClearButtonEnabled(false);
  _search->setFocusPolicy(Qt::ClickFocus);
  connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) {
    _visible->setQuery(text);
    // A new query changes rows in the filter model only, and the panel listens to the source
    // model, so it has to refresh by itself.
    refresh();
  });
  row->addWidget(_search);
  row->addSpacing(4);
  const auto iconButton = [this, header, row](const char* name, const QString& tip) {
    auto* b = new QToolButton(header);
    b->setObjectName(QStringLiteral("EventLogButton_") + QLatin1String(name));
    // applyColors() reads the name back from here to tint the icon again for a new scheme.
    b->setProperty("halvexIcon", QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(26, 26);
    b->setIconSize(QSize(16, 16));
    b->setAccessibleName(tip);
    new CustomTooltip(b, tip);
    row->addWidget(b);
    return b;
  };
  _copy = iconButton("copy", QStringLiteral("复制可见事件到剪贴板"));
  _clear = iconButton("clear", QStringLiteral("清除所有事件"));
  _close = iconButton("close", QStringLiteral("关闭日志面板"));
  connect(_copy, &QToolButton::clicked, this, &EventLogPanel::_copyToClipboard);
  // Empties the provider only; the model then resets, and that brings refresh().
  connect(_clear, &QToolButton::clicked, this, [this] { _container.read(eventLogProvider).clear(); });
  // The panel does not hide itself; it changes the setting that says whether logs are shown.
  connect(_close, &QToolButton::clicked, this, [this] { _container.read(appSettingsProvider).setShowLogs(false); });
  column->addWidget(header);

  _body = new QStackedWidget(this);
  _list = new QListView(_body);
  _list->setObjectName(QStringLiteral("EventLogRows"));
  _list->setModel(_visible);
  _list->setItemDelegate(new LogRowDelegate(*_visible, _list));
  // Lets the view measure one row and use that height for the rest, which keeps a long log cheap
  // to lay out.
  _list->setUniformItemSizes(true);
  _list->setSelectionMode(QAbstractItemView::NoSelection);
  _list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  _list->setFocusPolicy(Qt::NoFocus);
  _list->setFrameShape(QFrame::NoFrame);
  _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Leaves the background to the panel's own paintEvent().
  _list->viewport()->setAutoFillBackground(false);
  _list->setAutoFillBackground(false);
  _body->addWidget(_list);
  _empty = new QLabel(_body);
  _empty->setObjectName(QStringLiteral("EventLogEmpty"));
  _empty->setTextFormat(Qt::PlainText);
  _empty->setAlignment(Qt::AlignCenter);
  _body->addWidget(_empty);
  column->addWidget(_body, 1);

  // Rows come and go as entries arrive; the counts and the empty text follow.
  connect(_model, &QAbstractItemModel::rowsInserted, this, &EventLogPanel::refresh);
  // The filter model connected to these signals first, when it was given its source. Qt calls
  // slots in the order of connection, so its row count is already up to date when refresh() reads
  // it.
  connect(_model, &QAbstractItemModel::rowsRemoved, this, &EventLogPanel::refresh);
  connect(_model, &QAbstractItemModel::modelReset, this, &EventLogPanel::refresh);

  setFixedHeight(_height);
  applyColors();
  // Needs the tabs, buttons and both pages, so it comes last.
  refresh();
}

EventLogPanel::~EventLogPanel() = default;

// Shrinks a panel that has become too tall; a larger limit later does not bring the old height
// back.
void EventLogPanel::setMaxHeight(int maxHeight) {
  _maxHeight = std::max(logPanelMinHeight, maxHeight);
  if (_height > _maxHeight) setPanelHeight(_maxHeight);
}

void EventLogPanel::setPanelHeight(int height) {
  // Clamped here too, so callers other than the drag strip may pass any height.
  height = clampLogPanelHeight(height, _maxHeight);
  if (height == _height) return;
  _height = height;
  setFixedHeight(_height);
}

LogFilter EventLogPanel::filter() const { return _visible->filter(); }

void EventLogPanel::setFilter(LogFilter filter) {
  _visible->setFilter(filter);
  // Needed when the filter is set from code. setChecked() does not emit clicked, so this does not
  // call back into setFilter().
  if (auto* b = _tabs.value(filter)) b->setChecked(true);
  refresh();
}

QString EventLogPanel::searchQuery() const { return _visible->query(); }

void EventLogPanel::refresh() {
  const QList<LogEvent>& all = _model->events();
  for (auto it = _tabs.begin(); it != _tabs.end(); ++it) {
    // Counts over the whole log, so the numbers on the tabs ignore the search text.
    const QString text = logTabText(it.key(), countForFilter(all, it.key()));
    // Skips unchanged text, which would otherwise cost a layout pass with each new entry.
    if (it.value()->text() != text) it.value()->setText(text);
  }
  const bool anyVisible = _visible->rowCount() > 0;
  _copy->setEnabled(anyVisible);
  // Clearing affects the whole log, so the button stays enabled even when the filter hides every
  // entry.
  _clear->setEnabled(!all.isEmpty());
  if (anyVisible) {
    _body->setCurrentWidget(_list);
  } else {
    // Tells an empty log from one whose entries are all filtered out.
    _empty->setText(all.isEmpty() ? QStringLiteral("暂无事件") : QStringLiteral("没有匹配当前过滤器的事件"));
    _body->setCurrentWidget(_empty);
  }
}

void EventLogPanel::_copyToClipboard() {
  // Takes just the rows that pass tab and search, in the order shown.
  const QList<LogEvent> events = _visible->visibleEvents();
  if (events.isEmpty()) return;
  QGuiApplication::clipboard()->setText(copyText(events));
  showNotice(this, copiedNotice(int(events.size())), NoticeKind::success, 2000);
}

void EventLogPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const ColorScheme& c = AppTheme::current();
  p.fillRect(rect(), c.surfaceContainerLow);
  p.setPen(QPen(c.outlineVariant, 1));
  p.drawLine(0, 0, width(), 0);
  // The last pixel row of the header, which sits below the drag strip.
  p.drawLine(0, dragStripHeight + headerHeight - 1, width(), dragStripHeight + headerHeight - 1);
}

void EventLogPanel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Setting a style sheet can itself send palette changes; the flag keeps applyColors() from
  // calling itself again.
  if (!_styling && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange))
    applyColors();
}

void EventLogPanel::applyColors() {
  _styling = true;
  const ColorScheme& c = AppTheme::current();
  // The hover colour is translucent, and name() without HexArgb would drop its alpha.
  const QString hover = withAlpha(c.onSurface, 0.08).name(QColor::HexArgb);
  const QString css = (QStringLiteral("QToolButton#EventLogTab{border:none;border-radius:4px;padding:2px 8px;color:%1;"
                               "background:transparent;font-size:12px;}"
                               "QToolButton#EventLogTab:hover:!checked{background:%2;}"
                               "QToolButton#EventLogTab:checked{background:%3;color:%4;}"
                               "QLineEdit#EventLogSearch{border:1px solid %5;border-radius:4px;padding:0 4px;"
                               "background:%6;color:%7;font-size:12px;}"
                               "QLineEdit#EventLogSearch:focus{border-color:%8;}"
                               "QLabel#EventLogEmpty{color:%1;font-size:13px;}")
                    .arg(c.onSurfaceVariant.name(), hover, c.secondaryContainer.name(), c.onSecondaryContainer.name(),
                         c.outlineVariant.name(), c.surfaceContainerLowest.name(), c.onSurface.name(), c.primary.name()));
  // Palette changes come many times per theme switch (its transition): restyle only on a new scheme.
  if (css == styleSheet()) {
    // The flag must be cleared on this way out too, or later theme changes would be ignored.
    _styling = false;
    return;
  }
  setStyleSheet(css);
  // The first run adds the search icon; later runs only swap its picture, so a theme change does
  // not add a second one.
  if (_search->actions().isEmpty()) {
    _search->addAction(tintedIcon(QStringLiteral("search"), c.onSurfaceVariant, 14), QLineEdit::LeadingPosition);
  } else {
    _search->actions().first()->setIcon(tintedIcon(QStringLiteral("search"), c.onSurfaceVariant, 14));
  }
  for (QToolButton* b : {_copy, _clear, _close})
    b->setIcon(tintedIcon(b->property("halvexIcon").toString(), c.onSurfaceVariant, 16));
  _styling = false;
  // Background and lines are painted from the theme rather than the style sheet, so they need
  // their own repaint.
  update();
}

}  // namespace halvex
