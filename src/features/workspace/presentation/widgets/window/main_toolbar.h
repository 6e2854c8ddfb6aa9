#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include "core/state/provider_container.h"
#include "features/workspace/domain/app_settings.h"
#include "ui/controls/painted_button.h"

class QAbstractButton;
class QButtonGroup;
class QScrollArea;

namespace halvex {

// The bar under the menu bar: on the left the buttons of the current view (projector buttons
// in the controls and monitoring views, computer buttons in the computer view), scrollable
// sideways; on the right the switch between the three views. No control takes the focus.
// The computer buttons that open the computer manager's dialogs report their clicks; the
// window that holds both opens the dialogs.
class MainToolbar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int barHeight = 48;

  explicit MainToolbar(ProviderContainer& container, QWidget* parent = nullptr);

  // "关闭本电脑": unsaved changes first (the shutdown would lose them), then the shutdown
  // question, then this computer's shutdown; its failures are ignored.
  QCoro::Task<> _shutDownThisComputer();

  QAbstractButton* viewSegment(WorkspaceView view) const;
  // A button by its caption ("添加投影机", ...).
  QAbstractButton* button(const QString& caption) const;
  QWidget* projectorButtons() const { return _projectorButtons; }
  QWidget* computerButtons() const { return _computerButtons; }

 Q_SIGNALS:
  // "扫描局域网" and "添加电脑" were pressed.
  void scanLanClicked();
  void addComputerClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QAbstractButton* addButton(QWidget* group, const QString& caption, const char* icon, PaintedButton::Kind kind);
  void onSettingsChanged();

  ProviderContainer& _container;
  QScrollArea* _scroll = nullptr;
  QWidget* _projectorButtons = nullptr;
  QWidget* _computerButtons = nullptr;
  QButtonGroup* _segments = nullptr;
};

}  // namespace halvex
