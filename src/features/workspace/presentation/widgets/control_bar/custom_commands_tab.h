#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "core/state/provider_container.h"
#include "features/workspace/domain/custom_command.h"

class QLabel;

namespace halvex {

class BarScrollArea;
class CustomCommandTile;
class CustomCommandsNotifier;
class PaintedButton;

// The tab "自定义": the custom commands in list order, reordered by dragging a row's handle,
// and "添加命令" below. Changes go through the custom command holder and the editor.
class CustomCommandsTab : public QWidget {
  Q_OBJECT
 public:
  explicit CustomCommandsTab(ProviderContainer& container, QWidget* parent = nullptr);

  // The control bar's enabling rule: "运行" only while a projector is selected.
  void setEnabledRule(bool enabled);
  bool enabledRule() const { return _enabled; }

  QList<CustomCommandTile*> tiles() const { return _tiles; }
  QLabel* emptyText() const { return _empty; }
  PaintedButton* addButton() const { return _add; }
  // Where a row dropped at this point would go, counted in the list before the row is taken
  // out (0 .. number of rows).
  int dropIndexAt(QPoint globalPos) const;
  // The drop position shown while a row is dragged, or -1.
  int shownDropIndex() const { return _dropIndex; }

 Q_SIGNALS:
  // "运行" of a row: its command text, to send to the selected projectors.
  void runClicked(const QString& command);

 private:
  CustomCommandsNotifier& commands();
  void _rebuild();
  void _beginDrag(int index);
  void _moveDrag(QPoint globalPos);
  void _endDrag(QPoint globalPos);
  QCoro::Task<> _confirmDelete(CustomCommand command);

  ProviderContainer& _container;
  QPointer<CustomCommandsNotifier> _commands;
  bool _enabled = false;
  BarScrollArea* _scroll;
  QWidget* _rows;
  QLabel* _empty;
  PaintedButton* _add;
  QList<CustomCommandTile*> _tiles;
  int _dragFrom = -1;
  int _dropIndex = -1;

  friend class CustomRowsHost;
};

}  // namespace halvex
