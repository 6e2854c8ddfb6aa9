#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace halvex {

struct ProjectStateChanges {
  std::optional<QString> currentFilePath;
  std::optional<bool> isDirty;
  std::optional<QStringList> recentProjects;
  bool clearCurrentFilePath = false;  // wins over currentFilePath
};

// The open project: its file (none until saved), unsaved changes, the recent project files.
struct ProjectState {
  std::optional<QString> currentFilePath;
  bool isDirty = false;
  QStringList recentProjects;  // newest first, at most ten

  ProjectState copyWith(const ProjectStateChanges& c) const {
    ProjectState s = *this;
    if (c.currentFilePath) s.currentFilePath = *c.currentFilePath;
    if (c.clearCurrentFilePath) s.currentFilePath.reset();
    if (c.isDirty) s.isDirty = *c.isDirty;
    if (c.recentProjects) s.recentProjects = *c.recentProjects;
    return s;
  }
};

}  // namespace halvex
