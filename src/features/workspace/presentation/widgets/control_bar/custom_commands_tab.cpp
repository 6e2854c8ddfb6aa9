#include "features/workspace/presentation/widgets/control_bar/custom_commands_tab.h"

#include "ui/theme/app_theme.h"
#include "features/workspace/presentation/providers/custom_commands_provider.h"
#include "ui/icons.h"
#include "ui/dialogs/question_service.h"
#include "features/workspace/presentation/widgets/control_bar/control_bar_widgets.h"
#include "features/workspace/presentation/widgets/dialogs/custom_commands/custom_command_dialogs.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace halvex {

namespace {
constexpr int rowSpacing = 6;
}

// The rows' column; draws where a dragged row would land.
class CustomRowsHost : public QWidget {
 public:
  explicit CustomRowsHost(_CustomCommandsTab* tab) : QWidget(tab), _tab(tab) { setObjectName("customRows"); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const int index = _tab->_dropIndex;
    const auto& tiles = _tab->_tiles;
    if (index < 0 || tiles.isEmpty()) return;
    const int y = index < tiles.size() ? tiles[index]->geometry().top() - rowSpacing / 2
                                       : tiles.last()->geometry().bottom() + 1 + rowSpacing / 2;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::current().primary);
    p.drawRoundedRect(QRectF(4, y - 1.5, width() - 8, 3), 1.5, 1.5);
  }

 private:
  _CustomCommandsTab* _tab;
};

// --- DragHandle -----------------------------------------------------------------------

DragHandle::DragHandle(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("dragHandle"));
  setFixedSize(22, 40);
  setCursor(Qt::OpenHandCursor);
  setFocusPolicy(Qt::NoFocus);
}

void DragHandle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor color = AppTheme::current().onSurfaceVariant;
  p.drawPixmap(QPoint((width() - 20) / 2, (height() - 20) / 2),
               tintedPixmap(QStringLiteral("drag_handle"), color, 20, devicePixelRatioF()));
}

void DragHandle::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  _pressed = true;
  _dragging = false;
  _pressAt = event->globalPosition().toPoint();
  event->accept();
}

void DragHandle::mouseMoveEvent(QMouseEvent* event) {
  if (!_pressed) return QWidget::mouseMoveEvent(event);
  const QPoint at = event->globalPosition().toPoint();
  if (!_dragging && (at - _pressAt).manhattanLength() >= QApplication::startDragDistance()) {
    _dragging = true;
    setCursor(Qt::ClosedHandCursor);
    Q_EMIT dragStarted(_pressAt);
  }
  if (_dragging) Q_EMIT dragMoved(at);
  event->accept();
}

void DragHandle::mouseReleaseEvent(QMouseEvent* event) {
  if (!_pressed || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  _pressed = false;
  event->accept();
  if (!_dragging) return;
  _dragging = false;
  setCursor(Qt::OpenHandCursor);
  Q_EMIT dragFinished(event->globalPosition().toPoint());
}

// --- _CustomCommandTile ---------------------------------------------------------------

_CustomCommandTile::_CustomCommandTile(int index, CustomCommand customCommand, bool enabled,
                                       std::function<void()> onRun, std::function<void()> onEdit,
                                       std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent), _index(index), _customCommand(std::move(customCommand)) {
  setObjectName(QStringLiteral("customCommand:") + _customCommand.id);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 6, 4, 6);
  row->setSpacing(2);
  _handle = new DragHandle(this);
  row->addWidget(_handle);

  auto* texts = new QVBoxLayout;
  texts->setContentsMargins(0, 0, 0, 0);
  texts->setSpacing(2);
  _name = new ElidedLabel(_customCommand.name, this);
  _name->setObjectName(QStringLiteral("name"));
  QFont nameFont = _name->font();
  nameFont.setPixelSize(13);
  nameFont.setBold(true);
  _name->setFont(nameFont);
  _command = new ElidedLabel(_customCommand.command, this);
  _command->setObjectName(QStringLiteral("command"));
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPixelSize(11);
  _command->setFont(mono);
  _command->setTone(ElidedLabel::Tone::dimmed);
  texts->addWidget(_name);
  texts->addWidget(_command);
  row->addLayout(texts, 1);

  _run = new BarButton(QStringLiteral("运行"), this);
  _run->setObjectName(QStringLiteral("run"));
  _run->setAccent(true);
  _run->setFixedSize(52, 32);
  _run->setEnabled(enabled);
  connect(_run, &QAbstractButton::clicked, this, [onRun = std::move(onRun)] { onRun(); });
  row->addWidget(_run);
  auto symbolButton = [this, row](const QString& name, const QString& hint, std::function<void()> action) {
    auto* b = new BarButton(BarButton::Kind::flat, this);
    b->setObjectName(name);
    b->setSymbol(name, 18);
    b->setFixedSize(30, 30);
    b->setToolTip(hint);
    connect(b, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    row->addWidget(b);
    return b;
  };
  _edit = symbolButton(QStringLiteral("edit"), QStringLiteral("编辑"), std::move(onEdit));
  _delete = symbolButton(QStringLiteral("delete"), QStringLiteral("删除"), std::move(onDelete));
}

void _CustomCommandTile::setEnabledRule(bool enabled) { _run->setEnabled(enabled); }

void _CustomCommandTile::setDragged(bool dragged) {
  if (dragged == _dragged) return;
  _dragged = dragged;
  update();
}

void _CustomCommandTile::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(_dragged ? c.surfaceContainerHighest : c.surfaceContainer);
  p.setPen(QPen(_dragged ? c.primary : c.outlineVariant, 1));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// --- _CustomCommandsTab ---------------------------------------------------------------

_CustomCommandsTab::_CustomCommandsTab(ProviderContainer& container, std::function<void(const QString&)> send,
                                       QWidget* parent)
    : QWidget(parent), _container(container), _send(std::move(send)) {
  setObjectName(QStringLiteral("customTab"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 12, 16, 16);
  outer->setSpacing(10);

  _scroll = new BarScrollArea(this);
  _rows = new CustomRowsHost(this);
  auto* rowsLayout = new QVBoxLayout(_rows);
  rowsLayout->setContentsMargins(0, 0, 0, 0);
  rowsLayout->setSpacing(rowSpacing);
  rowsLayout->addStretch(1);
  _scroll->setWidget(_rows);
  outer->addWidget(_scroll, 1);

  _empty = new QLabel(QStringLiteral("暂无自定义命令"), this);
  _empty->setObjectName(QStringLiteral("emptyText"));
  _empty->setTextFormat(Qt::PlainText);
  _empty->setAlignment(Qt::AlignCenter);
  _empty->setForegroundRole(QPalette::PlaceholderText);
  outer->addWidget(_empty, 1);

  _add = new BarButton(QStringLiteral("添加命令"), this);
  _add->setObjectName(QStringLiteral("addCommand"));
  _add->setSymbol(QStringLiteral("plus"), 16);
  _add->setAccent(true);
  _add->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(_add, &QAbstractButton::clicked, this, [this] { showCustomCommandEditor(_container, this); });
  outer->addWidget(_add);

  commands();
  _rebuild();
}

CustomCommandsNotifier& _CustomCommandsTab::commands() {
  if (!_commands) {
    _commands = &_container.watch(customCommandsProvider, this);
    connect(_commands, &StateHolder::stateChanged, this, &_CustomCommandsTab::_rebuild);
  }
  return *_commands;
}

void _CustomCommandsTab::setEnabledRule(bool enabled) {
  if (enabled == _enabled) return;
  _enabled = enabled;
  for (auto* tile : _tiles) tile->setEnabledRule(enabled);
}

void _CustomCommandsTab::_rebuild() {
  _dragFrom = -1;
  _dropIndex = -1;
  auto* layout = static_cast<QVBoxLayout*>(_rows->layout());
  for (auto* tile : _tiles) {
    layout->removeWidget(tile);
    tile->hide();
    tile->deleteLater();
  }
  _tiles.clear();
  const QList<CustomCommand> list = commands().state();
  for (int i = 0; i < list.size(); ++i) {
    const CustomCommand command = list[i];
    auto* tile = new _CustomCommandTile(
        i, command, _enabled, [this, text = command.command] { _send(text); },
        [this, command] { showCustomCommandEditor(_container, this, command); },
        [this, command] { _confirmDelete(command); }, _rows);
    connect(tile->handle(), &DragHandle::dragStarted, this, [this, i](QPoint) { _beginDrag(i); });
    connect(tile->handle(), &DragHandle::dragMoved, this, &_CustomCommandsTab::_moveDrag);
    connect(tile->handle(), &DragHandle::dragFinished, this, &_CustomCommandsTab::_endDrag);
    layout->insertWidget(i, tile);
    _tiles.append(tile);
  }
  _scroll->setVisible(!list.isEmpty());
  _empty->setVisible(list.isEmpty());
  _rows->update();
}

int _CustomCommandsTab::dropIndexAt(QPoint globalPos) const {
  const int y = _rows->mapFromGlobal(globalPos).y();
  int index = 0;
  for (auto* tile : _tiles)
    if (tile->geometry().center().y() < y) ++index;
  return index;
}

void _CustomCommandsTab::_beginDrag(int index) {
  if (index < 0 || index >= _tiles.size()) return;
  _dragFrom = index;
  _tiles[index]->setDragged(true);
}

void _CustomCommandsTab::_moveDrag(QPoint globalPos) {
  if (_dragFrom < 0) return;
  const QPoint inRows = _rows->mapFromGlobal(globalPos);
  _scroll->ensureVisible(0, inRows.y(), 0, 24);
  const int index = dropIndexAt(globalPos);
  if (index != _dropIndex) {
    _dropIndex = index;
    _rows->update();
  }
}

void _CustomCommandsTab::_endDrag(QPoint globalPos) {
  if (_dragFrom < 0) return;
  const int from = _dragFrom;
  const int to = dropIndexAt(globalPos);
  if (from < _tiles.size()) _tiles[from]->setDragged(false);
  _dragFrom = -1;
  _dropIndex = -1;
  _rows->update();
  // The holder rebuilds the rows from its new list; the tiles go later, not under the handle's feet.
  commands().reorder(from, to);
}

QCoro::Task<> _CustomCommandsTab::_confirmDelete(CustomCommand command) {
  QPointer<_CustomCommandsTab> self(this);
  ConfirmationRequest request;
  request.title = QStringLiteral("删除命令");
  request.text = QStringLiteral("确定要删除 \"%1\" 吗？").arg(command.name);
  const bool confirmed = co_await confirmAction(_container, this, request);
  if (!self || !confirmed) co_return;
  commands().remove(command.id);
}

}  // namespace halvex
