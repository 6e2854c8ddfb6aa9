/*
 * Counts the projectors and paints the result as a row of dots and texts. The constructor counts
 * the whole list once; after that a workspace change corrects the sums by the old and new shares
 * of the ids it names. _counted must therefore hold exactly what went into _counts for each id.
 * Both ways end in _show, which asks for a repaint if the sums differ.
 */
#include "features/workspace/presentation/widgets/window/status_bar.h"

#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/widgets/window/status_item.h"
#include "ui/theme/app_theme.h"

#include <QEvent>
#include <QPainter>

namespace halvex {

StatusBar::StatusBar(ProviderContainer& container, QWidget* parent) : QWidget(parent), _container(container) {
  setObjectName(QStringLiteral("StatusBar"));
  setFixedHeight(barHeight);
  auto& workspace = _container.watch(workspaceProvider, this);
  connect(&workspace, &WorkspaceNotifier::changed, this, &StatusBar::onWorkspaceChanged);
  recount();
}

void StatusBar::recount() {
  _counted.clear();
  ProjectorCounts counts;
  if (auto* workspace = _container.peek(workspaceProvider)) {
    _counted.reserve(workspace->state().size());
    for (const ProjectorNode& n : workspace->state()) {
      const ProjectorCounts c = countProjector(n);
      _counted.insert(n.id, c);
      addCounts(counts, c, 1);
    }
  }
  _show(counts);
}

void StatusBar::onWorkspaceChanged(const WorkspaceChange& change) {
  auto* workspace = _container.peek(workspaceProvider);
  if (!workspace) return;
  ProjectorCounts counts = _counts;
  // Takes out the old share and adds the present one, if the projector still exists. For a
  // connected projector that went offline, total goes 3, 2, 3, online 2, 1, 1 and offline 0, 0, 1.
  // An id named in more than one list is still counted once.
  auto recountOf = [&](const QString& id) {
    auto it = _counted.find(id);
    if (it != _counted.end()) {
      addCounts(counts, *it, -1);
      _counted.erase(it);
    }
    if (const ProjectorNode* n = workspace->nodeById(id)) {
      const ProjectorCounts c = countProjector(*n);
      _counted.insert(id, c);
      addCounts(counts, c, 1);
    }
  };
  for (const QString& id : change.removed) recountOf(id);
  for (const QString& id : change.added) recountOf(id);
  for (const QString& id : change.changed) recountOf(id);
  _show(counts);
}

void StatusBar::_show(const ProjectorCounts& counts) {
  if (counts == _counts) return;
  _counts = counts;
  update();
}

void StatusBar::paintEvent(QPaintEvent*) {
  const ColorScheme& c = AppTheme::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), c.brightness == Brightness::dark ? c.surfaceContainerLowest : c.surfaceContainer);
  p.setPen(QPen(c.outlineVariant, 1));
  p.drawLine(0, height() - 1, width(), height() - 1);
  QFont f = font();
  f.setPixelSize(12);
  p.setFont(f);
  const QFontMetrics fm(f);
  int x = 16;
  const int mid = height() / 2;
  // The first dot spans x 16 to 24 and its text starts at 30; a text 50 wide puts the next dot at
  // 96.
  for (const StatusItem& item : statusItems(_counts, AppTheme::status())) {
    p.setPen(Qt::NoPen);
    p.setBrush(item.color);
    p.drawEllipse(QRectF(x, mid - 4, 8, 8));
    x += 8 + 6;
    const QString text = statusItemText(item);
    p.setPen(c.onSurfaceVariant);
    p.drawText(QRect(x, 0, fm.horizontalAdvance(text) + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    x += fm.horizontalAdvance(text) + 16;
  }
}

void StatusBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The colours are fetched from the theme while painting, so a palette change needs no more than
  // a repaint.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) update();
}

}  // namespace halvex
