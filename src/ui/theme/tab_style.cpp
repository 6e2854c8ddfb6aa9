#include "ui/theme/tab_style.h"

#include <QTabBar>
#include <QTabWidget>

#include "ui/theme/sheet_look.h"

namespace halvex {

void styleTabs(QTabWidget* tabs) {
  tabs->setDocumentMode(true);
  // On the bar alone: a look on the tab widget would reach every control of the pages.
  tabs->tabBar()->setDrawBase(false);
  setSheetLook(tabs->tabBar(), SheetLook::underlinedTabs);
}

}  // namespace halvex
