#include "features/workspace/presentation/widgets/window/status_bar.h"

#include "features/workspace/presentation/providers/workspace_provider.h"

#include <QEvent>
#include <QPainter>

namespace halvex {

namespace {

ProjectorCounts countOne(const ProjectorNode& n) {
  ProjectorCounts c;
  c.total = 1;
  if (n.connectionStatus == ConnectionStatus::connected || n.connectionStatus == ConnectionStatus::unprotected)
    ++c.online;
  else if (n.connectionStatus == ConnectionStatus::offline)
    ++c.offline;
  if (n.errors != QStringLiteral("NO ERRORS") && n.errors != QStringLiteral("-")) ++c.warnings;
  return c;
}

void addTo(ProjectorCounts& sum, const ProjectorCounts& c, int sign) {
  sum.total += sign * c.total;
  sum.online += sign * c.online;
  sum.offline += sign * c.offline;
  sum.warnings += sign * c.warnings;
}

}  // namespace

ProjectorCounts countProjectors(const QList<ProjectorNode>& projectors) {
  ProjectorCounts c;
  for (const ProjectorNode& n : projectors) addTo(c, countOne(n), 1);
  return c;
}

QList<_StatusItem> statusItems(const ProjectorCounts& counts, const StatusColors& colors) {
  return {
      {QStringLiteral("投影机"), counts.total, colors.neutral},
      {QStringLiteral("在线"), counts.online, colors.online},
      {QStringLiteral("离线"), counts.offline, colors.offline},
      {QStringLiteral("警告"), counts.warnings, colors.warning},
  };
}

QString statusItemText(const _StatusItem& item) { return item.label + QStringLiteral(": ") + QString::number(item.count); }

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
      const ProjectorCounts c = countOne(n);
      _counted.insert(n.id, c);
      addTo(counts, c, 1);
    }
  }
  _show(counts);
}

void StatusBar::onWorkspaceChanged(const WorkspaceChange& change) {
  auto* workspace = _container.peek(workspaceProvider);
  if (!workspace) return;
  ProjectorCounts counts = _counts;
  auto recountOf = [&](const QString& id) {
    auto it = _counted.find(id);
    if (it != _counted.end()) {
      addTo(counts, *it, -1);
      _counted.erase(it);
    }
    if (const ProjectorNode* n = workspace->nodeById(id)) {
      const ProjectorCounts c = countOne(*n);
      _counted.insert(id, c);
      addTo(counts, c, 1);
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
  for (const _StatusItem& item : statusItems(_counts, AppTheme::status())) {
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
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) update();
}

}  // namespace halvex
