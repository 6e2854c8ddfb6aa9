#pragma once

#include "core/state/provider_container.h"
#include "features/computer_manager/domain/computer_node.h"
#include "features/workspace/domain/app_settings.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QScrollArea;

namespace halvex {

// The bar under the menu bar: on the left the buttons of the current view (projector buttons
// in the controls and monitoring views, computer buttons in the computer view), scrollable
// sideways; on the right the switch between the three views. No control takes the focus.
class MainToolbar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int barHeight = 48;

  explicit MainToolbar(ProviderContainer& container, QWidget* parent = nullptr);

  // The record "添加电脑" adds: an id of the microseconds since 1970, not selected, power
  // unknown, offline, latency 0.
  static ComputerNode newComputer(const QString& name, const QString& ip, const QString& mac, const QString& notes,
                                  qint64 microsSinceEpoch);

  // "关闭本电脑": unsaved changes first (the shutdown would lose them), then the shutdown
  // question, then this computer's shutdown; its failures are ignored.
  QCoro::Task<> _shutDownThisComputer();

  QAbstractButton* viewSegment(WorkspaceView view) const;
  // A button by its caption ("添加投影机", ...).
  QAbstractButton* button(const QString& caption) const;
  QWidget* projectorButtons() const { return _projectorButtons; }
  QWidget* computerButtons() const { return _computerButtons; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QAbstractButton* addButton(QWidget* group, const QString& caption, const char* icon, int style);
  void onSettingsChanged();

  ProviderContainer& _container;
  QScrollArea* _scroll = nullptr;
  QWidget* _projectorButtons = nullptr;
  QWidget* _computerButtons = nullptr;
  QButtonGroup* _segments = nullptr;
};

}  // namespace halvex
