/*
 * Poses the projector canvas at several zooms, with a selection, in the middle of a drag and with
 * its card menu open, and the monitoring table after a click on a title. Each shot changes the
 * live providers and widgets directly or sends them synthetic mouse events. The canvas shots share
 * one reset that runs both before posing and as cleanup, so they do not depend on which shot came
 * before. The marquee and monitoring shots need extra cleanup steps, because they leave a drag or
 * a view switch behind.
 */
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedWidget>

#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/widgets/canvas/projector_workspace.h"
#include "features/workspace/presentation/widgets/monitoring/monitoring_table.h"
#include "features/workspace/presentation/widgets/monitoring/monitoring_table_model.h"
#include "screenshots/shot_registry.h"

namespace halvex::shots {
namespace {

ProjectorWorkspace* canvasOf(ShotEnv& env) { return env.screen->canvas(); }

// Brings the canvas to zoom 10 tenths (100 %), the top left corner and no selection. Zoom comes
// first so that the scroll bars are zeroed in the range that belongs to it. Node data is not
// touched.
void resetCanvas(ShotEnv& env) {
  auto* canvas = canvasOf(env);
  canvas->setZoomTenths(10);
  canvas->horizontalScrollBar()->setValue(0);
  canvas->verticalScrollBar()->setValue(0);
  env.container->read(workspaceProvider).deselectAll();
}

// `pos` is in the target's own coordinates, and the global position is derived from it. `button`
// is the one that caused the event, `buttons` those held afterwards.
void sendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &e);
}

// `tenths` is the zoom in tenths: 5 gives 50 %, 20 gives 200 %. It is captured by value because
// the lambda runs long after this function has returned.
Shot zoomShot(const char* name, int tenths, int order) {
  return Shot{QString::fromLatin1(name),
              [tenths](ShotEnv& env) -> QCoro::Task<> {
                // The monitoring and computer shots switch the view, so the controls view is asked
                // for explicitly.
                env.container->read(appSettingsProvider).setWorkspaceView(WorkspaceView::controls);
                resetCanvas(env);
                canvasOf(env)->setZoomTenths(tenths);
                // The offsets are zeroed again because changing the zoom can move the scroll bars
                // after resetCanvas has set them.
                canvasOf(env)->horizontalScrollBar()->setValue(0);
                canvasOf(env)->verticalScrollBar()->setValue(0);
                co_return;
              },
              resetCanvas, order};
}

const AddShot zoom50{zoomShot("canvas-zoom-50", 5, 100)};
const AddShot zoom100{zoomShot("canvas-zoom-100", 10, 101)};
const AddShot zoom200{zoomShot("canvas-zoom-200", 20, 102)};

const AddShot selection{Shot{QStringLiteral("canvas-selection"),
                             [](ShotEnv& env) -> QCoro::Task<> {
                               resetCanvas(env);
                               auto& ws = env.container->read(workspaceProvider);
                               // One hardware error report, as a poll would bring it.
                               QList<ProjectorNode> nodes = ws.state();
                               // Edits a copy of the list and hands it back whole through
                               // setNodes, so the provider sees the change. If no node has the id
                               // demo_3, the list goes back unchanged.
                               for (auto& n : nodes)
                                 if (n.id == QLatin1String("demo_3"))
                                   n = n.copyWith({.errors = QStringLiteral("Lamp failure")});
                               ws.setNodes(nodes);
                               for (const char* id : {"demo_1", "demo_2", "demo_6"})
                                 ws.selectNodeOnDown(QString::fromLatin1(id), true);
                               co_return;
                             },
                             resetCanvas, 103}};

// A marquee half drawn: pressed on empty canvas and dragged over two cards, not yet released.
const AddShot marquee{Shot{QStringLiteral("canvas-marquee"),
                           [](ShotEnv& env) -> QCoro::Task<> {
                             // The coordinates below are fixed viewport pixels, so they meet the
                             // intended cards only at 100 % zoom and zero scroll.
                             resetCanvas(env);
                             QWidget* vp = canvasOf(env)->viewport();
                             // Mouse events of a scroll area arrive at its viewport, hence the
                             // target. The drag runs from (20, 300) to (290, 420), a rectangle of
                             // 270 x 120 pixels.
                             sendMouse(vp, QEvent::MouseButtonPress, {20, 300}, Qt::LeftButton, Qt::LeftButton);
                             // A move has no causing button, so `button` is NoButton, while
                             // `buttons` still reports the left one as held. Without that it would
                             // look like a hover and not a drag.
                             sendMouse(vp, QEvent::MouseMove, {120, 330}, Qt::NoButton, Qt::LeftButton);
                             sendMouse(vp, QEvent::MouseMove, {290, 420}, Qt::NoButton, Qt::LeftButton);
                             co_return;
                           },
                           [](ShotEnv& env) {
                             QWidget* vp = canvasOf(env)->viewport();
                             // Ends the drag where the last move left it. The release comes before
                             // resetCanvas, whose deselectAll then also clears what the marquee
                             // may have selected.
                             sendMouse(vp, QEvent::MouseButtonRelease, {290, 420}, Qt::LeftButton, Qt::NoButton);
                             resetCanvas(env);
                           },
                           104}};

// The card menu with its group submenu open, over a card of a group.
const AddShot menu{Shot{QStringLiteral("canvas-card-menu"),
                        [](ShotEnv& env) -> QCoro::Task<> {
                          resetCanvas(env);
                          auto* canvas = canvasOf(env);
                          // The card's rectangle depends on zoom and scroll, so it is read after
                          // the reset.
                          const QRectF card = canvas->cardViewportRect(QStringLiteral("demo_5"));
                          canvas->openCardMenu(QStringLiteral("demo_5"), card.center().toPoint());
                          // Gives the menu time to appear before openMenu is asked for it. If it
                          // is still absent, the submenu step is skipped.
                          co_await waitMs(150);
                          if (QMenu* m = canvas->openMenu()) {
                            // Activates the entries that carry a submenu. With several of them,
                            // the last would stay active.
                            for (QAction* a : m->actions())
                              if (a->menu()) m->setActiveAction(a);
                          }
                        },
                        resetCanvas, 105, 600}};

// The table model outlives the shot, so the cleanup clicks title 3 to avoid leaving title 4 as the
// last one clicked. The stack index is set by hand in both directions, beside the view setting.
const AddShot monitoringSorted{
    Shot{QStringLiteral("monitoring-sorted-power"),
         [](ShotEnv& env) -> QCoro::Task<> {
           env.container->read(appSettingsProvider).setWorkspaceView(WorkspaceView::monitoring);
           env.screen->viewStack()->setCurrentIndex(1);
           env.screen->monitoringTable()->model()->clickTitle(4);
           co_return;
         },
         [](ShotEnv& env) {
           env.screen->monitoringTable()->model()->clickTitle(3);
           env.screen->viewStack()->setCurrentIndex(0);
         },
         106}};

}  // namespace
}  // namespace halvex::shots
