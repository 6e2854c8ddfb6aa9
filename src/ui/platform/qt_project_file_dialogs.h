#pragma once

#include "core/platform/project_file_dialogs.h"

#include <QPointer>
#include <QWidget>

namespace halvex {

// Project file dialogs on QFileDialog, window-modal to the given parent (the active window
// when none), awaited without a nested event loop.
class QtProjectFileDialogs : public ProjectFileDialogs {
 public:
  explicit QtProjectFileDialogs(QWidget* parent = nullptr) : _parent(parent) {}

  QCoro::Task<std::optional<QString>> showSaveDialog(QString suggestedName) override;
  QCoro::Task<std::optional<QString>> showOpenDialog() override;

  static constexpr const char* filter = "Telvane Project (*.tovan)";

 private:
  QPointer<QWidget> _parent;
};

}  // namespace halvex
