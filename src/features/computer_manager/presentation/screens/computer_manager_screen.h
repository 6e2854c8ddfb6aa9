#pragma once

#include "core/state/provider_container.h"

#include <QWidget>

namespace halvex {

// The computer view: the computers of the installation, their table and toolbar.
class ComputerManagerScreen : public QWidget {
  Q_OBJECT
 public:
  explicit ComputerManagerScreen(ProviderContainer& container, QWidget* parent = nullptr);

 private:
  ProviderContainer& _container;
};

}  // namespace halvex
