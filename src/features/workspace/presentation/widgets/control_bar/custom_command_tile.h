/*
 * Declares a row widget that holds a copy of one command and reports clicks as bare signals,
 * leaving every change to the list to its owner.
 */
#pragma once

#include <QWidget>

#include "features/workspace/domain/custom_command.h"

namespace halvex {

class DragHandle;
class ElidedLabel;
class PaintedButton;

// One custom command: handle, name over command text, "运行", edit and delete.
class CustomCommandTile : public QWidget {
  Q_OBJECT
 public:
  CustomCommandTile(int index, CustomCommand customCommand, bool enabled, QWidget* parent = nullptr);

  // Position given at construction and not updated afterwards, so a reordered list needs new
  // tiles.
  int index() const { return _index; }
  const CustomCommand& customCommand() const { return _customCommand; }
  void setEnabledRule(bool enabled);
  void setDragged(bool dragged);

  DragHandle* handle() const { return _handle; }
  PaintedButton* runButton() const { return _run; }
  PaintedButton* editButton() const { return _edit; }
  PaintedButton* deleteButton() const { return _delete; }
  ElidedLabel* nameLabel() const { return _name; }
  ElidedLabel* commandLabel() const { return _command; }

 Q_SIGNALS:
  void runClicked();
  void editClicked();
  void deleteClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int _index;
  CustomCommand _customCommand;
  bool _dragged = false;
  // Created in the constructor with the tile as parent, which deletes them; they have no default
  // value.
  DragHandle* _handle;
  ElidedLabel* _name;
  ElidedLabel* _command;
  PaintedButton* _run;
  PaintedButton* _edit;
  PaintedButton* _delete;
};

}  // namespace halvex
