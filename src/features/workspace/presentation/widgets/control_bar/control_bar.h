#pragma once

#include "core/state/provider_container.h"
#include "features/workspace/presentation/widgets/control_bar/control_bar_tables.h"
#include "features/workspace/presentation/widgets/control_bar/test_pattern_favorites.h"

#include <QCoro/QCoroTask>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QAbstractButton;
class QStackedWidget;

namespace halvex {

class BarButton;
class BarTabStrip;
class CustomTooltip;
class SectionHeader;
class WorkspaceNotifier;
class _CustomCommandsTab;
class _DropdownRow;

// The collapsible sections of the general tab.
enum class BarSection { shutter, onScreenMenu, input, lensShift, focus, zoom, testPattern };
inline constexpr int barSectionCount = 7;

// What the bar remembers while the application runs (the favourites live in their holder).
struct _ControlBarState {
  // The wire texts of the chosen entries (a test-pattern text is also what the favourites keep).
  QString _selectedLensType = commands::lensType(1).wireText();
  QString _selectedTestPattern = commands::testPattern(1).wireText();
  bool _isSending = false;
  QString _selectedPictureMode = commands::pictureMode(commands::PictureMode::standard).wireText();
  QString _selectedBackColor = commands::backColor(0).wireText();
  QString _selectedStartupLogo = commands::startupLogo(2).wireText();
  QString _selectedProjectionMethod = commands::projectionMethod(0).wireText();
  QString _selectedFadeIn = commands::shutterFade(commands::ShutterFade::fadeIn, QStringLiteral("0.0")).wireText();
  QString _selectedFadeOut = commands::shutterFade(commands::ShutterFade::fadeOut, QStringLiteral("0.0")).wireText();
  std::array<bool, barSectionCount> expanded{};  // every section starts collapsed

  bool isExpanded(BarSection s) const { return expanded[static_cast<std::size_t>(s)]; }
};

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

  const _ControlBarState& state() const { return _state; }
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
  BarButton* _directButton(const QString& caption, const ProjectorCommand& command, QWidget* parent);
  QWidget* _lensPad(QWidget* parent);
  QWidget* _buildLinearControl(const QString& title, commands::LensAxis axis, QWidget* parent);
  QWidget* _throttledButton(const QString& asset, const ProjectorCommand& command, QWidget* parent);
  _DropdownRow* _dropdown(const std::optional<QString>& label, const QList<CommandChoice>& items,
                          QString _ControlBarState::*field, int menuHeight, QWidget* parent, bool withIcons = false);
  QWidget* _favoriteRow(QWidget* parent);
  void _updateFavoriteSlots();
  void _onFavoriteClicked(int index);

  ProviderContainer& _container;
  QPointer<WorkspaceNotifier> _workspace;
  TestPatternFavoritesNotifier& _favorites;
  _ControlBarState _state;
  bool _enabled = false;

  BarTabStrip* _tabs = nullptr;
  QStackedWidget* _pages = nullptr;
  QWidget* _systemTab = nullptr;
  _CustomCommandsTab* _customTab = nullptr;
  // Everything that sends, disabled while no projector is selected.
  QList<QAbstractButton*> _sendingButtons;
  struct DropdownSend {
    _DropdownRow* row;
    QString _ControlBarState::*field;
  };
  QList<DropdownSend> _dropdowns;
  std::array<BarButton*, 4> _slotButtons{};
  std::array<CustomTooltip*, 4> _slotTooltips{};
  std::array<_PatternSlot, 4> _slots{};
};

}  // namespace halvex
