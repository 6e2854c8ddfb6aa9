#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace halvex {

// The system's dialogs for choosing a project file: none when the operator cancels.
class ProjectFileDialogs {
 public:
  virtual ~ProjectFileDialogs() = default;
  // Title "Save Project", filter "Telvane Project (*.tovan)", default extension "tovan", the
  // suggested name (".tovan" appended unless present) preset.
  virtual QCoro::Task<std::optional<QString>> showSaveDialog(QString suggestedName) = 0;
  // Title "Open Project", the same filter.
  virtual QCoro::Task<std::optional<QString>> showOpenDialog() = 0;
};

}  // namespace halvex
