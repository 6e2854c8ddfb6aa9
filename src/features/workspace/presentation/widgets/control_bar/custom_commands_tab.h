#pragma once

#include "core/state/provider_container.h"
#include "features/workspace/domain/custom_command.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;


namespace halvex {

class BarButton;
class BarScrollArea;
class CustomCommandsNotifier;
class ElidedLabel;

// The handle by which a row of the custom tab is dragged; only it starts a drag.
class DragHandle : public QWidget {
  Q_OBJECT
 public:
  explicit DragHandle(QWidget* parent = nullptr);
  bool isDragging() const { return _dragging; }

 Q_SIGNALS:
  void dragStarted(QPoint globalPos);
  void dragMoved(QPoint globalPos);
  void dragFinished(QPoint globalPos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPoint _pressAt;
  bool _pressed = false;
  bool _dragging = false;
};

// One custom command: handle, name over command text, "运行", edit and delete.
class _CustomCommandTile : public QWidget {
  Q_OBJECT
 public:
  _CustomCommandTile(int index, CustomCommand customCommand, bool enabled, std::function<void()> onRun,
                     std::function<void()> onEdit, std::function<void()> onDelete, QWidget* parent = nullptr);

  int index() const { return _index; }
  const CustomCommand& customCommand() const { return _customCommand; }
  void setEnabledRule(bool enabled);
  void setDragged(bool dragged);

  DragHandle* handle() const { return _handle; }
  BarButton* runButton() const { return _run; }
  BarButton* editButton() const { return _edit; }
  BarButton* deleteButton() const { return _delete; }
  ElidedLabel* nameLabel() const { return _name; }
  ElidedLabel* commandLabel() const { return _command; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int _index;
  CustomCommand _customCommand;
  bool _dragged = false;
  DragHandle* _handle;
  ElidedLabel* _name;
  ElidedLabel* _command;
  BarButton* _run;
  BarButton* _edit;
  BarButton* _delete;
};

// The tab "自定义": the custom commands in list order, reordered by dragging a row's handle,
// and "添加命令" below. Changes go through the custom command holder and the editor.
class _CustomCommandsTab : public QWidget {
  Q_OBJECT
 public:
  _CustomCommandsTab(ProviderContainer& container, std::function<void(const QString&)> send,
                     QWidget* parent = nullptr);

  // The control bar's enabling rule: "运行" only while a projector is selected.
  void setEnabledRule(bool enabled);
  bool enabledRule() const { return _enabled; }

  QList<_CustomCommandTile*> tiles() const { return _tiles; }
  QLabel* emptyText() const { return _empty; }
  BarButton* addButton() const { return _add; }
  // Where a row dropped at this point would go, counted in the list before the row is taken
  // out (0 .. number of rows).
  int dropIndexAt(QPoint globalPos) const;
  // The drop position shown while a row is dragged, or -1.
  int shownDropIndex() const { return _dropIndex; }

 private:
  CustomCommandsNotifier& commands();
  void _rebuild();
  void _beginDrag(int index);
  void _moveDrag(QPoint globalPos);
  void _endDrag(QPoint globalPos);
  QCoro::Task<> _confirmDelete(CustomCommand command);

  ProviderContainer& _container;
  QPointer<CustomCommandsNotifier> _commands;
  std::function<void(const QString&)> _send;
  bool _enabled = false;
  BarScrollArea* _scroll;
  QWidget* _rows;
  QLabel* _empty;
  BarButton* _add;
  QList<_CustomCommandTile*> _tiles;
  int _dragFrom = -1;
  int _dropIndex = -1;

  friend class CustomRowsHost;
};

}  // namespace halvex
