/*
 * Shows the projectors as cards on a canvas that scrolls and zooms, and turns pointer, wheel and
 * key input into calls on the workspace holder. The holder's changed signal leads back to
 * onWorkspaceChanged(), which compares the new state with the copy in _shown, updates that copy
 * and marks what to repaint; paintEvent() draws from the copy. A left press waits in _press until
 * its release and ends as a tap or, after enough travel, as a drag through beginDrag(),
 * continueDrag() and endDrag(). Card positions and the marquee are in canvas units, and zoom and
 * scroll offset are applied when converting to or from pixels.
 */
#include "features/workspace/presentation/widgets/canvas/projector_workspace.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QWheelEvent>
#include <cmath>

#include "ui/theme/app_theme.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/widgets/canvas/canvas_keys.h"
#include "features/workspace/presentation/widgets/canvas/canvas_zoom.h"
#include "features/workspace/presentation/widgets/canvas/multi_select_key_state.h"
#include "features/workspace/presentation/widgets/canvas/projector_card_menu.h"
#include "features/workspace/presentation/widgets/canvas/projector_web_page.h"
#include "features/workspace/presentation/widgets/canvas/zoom_control.h"
#include "ui/dialogs/question_service.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/groups/group_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/projector/projector_dialogs.h"

namespace halvex {

namespace {

// Pointer travel (logical pixels) before a press becomes a drag; below it, a release is a tap.
constexpr int dragSlop = 3;
// More changed cards than this repaint the whole view: one rectangle beats a long region.
constexpr int maxDirtyRects = 96;
constexpr int zoomBoxMargin = 16;

QString countText(qsizetype count) {
  return QStringLiteral("确定要删除 ") + QString::number(count) + QStringLiteral(" 台选中的投影机吗？");
}

ConfirmationRequest deleteQuestion(const QString& text) {
  ConfirmationRequest r;
  r.title = QStringLiteral("删除投影机");
  r.text = text;
  r.cancelCaption = QStringLiteral("取消");
  r.confirmCaption = QStringLiteral("删除");
  r.destructive = false;  // the confirm button filled
  return r;
}

// Asks, then acts on the holder if it is still there.
QCoro::Task<> deleteAfterQuestion(ProviderContainer& container, QWidget* from, QPointer<WorkspaceNotifier> workspace,
                                  ConfirmationRequest request, std::function<void(WorkspaceNotifier&)> act) {
  // The answer may come much later. The request, the action and the guarded pointer are parameters
  // by value and live on in the coroutine; the container is only a reference and must outlive the
  // question.
  const bool confirmed = co_await confirmAction(container, from, std::move(request));
  if (confirmed && workspace) act(*workspace);
}

// The targets are a list of ids fixed by the caller, so a selection changed while the dialog is
// open does not alter who joins the group. A dialog that gives no group assigns nothing.
QCoro::Task<> newGroupThenAssign(ProviderContainer& container, QPointer<QWidget> from,
                                 QPointer<WorkspaceNotifier> workspace, QStringList targets) {
  const std::optional<ProjectorGroup> group = co_await showGroupEditorDialog(container, from.data(), std::nullopt);
  if (group && workspace) workspace->assignNodesToGroup(targets, group->id);
}

// Mixes the colours channel by channel, one tenth of the way from the page to the divider: a
// channel of 1.0 on the page and 0.5 in the divider gives 0.95.
QColor gridLineColor(const ColorScheme& c) {
  const QColor a = c.outlineVariant, b = c.surface;
  constexpr double t = 0.1;
  return QColor::fromRgbF(float(b.redF() + t * (a.redF() - b.redF())),
                          float(b.greenF() + t * (a.greenF() - b.greenF())),
                          float(b.blueF() + t * (a.blueF() - b.blueF())));
}

qsizetype selectedCount(const QList<ProjectorNode>& nodes) {
  return std::count_if(nodes.cbegin(), nodes.cend(), [](const ProjectorNode& n) { return n.isSelected; });
}

}  // namespace

ProjectorWorkspace::ProjectorWorkspace(ProviderContainer& container, QWidget* parent)
    : QAbstractScrollArea(parent), _container(container) {
  setObjectName(QStringLiteral("ProjectorWorkspace"));
  setFocusPolicy(Qt::ClickFocus);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The card menu opens on the release of the right button, over cards only.
  setContextMenuPolicy(Qt::PreventContextMenu);
  viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
  viewport()->setAutoFillBackground(false);
  // Qt no longer clears the viewport before a paint, so paintEvent() has to fill the exposed area
  // itself before drawing on it.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

  _workspace = &_container.watch(workspaceProvider, this);
  connect(_workspace.data(), &WorkspaceNotifier::changed, this, &ProjectorWorkspace::onWorkspaceChanged);
  _keys = new MultiSelectKeyState(this);
  // A child of the scroll area, not of the viewport: viewport()->scroll() moves the viewport's
  // children along with its pixels, and this control has to stay in its corner.
  _zoomControl = new ZoomControl(this);
  connect(_zoomControl, &ZoomControl::zoomRequested, this, [this](int tenths) { setZoomTenths(tenths); });

  // Copies of the cards and groups as they are drawn. They keep the old places known after the
  // holder has moved on, so that a moved card can be erased there.
  _shown = _workspace->state();
  _reindexShown();
  _shownGroups = _workspace->groups();
  for (const auto& g : std::as_const(_shownGroups)) _groupById.insert(g.id, g);
  updateScrollBars();
  placeZoomControl();
}

ProjectorWorkspace::~ProjectorWorkspace() {
  // A menu still open goes now, while this object's members exist, rather than later with the
  // other child widgets.
  if (_menu) delete _menu.data();
}

bool ProjectorWorkspace::isMultiSelect() const { return _keys->isHeld(); }

bool ProjectorWorkspace::multiSelectFor(Qt::KeyboardModifiers modifiers) const {
  // The application-wide key state, and the event's own flags for a key pressed while another
  // application had the focus.
  return _keys->isHeld() || (modifiers & (Qt::ControlModifier | Qt::MetaModifier));
}

QPointF ProjectorWorkspace::scrollOffset() const {
  return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QPointF ProjectorWorkspace::toContent(QPointF viewportPos) const { return viewportPos + scrollOffset(); }

// The pointer leads into _shown and is good only until that list changes. An unknown id gives
// null.
const ProjectorNode* ProjectorWorkspace::findNode(const QString& id) const {
  const qsizetype i = _shownIndex.value(id, -1);
  return i < 0 ? nullptr : &_shown[i];
}

// None unless both corners are set. Normalized, since the operator may drag up or to the left of
// the start.
std::optional<QRectF> ProjectorWorkspace::marqueeRect() const {
  if (!_marqueeStart || !_marqueeEnd) return std::nullopt;
  return QRectF(*_marqueeStart, *_marqueeEnd).normalized();
}

// The box alone, in viewport pixels, or an empty rectangle for an unknown id. A card at x 100 with
// zoom 2 and a scroll offset of 50 starts at 100 * 2 - 50 = 150.
QRectF ProjectorWorkspace::cardViewportRect(const QString& id) const {
  const ProjectorNode* n = findNode(id);
  if (!n) return {};
  const double z = zoom();
  const QPointF s = scrollOffset();
  return QRectF(n->x * z - s.x(), n->y * z - s.y(), ProjectorCard::width * z, ProjectorCard::height * z);
}

std::optional<QString> ProjectorWorkspace::cardAt(QPoint viewportPos) const {
  // The way back from pixels to canvas units: viewport x 150 with an offset of 50 and zoom 2 is
  // (150 + 50) / 2 = 100. Only the box counts as a hit, not the group name below it.
  const QPointF p = toContent(viewportPos) / zoom();
  for (auto it = _shown.crbegin(); it != _shown.crend(); ++it)  // later cards lie on top
    if (QRectF(it->x, it->y, ProjectorCard::width, ProjectorCard::height).contains(p)) return it->id;
  return std::nullopt;
}

// Unlike cardViewportRect(), this covers all that the card paints, shadow and group name included,
// so it is the one to use for repaints.
QRect ProjectorWorkspace::viewportRectOf(const ProjectorNode& n) const {
  const double z = zoom();
  const QPointF s = scrollOffset();
  return _style.paintedRect(QPointF(n.x * z - s.x(), n.y * z - s.y()));
}

QRect ProjectorWorkspace::viewportRectOfMarquee() const {
  const auto r = marqueeRect();
  if (!r) return {};
  const double z = zoom();
  const QPointF s = scrollOffset();
  // Rounded outwards and widened by 2 pixels, so that the outline and any rounding lie inside the
  // area to repaint.
  return QRectF(r->topLeft() * z - s, r->bottomRight() * z - s).toAlignedRect().adjusted(-2, -2, 2, 2);
}

// --- the holder's changes ------------------------------------------------------------

void ProjectorWorkspace::onWorkspaceChanged(const WorkspaceChange& change) {
  if (!_workspace) return;
  const QList<ProjectorNode>& now = _workspace->state();
  bool full = false;
  QRegion dirty;
  int rects = 0;
  // Counts rectangles, so a changed card counts twice, once for its old look and place and once
  // for the new. With 48 changed cards the count is 96 and the repaint stays partial; the next one
  // makes it full, and later calls return at once.
  auto touch = [&](const ProjectorNode& n) {
    if (full) return;
    if (++rects > maxDirtyRects)
      full = true;
    else
      dirty += viewportRectOf(n);
  };

  if (change.groupsChanged) {
    // Group colours and names are drawn on their cards; group edits are rare.
    const QList<ProjectorGroup> groups = _workspace->groups();
    // A reported change that leaves the list equal costs no repaint.
    if (groups != _shownGroups) {
      full = true;
      _shownGroups = groups;
      _groupById.clear();
      for (const auto& g : groups) _groupById.insert(g.id, g);
    }
  }

  if (change.isStructural()) {
    // A card that changed places in the stacking order may now cover another differently.
    if (change.reordered) full = true;
    // The old places must be read before _shown is replaced below, as findNode() looks in that
    // copy while nodeById() asks the holder for the new state.
    for (const QString& id : change.removed)
      if (const ProjectorNode* old = findNode(id)) touch(*old);
    for (const QString& id : change.changed) {
      if (const ProjectorNode* old = findNode(id)) touch(*old);
      if (const ProjectorNode* n = _workspace->nodeById(id)) touch(*n);
    }
    for (const QString& id : change.added)
      if (const ProjectorNode* n = _workspace->nodeById(id)) touch(*n);
    _shown = now;
    _reindexShown();
    QSet<QString> ids;
    ids.reserve(_shown.size());
    for (const auto& n : std::as_const(_shown)) ids.insert(n.id);
    // Pictures of removed projectors would otherwise stay until the cache needs their room.
    _style.retain(ids);
  } else {
    // Written one card at a time, so the copy shown is not shared with the holder's list.
    for (const QString& id : change.changed) {
      const qsizetype i = _shownIndex.value(id, -1);
      const ProjectorNode* n = _workspace->nodeById(id);
      if (i < 0 || !n) continue;
      // A card reported as changed but equal to the copy is left alone, which saves two
      // rectangles.
      if (*n == _shown[i]) continue;
      touch(_shown[i]);
      touch(*n);
      // Written in place: the order does not change here, so the positions in _shownIndex stay
      // right.
      _shown[i] = *n;
    }
  }
  if (full)
    viewport()->update();
  else if (!dirty.isEmpty())
    viewport()->update(dirty);
}

// Must run after each replacement of _shown, since the index holds positions in it. If an id
// occurs twice, the first one is kept.
void ProjectorWorkspace::_reindexShown() {
  _shownIndex.clear();
  _shownIndex.reserve(_shown.size());
  for (qsizetype i = 0; i < _shown.size(); ++i)
    if (!_shownIndex.contains(_shown[i].id)) _shownIndex.insert(_shown[i].id, i);
}

// --- painting ------------------------------------------------------------------------

void ProjectorWorkspace::paintEvent(QPaintEvent* event) {
  const ColorScheme& c = AppTheme::current();
  const QRect exposed = event->rect();
  QPainter p(viewport());
  p.fillRect(exposed, c.surface);

  // Grid: every 20 units over the whole content area, in the divider colour at 10 % over the
  // page, blended beforehand: opaque one-pixel lines fill fast, translucent ones crawl.
  const int spacing = 2 * _zoomTenths;  // 20 units at tenths / 10 pixels per unit
  // Whole pixels, so grid, cards and marquee move by the same amount and the lines stay sharp.
  const QPoint s = scrollOffset().toPoint();
  const QSize content = canvasContentSize(viewport()->size(), _zoomTenths);
  const QColor line = gridLineColor(c);
  // Exposed edges in content pixels. Right and bottom stop at the last pixel of the content, so no
  // line is drawn past it.
  const int left = s.x() + exposed.left(), right = std::min(s.x() + exposed.right(), content.width() - 1);
  const int top = s.y() + exposed.top(), bottom = std::min(s.y() + exposed.bottom(), content.height() - 1);
  // Starts at the first multiple of the spacing at or after the left edge: with spacing 20 and
  // left 45, 64 / 20 is 3 in whole numbers, so the first line is at 60.
  for (int x = (left + spacing - 1) / spacing * spacing; x <= right; x += spacing)
    p.fillRect(QRect(x - s.x(), exposed.top(), 1, exposed.height()), line);
  for (int y = (top + spacing - 1) / spacing * spacing; y <= bottom; y += spacing)
    p.fillRect(QRect(exposed.left(), y - s.y(), exposed.width(), 1), line);

  // Cards in list order, later ones on top.
  _style.setDevicePixelRatio(viewport()->devicePixelRatioF());
  const double z = zoom();
  for (const ProjectorNode& n : std::as_const(_shown)) {
    const QPointF origin(n.x * z - s.x(), n.y * z - s.y());
    if (!exposed.intersects(_style.paintedRect(origin))) continue;
    // Stays null for a card without a group and for a group id that is not in the list; both are
    // drawn without a group.
    const ProjectorGroup* group = nullptr;
    if (n.groupId) {
      auto it = _groupById.constFind(*n.groupId);
      if (it != _groupById.cend()) group = &*it;
    }
    ProjectorCard{n, group, _zoomTenths}.paint(p, origin, _style);
  }

  if (const auto r = marqueeRect()) {
    QColor fill = c.primary;
    fill.setAlphaF(0.2f);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(c.primary, 1));
    p.setBrush(fill);
    const QRectF px(r->topLeft() * z - s, r->bottomRight() * z - s);
    // A one pixel outline reaches one pixel beyond the rectangle on the right and at the bottom,
    // hence the smaller size.
    p.drawRect(px.adjusted(0, 0, -1, -1));
  }
}

void ProjectorWorkspace::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    // The cached card images carry the old theme's colours, so repainting alone would show them
    // again.
    _style.refreshColors();
    viewport()->update();
  }
  QAbstractScrollArea::changeEvent(event);
}

void ProjectorWorkspace::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
  placeZoomControl();
}

void ProjectorWorkspace::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  placeZoomControl();
  // Focus is taken on the first show only, so that a later show does not pull it away from another
  // widget.
  if (!_focusedOnce) {
    _focusedOnce = true;
    setFocus(Qt::OtherFocusReason);
  }
}

void ProjectorWorkspace::hideEvent(QHideEvent* event) {
  // Once hidden, the canvas may not get the release. Ending the drag here still snaps the cards
  // and closes the undo step.
  finishGesture();
  QAbstractScrollArea::hideEvent(event);
}

// Ends whatever the pointer was doing. A press that had not become a drag is dropped without
// counting as a tap. _press is cleared before endDrag() calls the holder, so the gesture can't be
// ended twice.
void ProjectorWorkspace::finishGesture() {
  setPanning(false);
  if (!_press) return;
  const Press press = *_press;
  _press.reset();
  if (press.dragging) endDrag(press);
}

void ProjectorWorkspace::placeZoomControl() {
  const QRect vp = viewport()->geometry();
  _zoomControl->adjustSize();
  // QRect::bottom() is the last row inside, so 1 is added to get the edge: a viewport of 600 rows
  // from 0 has bottom 599 and edge 600.
  _zoomControl->move(vp.left() + zoomBoxMargin, vp.bottom() + 1 - zoomBoxMargin - ZoomControl::boxHeight);
  _zoomControl->raise();
}

void ProjectorWorkspace::updateScrollBars() {
  const QSize vp = viewport()->size();
  const QSize content = canvasContentSize(vp, _zoomTenths);
  // The furthest offset is the content less what the view already shows. One single step is 2 *
  // tenths pixels, which is one grid cell of 20 units at any zoom.
  horizontalScrollBar()->setRange(0, content.width() - vp.width());
  horizontalScrollBar()->setPageStep(vp.width());
  horizontalScrollBar()->setSingleStep(2 * _zoomTenths);
  verticalScrollBar()->setRange(0, content.height() - vp.height());
  verticalScrollBar()->setPageStep(vp.height());
  verticalScrollBar()->setSingleStep(2 * _zoomTenths);
}

void ProjectorWorkspace::scrollContentsBy(int dx, int dy) {
  // During a zoom the scroll bars change while the screen still shows the old scale, so moving
  // those pixels would be wrong; setZoomTenths() repaints everything afterwards.
  if (_zooming) return;
  // Moves the pixels already drawn, leaving only the uncovered strip to paint.
  viewport()->scroll(dx, dy);
}

// --- zoom ----------------------------------------------------------------------------

void ProjectorWorkspace::setZoomTenths(int tenths, std::optional<QPointF> focal) {
  tenths = clampZoomTenths(tenths);
  if (tenths == _zoomTenths) return;
  const QPointF s = scrollOffset();
  // The focal point is in content pixels at the old zoom; without one, the middle of the view is
  // used.
  const QPointF f = focal.value_or(s + QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
  const QPointF next = scrollOffsetAfterZoom(s, f, _zoomTenths, tenths);
  _zooming = true;
  _zoomTenths = tenths;
  _style.setZoomTenths(tenths);
  _zoomControl->setZoomTenths(tenths);
  // The ranges have to fit the new zoom before the values are set, or an offset valid only at the
  // larger size would be cut to the old range.
  updateScrollBars();
  // The scroll bars clamp the offset into the new range.
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(next.x())));
  verticalScrollBar()->setValue(static_cast<int>(std::lround(next.y())));
  _zooming = false;
  viewport()->update();
}

void ProjectorWorkspace::wheelEvent(QWheelEvent* event) {
  if (multiSelectFor(event->modifiers())) {
    // Never a page scroll: with the modifier the wheel only zooms.
    const int step = wheelZoomStep(event->angleDelta().y());
    // The pointer's place is the focal point. A step of 0 does nothing, yet the event is still
    // accepted below.
    if (step != 0) setZoomTenths(_zoomTenths + step, toContent(event->position()));
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

// --- keys ----------------------------------------------------------------------------

void ProjectorWorkspace::keyPressEvent(QKeyEvent* event) {
  const std::optional<CanvasKeyIntent> intent = canvasKeyIntent(event->key(), event->modifiers());
  if (!intent) {
    event->ignore();  // the main screen's table may map it
    return;
  }
  event->accept();
  // The event is accepted before this test, so a held key that should fire once is swallowed and
  // does not reach the parent widget.
  if ((event->isAutoRepeat() && !intent->firesOnRepeat) || !_workspace) return;
  WorkspaceNotifier& ws = *_workspace;
  switch (intent->action) {
    case CanvasKeyAction::selectAll:
      ws.selectAll();
      break;
    case CanvasKeyAction::deselectAll:
      ws.deselectAll();
      break;
    case CanvasKeyAction::undo:
      ws.undo();
      break;
    case CanvasKeyAction::redo:
      ws.redo();
      break;
    case CanvasKeyAction::sendCommand:
      // Relies on canvasKeyIntent() setting a command whenever it gives this action.
      ws.fanOut().sendCommandToSelected(*intent->command);
      break;
    case CanvasKeyAction::deleteSelection: {
      const qsizetype count = selectedCount(ws.state());
      // With nothing selected no question is asked.
      if (count == 0) break;
      deleteAfterQuestion(_container, this, _workspace, deleteQuestion(countText(count)),
                          [](WorkspaceNotifier& w) { w.deleteSelected(); });
      break;
    }
  }
}

// --- pointer -------------------------------------------------------------------------

void ProjectorWorkspace::setPanning(bool panning) {
  if (_isPanning == panning) return;
  _isPanning = panning;
  if (panning)
    viewport()->setCursor(Qt::SizeAllCursor);
  else
    viewport()->unsetCursor();
}

void ProjectorWorkspace::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // The middle button alone pans; with another button held as well, this test fails and no pan
  // starts.
  if (event->buttons() == Qt::MiddleButton) {
    setPanning(true);
    _panLast = pos;
    event->accept();
    return;
  }
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  // A left press still pending here never got its release, so it is ended before the new one takes
  // its place.
  finishGesture();
  Press press;
  press.startPos = press.lastPos = pos;
  press.cardId = cardAt(pos);
  press.multiSelect = multiSelectFor(event->modifiers());
  _press = press;
  // A press on a card belongs to the card.
  if (press.cardId && _workspace) _workspace->selectNodeOnDown(*press.cardId, press.multiSelect);
  event->accept();
}

// Qt sends this event instead of the second press. If it were not passed on, the moves and the
// release that follow would find no _press and do nothing.
void ProjectorWorkspace::mouseDoubleClickEvent(QMouseEvent* event) {
  // No double-click action: the second click of a quick pair is a press like any other.
  mousePressEvent(event);
}

void ProjectorWorkspace::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const bool pan = event->buttons() == Qt::MiddleButton;
  // The pan can also begin during a move, when the middle button becomes the only one held.
  // Starting from the present position makes the first step 0, so the canvas does not jump.
  if (pan && !_isPanning) _panLast = pos;
  setPanning(pan);
  if (_isPanning) {
    const QPoint d = pos - _panLast;
    _panLast = pos;
    // Subtracted, so the content follows the pointer: moving 10 pixels right lowers the offset by
    // 10. The scroll bars stop it at their ends.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - d.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - d.y());
    event->accept();
    return;
  }
  if (!_press || !(event->buttons() & Qt::LeftButton)) return;
  if (!_press->dragging) {
    // Horizontal and vertical travel are added: 1 and 1 is still a tap, 2 and 1 starts a drag.
    // Once started, a drag stays one even if the pointer returns.
    if ((pos - _press->startPos).manhattanLength() < dragSlop) return;
    _press->dragging = true;
    beginDrag(event->modifiers());
  }
  continueDrag(pos, event->modifiers());
  event->accept();
}

void ProjectorWorkspace::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (_isPanning && !(event->buttons() & Qt::MiddleButton)) setPanning(false);
  if (event->button() == Qt::RightButton) {
    // A right click opens the card's menu and leaves the selection alone.
    if (!_press)
      if (const auto id = cardAt(pos)) openCardMenu(*id, pos);
    event->accept();
    return;
  }
  if (event->button() != Qt::LeftButton || !_press) return;
  const Press press = *_press;
  // Cleared before the holder is called, so that code reached from its signals finds no gesture
  // under way. endDrag() gets the copy for the same reason.
  _press.reset();
  if (press.dragging) {
    endDrag(press);
  } else if (_workspace) {
    if (press.cardId)
      _workspace->selectNodeOnTap(*press.cardId, multiSelectFor(event->modifiers()));
    else
      _workspace->deselectAll();  // also with the modifier held
  }
  event->accept();
}

void ProjectorWorkspace::beginDrag(Qt::KeyboardModifiers modifiers) {
  // Only a press on empty canvas starts a marquee. A card drag is set up by its first
  // continueDrag().
  if (_press->cardId || _isPanning || !_workspace) return;
  const QPointF start = toContent(_press->startPos) / zoom();
  // Both corners start at the place of the press, not where the slop was passed, and are kept in
  // canvas units.
  _marqueeStart = _marqueeEnd = start;
  viewport()->update(viewportRectOfMarquee());
  _workspace->startMarqueeSelection(multiSelectFor(modifiers));
}

void ProjectorWorkspace::continueDrag(QPoint pos, Qt::KeyboardModifiers modifiers) {
  // For the first update lastPos is still the place of the press, so the travel used up by the
  // slop is included and the card does not lag behind the pointer.
  const QPoint delta = pos - _press->lastPos;
  _press->lastPos = pos;
  if (!_workspace) return;
  if (const auto& id = _press->cardId) {
    if (!_dragStartPositions) {
      // The first update of this drag: one undo snapshot, and who moves.
      _workspace->saveBeforeMove();
      QHash<QString, QPointF> starts;
      // A selected card takes the whole selection with it, an unselected one moves alone. The
      // starting places are fixed once, as each update passes the total offset and not a step.
      const ProjectorNode* dragged = findNode(*id);
      for (const auto& n : std::as_const(_shown))
        if (dragged && (dragged->isSelected ? n.isSelected : n.id == *id)) starts.insert(n.id, QPointF(n.x, n.y));
      _dragStartPositions = starts;
      _dragOffset = {};
    }
    // Pointer pixels in the card's own, unscaled units: canvas units at any zoom.
    _dragOffset += QPointF(delta) / zoom();
    _workspace->setNodePositionsFromDrag(*id, _dragOffset, *_dragStartPositions);
    return;
  }
  if (_isPanning || !_marqueeStart) return;
  const QRect before = viewportRectOfMarquee();
  _marqueeEnd = toContent(pos) / zoom();
  // The old rectangle is included so that the previous outline is erased when the marquee shrinks.
  viewport()->update(QRegion(before) + viewportRectOfMarquee());
  _workspace->selectNodesInRect(QRectF(*_marqueeStart, *_marqueeEnd).normalized(), multiSelectFor(modifiers));
}

void ProjectorWorkspace::endDrag(const Press& press) {
  if (press.cardId) {
    // Snap whoever moved (the selection, or this card alone) and close the undo step.
    if (_dragStartPositions && _workspace) {
      _workspace->snapNodeToGrid(*press.cardId);
      _workspace->endMove();
    }
    _dragStartPositions.reset();
    _dragOffset = {};
    return;
  }
  if (!_marqueeStart) return;
  // Taken before the corners are cleared, since afterwards there is no rectangle left to erase.
  const QRect before = viewportRectOfMarquee();
  _marqueeStart.reset();
  _marqueeEnd.reset();
  viewport()->update(before);
  if (_workspace) _workspace->endMarqueeSelection();
}

// --- the card's menu -----------------------------------------------------------------

void ProjectorWorkspace::openCardMenu(const QString& id, QPoint viewportPos) {
  const ProjectorNode* node = findNode(id);
  if (!node) return;
  if (_menu) _menu->close();
  // Created on the heap because popup() returns at once while the menu stays open. The entries are
  // connected before it is shown.
  auto* menu = new ProjectorCardMenu(node->groupId.has_value(), buildGroupMenuItems(*node), this);
  connectCardMenu(menu, *node);
  _menu = menu;
  _menu->popup(viewport()->mapToGlobal(viewportPos));
}

void ProjectorWorkspace::connectCardMenu(ProjectorCardMenu* menu, const ProjectorNode& node) {
  // Dialogs get the record as it was when the menu opened. Each entry acts at the next turn of
  // the event loop (queued), once the menu has closed.
  const auto onChosen = [this, menu](auto signal, auto act) { connect(menu, signal, this, act, Qt::QueuedConnection); };
  onChosen(&ProjectorCardMenu::editRequested, [this, node] { showEditProjectorDialog(_container, this, node); });
  onChosen(&ProjectorCardMenu::brightnessRequested, [this, node] { showBrightnessDialog(_container, this, node); });
  onChosen(&ProjectorCardMenu::colorCorrectionRequested,
           [this, node] { showColorCorrectionDialog(_container, this, node); });
  onChosen(&ProjectorCardMenu::geometryRequested,
           [this, node] { showGeometryCorrectionDialog(_container, this, node); });
  onChosen(&ProjectorCardMenu::webPageRequested, [this, node] { openProjectorWebPage(_container, this, node); });
  if (node.groupId) {
    onChosen(&ProjectorCardMenu::selectGroupRequested, [this, groupId = *node.groupId] {
      if (_workspace) _workspace->selectNodesInGroup(groupId);
    });
  }
  onChosen(&ProjectorCardMenu::deleteRequested, [this, node] {
    if (!_workspace) return;
    const qsizetype count = selectedCount(_workspace->state());
    const ProjectorNode* now = findNode(node.id);
    // Read when the entry is chosen, not when the menu opened. With three cards selected, the menu
    // of one of them asks about 3 projectors, while the menu of a fourth, unselected card asks
    // about that one by name.
    const bool several = now && now->isSelected && count > 1;
    if (several) {
      deleteAfterQuestion(_container, this, _workspace, deleteQuestion(countText(count)),
                          [](WorkspaceNotifier& w) { w.deleteSelected(); });
    } else {
      deleteAfterQuestion(_container, this, _workspace,
                          deleteQuestion(QStringLiteral("确定要删除 ") + node.name + QStringLiteral(" 吗？")),
                          [id = node.id](WorkspaceNotifier& w) { w.deleteNode(id); });
    }
  });

  // The group entries act on the whole selection when this projector is part of it, else on
  // this projector alone, as the selection was when the menu opened.
  const QStringList targets = groupTargets(node);
  QPointer<WorkspaceNotifier> ws = _workspace;
  onChosen(&ProjectorCardMenu::groupChosen, [ws, targets](const QString& groupId) {
    if (ws) ws->assignNodesToGroup(targets, groupId);
  });
  onChosen(&ProjectorCardMenu::newGroupRequested,
           [this, ws, targets] { newGroupThenAssign(_container, this, ws, targets); });
  onChosen(&ProjectorCardMenu::removeFromGroupRequested, [ws, targets] {
    if (ws) ws->assignNodesToGroup(targets, std::nullopt);
  });
}

// The ids of the selection in list order if this projector belongs to it, else its own id alone.
// Empty once the holder is gone.
QStringList ProjectorWorkspace::groupTargets(const ProjectorNode& node) const {
  QStringList targets;
  if (!_workspace) return targets;
  if (node.isSelected) {
    for (const auto& n : _workspace->state())
      if (n.isSelected) targets.append(n.id);
  } else {
    targets.append(node.id);
  }
  return targets;
}

// Groups come first, then a divider, the entry for a new group and, for a grouped projector, the
// one to leave its group. With two groups and a projector in one of them that makes 5 entries;
// with no groups and none assigned, just 1.
QList<GroupMenuEntry> ProjectorWorkspace::buildGroupMenuItems(const ProjectorNode& node) const {
  QList<GroupMenuEntry> entries;
  if (!_workspace) return entries;
  const QList<ProjectorGroup> groups = _workspace->groups();
  for (const ProjectorGroup& g : groups) {
    GroupMenuEntry e;
    e.kind = GroupMenuEntry::Kind::group;
    e.caption = g.name;
    e.color = QColor::fromRgba(g.color);
    // A projector without a group has no id to compare, so no entry is marked.
    e.current = node.groupId == g.id;
    e.groupId = g.id;
    entries.append(e);
  }
  // Left out when there are no groups, or the submenu would begin with a divider.
  if (!groups.isEmpty()) entries.append(GroupMenuEntry{.kind = GroupMenuEntry::Kind::divider});
  entries.append(GroupMenuEntry{.kind = GroupMenuEntry::Kind::newGroup, .caption = QStringLiteral("新建分组...")});
  if (node.groupId)
    entries.append(
        GroupMenuEntry{.kind = GroupMenuEntry::Kind::removeFromGroup, .caption = QStringLiteral("从分组移除")});
  return entries;
}

}  // namespace halvex
