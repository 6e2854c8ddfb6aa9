#pragma once

#include <QCoro/QCoroTask>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>

#include "core/state/provider_container.h"
#include "features/workspace/presentation/widgets/control_bar/control_bar_state.h"
#include "features/workspace/presentation/widgets/control_bar/control_bar_tables.h"
#include "features/workspace/presentation/widgets/control_bar/pattern_slot.h"

class QAbstractButton;
class QStackedWidget;

namespace halvex {

class BarTabStrip;
class CustomCommandsTab;
class CustomTooltip;
class DropdownRow;
class PaintedButton;
class SectionHeader;
class WorkspaceNotifier;

// The control bar at the right of the projector view: commands to the selected projectors,
// in three tabs. The general tab is built with the bar, the two others right after the first
// frame (or when first asked for); a change of the projector list only updates what is
// enabled. The bar is enabled while at least one projector is selected.
class ControlBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int barWidth = 320;

  explicit ControlBar(ProviderContainer& container, QWidget* parent = nullptr);
  ~ControlBar() override;

  const ControlBarState& state() const { return _state; }
  const FavoriteSlots& favorites() const;
  bool isBarEnabled() const { return _enabled; }
  BarTabStrip* tabStrip() const { return _tabs; }
  // The page of a tab, built now if it was not yet.
  QWidget* tabPage(int index) const;
  bool isTabBuilt(int index) const;

  // The lens, focus and zoom buttons send through here: one send in flight at a time, a
  // press meanwhile is dropped.
  QCoro::Task<> _throttledSend(ProjectorCommand command);

  // The 18 x 18 picture of a test-pattern code, or none for a code the table lacks.
  static std::optional<QIcon> _testPatternIconBuilder(const QString& code);

  void addFavorite(int index);
  void _clearFavorite(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  WorkspaceNotifier& workspace();
  bool _anySelected();
  void _onWorkspaceChanged();
  void _applyEnabled();
  // Started without waiting and without any guard.
  void _send(const ProjectorCommand& command);

  QWidget* _buildGeneralTab();
  QWidget* _buildSystemTab();
  void _ensureTab(int index);
  QWidget* _scrollingColumn(QWidget* content);
  QWidget* _collapsible(BarSection section, const QString& title, QWidget* body, QWidget* parent);
  QWidget* _commandPair(const QString& leftCaption, const ProjectorCommand& leftCommand, const QString& rightCaption,
                        const ProjectorCommand& rightCommand, QWidget* parent);
  void _sendOnClick(QAbstractButton* button, const ProjectorCommand& command, bool throttled);
  PaintedButton* _directButton(const QString& caption, const ProjectorCommand& command, QWidget* parent);
  QWidget* _lensPad(QWidget* parent);
  QWidget* _buildLinearControl(const QString& title, commands::LensAxis axis, QWidget* parent);
  QWidget* _throttledButton(const QString& title, const LensButton& button, QWidget* parent);
  DropdownRow* _dropdown(const std::optional<QString>& label, const QList<CommandChoice>& items,
                         QString ControlBarState::*field, int menuHeight, QWidget* parent, bool withIcons = false);
  QWidget* _favoriteRow(QWidget* parent);
  void _updateFavoriteSlots();
  void _onFavoriteClicked(int index);

  ProviderContainer& _container;
  QPointer<WorkspaceNotifier> _workspace;
  TestPatternFavoritesNotifier& _favorites;
  ControlBarState _state;
  bool _enabled = false;

  BarTabStrip* _tabs = nullptr;
  QStackedWidget* _pages = nullptr;
  QWidget* _systemTab = nullptr;
  CustomCommandsTab* _customTab = nullptr;
  // Everything that sends, disabled while no projector is selected.
  QList<QAbstractButton*> _sendingButtons;
  struct DropdownSend {
    DropdownRow* row;
    QString ControlBarState::*field;
  };
  QList<DropdownSend> _dropdowns;
  std::array<PaintedButton*, 4> _slotButtons{};
  std::array<CustomTooltip*, 4> _slotTooltips{};
  std::array<PatternSlot, 4> _slots{};
};

}  // namespace halvex
