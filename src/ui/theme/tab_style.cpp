#include "ui/theme/tab_style.h"

#include <QTabBar>
#include <QTabWidget>

#include "ui/theme/app_theme.h"

namespace halvex {

void styleTabs(QTabWidget* tabs) {
  const ColorScheme& c = AppTheme::current();
  tabs->setDocumentMode(true);
  // On the bar alone: a style sheet on the tab widget would reach every control of the pages.
  tabs->tabBar()->setDrawBase(false);
  tabs->tabBar()->setStyleSheet(
      QStringLiteral("QTabBar::tab{background:transparent;color:%1;border:none;border-bottom:2px solid %2;"
                     "padding:8px 20px;font-size:14px;}"
                     "QTabBar::tab:hover{color:%3;}"
                     "QTabBar::tab:selected{color:%4;border-bottom:2px solid %4;}")
          .arg(c.onSurfaceVariant.name(), c.outlineVariant.name(), c.onSurface.name(), c.primary.name()));
}

}  // namespace halvex
