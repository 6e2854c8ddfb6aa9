#pragma once

#include <QWidget>

#include "core/state/provider_container.h"

class QTableView;

namespace halvex {

class MonitoringTableModel;

// The monitoring table: one row of telemetry per projector, sorted by a click on a title.
class MonitoringTable : public QWidget {
  Q_OBJECT
 public:
  static constexpr int titleHeight = 48;
  static constexpr int rowHeight = 40;

  explicit MonitoringTable(ProviderContainer& container, QWidget* parent = nullptr);

  QTableView* view() const { return _view; }
  MonitoringTableModel* model() const { return _model; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void applyColors();

  ProviderContainer& _container;
  MonitoringTableModel* _model;
  QTableView* _view;
};

}  // namespace halvex
