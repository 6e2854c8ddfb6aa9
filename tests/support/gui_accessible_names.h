#pragma once

#include <QString>
#include <QWidget>

namespace halvex::test {

// The one widget of type T under `root` that assistive tools know by `name`; null when there is
// none or more than one.
template <typename T = QWidget>
T* findByAccessibleName(QWidget* root, const QString& name) {
  T* found = nullptr;
  for (T* w : root->findChildren<T*>()) {
    if (w->accessibleName() != name) continue;
    if (found) return nullptr;
    found = w;
  }
  return found;
}

}  // namespace halvex::test
