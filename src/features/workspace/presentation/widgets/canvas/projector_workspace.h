#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QMenu>
#include <QPointF>
#include <QPointer>
#include <optional>

#include "core/state/provider_container.h"
#include "features/workspace/domain/projector_group.h"
#include "features/workspace/domain/projector_node.h"
#include "features/workspace/presentation/widgets/canvas/projector_card.h"
#include "features/workspace/presentation/widgets/canvas/projector_card_style.h"
#include "features/workspace/presentation/widgets/canvas/group_menu_entry.h"

namespace halvex {

class MultiSelectKeyState;
class ProjectorCardMenu;
class WorkspaceNotifier;
struct WorkspaceChange;
class ZoomControl;

// The projector canvas: 3000 x 3000 units of grid with one painted card per projector, zoomed
// between 50 % and 200 % in tenths. Selection, positions and undo live in the workspace holder;
// the canvas shows them, repainting only the cards that changed, and calls its operations.
class ProjectorWorkspace : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit ProjectorWorkspace(ProviderContainer& container, QWidget* parent = nullptr);
  ~ProjectorWorkspace() override;

  int zoomTenths() const { return _zoomTenths; }
  double zoom() const { return _zoomTenths / 10.0; }
  // Sets the zoom (clamped), keeping `focal` (content pixels) in place on screen; without it
  // the centre of the visible part.
  void setZoomTenths(int tenths, std::optional<QPointF> focal = std::nullopt);

  bool isMultiSelect() const;
  bool isPanning() const { return _isPanning; }
  // The marquee in canvas units while one is drawn.
  std::optional<QRectF> marqueeRect() const;
  bool isDragging() const { return _dragStartPositions.has_value(); }

  // Where a projector's card lies in viewport pixels now; empty when it is not on the canvas.
  QRectF cardViewportRect(const QString& id) const;
  // The topmost card under a viewport point.
  std::optional<QString> cardAt(QPoint viewportPos) const;
  // Content pixels of a viewport point, and canvas units.
  QPointF toContent(QPointF viewportPos) const;
  QPointF scrollOffset() const;

  ZoomControl* zoomControl() const { return _zoomControl; }
  // The context menu open now, if any.
  QMenu* openMenu() const { return _menu; }
  // Opens the context menu of a projector's card at a viewport point.
  void openCardMenu(const QString& id, QPoint viewportPos);
  // The entries of the group submenu for a projector, as the menu shows them.
  QList<GroupMenuEntry> buildGroupMenuItems(const ProjectorNode& node) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  struct Press {
    QPoint startPos;  // viewport pixels
    QPoint lastPos;
    std::optional<QString> cardId;  // none: empty canvas
    bool multiSelect = false;
    bool dragging = false;
  };

  void onWorkspaceChanged(const WorkspaceChange& change);
  void _reindexShown();
  void updateScrollBars();
  void placeZoomControl();
  void setPanning(bool panning);
  QRect viewportRectOf(const ProjectorNode& node) const;
  QRect viewportRectOfMarquee() const;
  bool multiSelectFor(Qt::KeyboardModifiers modifiers) const;
  const ProjectorNode* findNode(const QString& id) const;
  // What the card menu's entries do for the projector it opened on.
  void connectCardMenu(ProjectorCardMenu* menu, const ProjectorNode& node);
  // The projectors a group entry assigns: the selection when `node` is part of it, else `node`.
  QStringList groupTargets(const ProjectorNode& node) const;

  void beginDrag(Qt::KeyboardModifiers modifiers);
  void continueDrag(QPoint pos, Qt::KeyboardModifiers modifiers);
  void endDrag(const Press& press);
  // Ends a gesture whose release will not come (the canvas was hidden, or the release went
  // elsewhere): a drag still snaps and closes its undo step, a marquee disappears.
  void finishGesture();

  ProviderContainer& _container;
  QPointer<WorkspaceNotifier> _workspace;
  MultiSelectKeyState* _keys;
  ZoomControl* _zoomControl;
  QPointer<QMenu> _menu;
  ProjectorCardStyle _style;

  // What was painted last, to find the cards that changed when the holder publishes.
  QList<ProjectorNode> _shown;
  QHash<QString, qsizetype> _shownIndex;  // id -> index in _shown
  QList<ProjectorGroup> _shownGroups;
  QHash<QString, ProjectorGroup> _groupById;

  int _zoomTenths = 10;
  bool _isPanning = false;
  QPoint _panLast;
  std::optional<Press> _press;
  std::optional<QPointF> _marqueeStart, _marqueeEnd;
  QPointF _dragOffset;
  std::optional<QHash<QString, QPointF>> _dragStartPositions;
  bool _focusedOnce = false;
  bool _zooming = false;  // scroll changes of a zoom repaint everything anyway
};

}  // namespace halvex
