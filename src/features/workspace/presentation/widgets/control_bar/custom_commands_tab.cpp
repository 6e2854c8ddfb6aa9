/*
 * Shows the custom command list as draggable rows and keeps it in step with its holder. The
 * holder's stateChanged signal leads to _rebuild, which replaces all tiles from the current list.
 * Reordering and deleting go to the holder rather than touching the tiles, so the rows change only
 * when the holder reports a new state. A drag runs through _beginDrag, _moveDrag and _endDrag,
 * sharing _dragFrom and _dropIndex, where -1 means none; the rows' host reads _dropIndex to paint
 * the landing mark.
 */
#include "features/workspace/presentation/widgets/control_bar/custom_commands_tab.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "features/workspace/presentation/providers/custom_commands_provider.h"
#include "features/workspace/presentation/widgets/control_bar/bar_scroll_area.h"
#include "features/workspace/presentation/widgets/control_bar/custom_command_tile.h"
#include "features/workspace/presentation/widgets/control_bar/drag_handle.h"
#include "features/workspace/presentation/widgets/dialogs/custom_commands/custom_command_dialogs.h"
#include "ui/controls/painted_button.h"
#include "ui/dialogs/question_service.h"
#include "ui/theme/app_theme.h"

namespace halvex {

namespace {
constexpr int rowSpacing = 6;
}

// The rows' column; draws where a dragged row would land.
class CustomRowsHost : public QWidget {
 public:
  explicit CustomRowsHost(CustomCommandsTab* tab) : QWidget(tab), _tab(tab) { setObjectName("customRows"); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const int index = _tab->_dropIndex;
    const auto& tiles = _tab->_tiles;
    if (index < 0 || tiles.isEmpty()) return;
    // The mark sits in the middle of the gap. With 40 px tiles at tops 0 and 46, index 1 gives 46
    // - 3 = 43. Past the last tile, bottom() is the last pixel inside it, hence the + 1: a lone
    // tile gives 39 + 1 + 3 = 43.
    const int y = index < tiles.size() ? tiles[index]->geometry().top() - rowSpacing / 2
                                       : tiles.last()->geometry().bottom() + 1 + rowSpacing / 2;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::current().primary);
    p.drawRoundedRect(QRectF(4, y - 1.5, width() - 8, 3), 1.5, 1.5);
  }

 private:
  CustomCommandsTab* _tab;
};

// --- CustomCommandsTab ---------------------------------------------------------------

CustomCommandsTab::CustomCommandsTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), _container(container) {
  setObjectName(QStringLiteral("customTab"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 12, 16, 16);
  outer->setSpacing(10);

  _scroll = new BarScrollArea(this);
  _rows = new CustomRowsHost(this);
  auto* rowsLayout = new QVBoxLayout(_rows);
  rowsLayout->setContentsMargins(0, 0, 0, 0);
  rowsLayout->setSpacing(rowSpacing);
  // The stretch stays last because _rebuild inserts tiles before it; it keeps a short list packed
  // at the top.
  rowsLayout->addStretch(1);
  _scroll->setWidget(_rows);
  outer->addWidget(_scroll, 1);

  _empty = new QLabel(QStringLiteral("暂无自定义命令"), this);
  _empty->setObjectName(QStringLiteral("emptyText"));
  _empty->setTextFormat(Qt::PlainText);
  _empty->setAlignment(Qt::AlignCenter);
  _empty->setForegroundRole(QPalette::PlaceholderText);
  // Same stretch as the scroll area: _rebuild shows one of the two at a time, so the add button
  // stays at the bottom.
  outer->addWidget(_empty, 1);

  _add = new PaintedButton(PaintedButton::Kind::outlined, QStringLiteral("添加命令"), this);
  _add->setObjectName(QStringLiteral("addCommand"));
  _add->setSymbol(QStringLiteral("plus"), 16);
  _add->setAccent(true);
  _add->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(_add, &QAbstractButton::clicked, this, [this] { showCustomCommandEditor(_container, this); });
  outer->addWidget(_add);

  commands();
  // Called directly once so that the present list appears without waiting for a change.
  _rebuild();
}

CustomCommandsNotifier& CustomCommandsTab::commands() {
  // The QPointer turns null if the holder is destroyed, so the next call watches and connects
  // again; otherwise the connection is made just once.
  if (!_commands) {
    _commands = &_container.watch(customCommandsProvider, this);
    connect(_commands, &StateHolder::stateChanged, this, &CustomCommandsTab::_rebuild);
  }
  return *_commands;
}

void CustomCommandsTab::setEnabledRule(bool enabled) {
  if (enabled == _enabled) return;
  // Kept as well as passed on, because tiles made by a later _rebuild start from it.
  _enabled = enabled;
  for (auto* tile : _tiles) tile->setEnabledRule(enabled);
}

void CustomCommandsTab::_rebuild() {
  // The drag indices refer to the old tiles, so a rebuild cancels a running drag; later move and
  // finish signals then return early.
  _dragFrom = -1;
  _dropIndex = -1;
  auto* layout = static_cast<QVBoxLayout*>(_rows->layout());
  for (auto* tile : _tiles) {
    layout->removeWidget(tile);
    // Hidden at once because deletion waits for the event loop. The wait matters: this can run
    // inside a signal sent by one of these tiles.
    tile->hide();
    tile->deleteLater();
  }
  _tiles.clear();
  const QList<CustomCommand> list = commands().state();
  for (int i = 0; i < list.size(); ++i) {
    const CustomCommand command = list[i];
    auto* tile = new CustomCommandTile(i, command, _enabled, _rows);
    // The lambdas capture copies, since the loop's locals are gone by the time of a click. The
    // captured row index stays right because every rebuild makes new tiles.
    connect(tile, &CustomCommandTile::runClicked, this, [this, text = command.command] { Q_EMIT runClicked(text); });
    connect(tile, &CustomCommandTile::editClicked, this,
            [this, command] { showCustomCommandEditor(_container, this, command); });
    connect(tile, &CustomCommandTile::deleteClicked, this, [this, command] { _confirmDelete(command); });
    connect(tile->handle(), &DragHandle::dragStarted, this, [this, i](QPoint) { _beginDrag(i); });
    connect(tile->handle(), &DragHandle::dragMoved, this, &CustomCommandsTab::_moveDrag);
    connect(tile->handle(), &DragHandle::dragFinished, this, &CustomCommandsTab::_endDrag);
    layout->insertWidget(i, tile);
    _tiles.append(tile);
  }
  _scroll->setVisible(!list.isEmpty());
  _empty->setVisible(list.isEmpty());
  _rows->update();
}

// Counts the tiles whose centre lies above the point, in the coordinates of the rows' column, so
// scrolling is accounted for. With 40 px tiles at tops 0, 46 and 92 the centres are 19, 65 and
// 111: y = 10 gives 0, y = 70 gives 2 and y = 200 gives 3. The dragged row is counted too, so for
// row 1 both 1 and 2 are gaps next to itself.
int CustomCommandsTab::dropIndexAt(QPoint globalPos) const {
  const int y = _rows->mapFromGlobal(globalPos).y();
  int index = 0;
  for (auto* tile : _tiles)
    if (tile->geometry().center().y() < y) ++index;
  return index;
}

void CustomCommandsTab::_beginDrag(int index) {
  if (index < 0 || index >= _tiles.size()) return;
  _dragFrom = index;
  _tiles[index]->setDragged(true);
}

void CustomCommandsTab::_moveDrag(QPoint globalPos) {
  if (_dragFrom < 0) return;
  const QPoint inRows = _rows->mapFromGlobal(globalPos);
  // Scrolls before the drop index is worked out: scrolling moves the rows under the pointer, and
  // dropIndexAt maps the global point afresh.
  _scroll->ensureVisible(0, inRows.y(), 0, 24);
  const int index = dropIndexAt(globalPos);
  if (index != _dropIndex) {
    _dropIndex = index;
    _rows->update();
  }
}

void CustomCommandsTab::_endDrag(QPoint globalPos) {
  if (_dragFrom < 0) return;
  const int from = _dragFrom;
  // Taken from the release point, not from the last mark shown. Row 0 dropped between rows 1 and 2
  // passes 0 and 2, with no adjustment for its removal.
  const int to = dropIndexAt(globalPos);
  if (from < _tiles.size()) _tiles[from]->setDragged(false);
  // Drag state is cleared before reorder, which may lead straight into _rebuild; from and to are
  // local copies for that reason.
  _dragFrom = -1;
  _dropIndex = -1;
  _rows->update();
  // The holder rebuilds the rows from its new list; the tiles go later, not under the handle's feet.
  commands().reorder(from, to);
}

// The command is taken by value so that it lives in the coroutine while the question is open, even
// if its tile is replaced meanwhile.
QCoro::Task<> CustomCommandsTab::_confirmDelete(CustomCommand command) {
  QPointer<CustomCommandsTab> self(this);
  ConfirmationRequest request;
  request.title = QStringLiteral("删除命令");
  request.text = QStringLiteral("确定要删除 \"%1\" 吗？").arg(command.name);
  const bool confirmed = co_await confirmAction(_container, this, request);
  // The tab may be destroyed during the wait, so self is tested before any member is used. Removal
  // goes by id, which does not depend on the row's position at that moment.
  if (!self || !confirmed) co_return;
  commands().remove(command.id);
}

}  // namespace halvex
