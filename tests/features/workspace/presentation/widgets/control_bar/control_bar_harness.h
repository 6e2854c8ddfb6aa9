#pragma once

#include <QAbstractItemView>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>

#include "features/workspace/presentation/providers/custom_commands_provider.h"
#include "features/workspace/presentation/providers/workspace_harness.h"
#include "features/workspace/presentation/widgets/control_bar/bar_tab_strip.h"
#include "features/workspace/presentation/widgets/control_bar/control_bar.h"
#include "features/workspace/presentation/widgets/control_bar/dropdown_combo.h"
#include "features/workspace/presentation/widgets/control_bar/dropdown_row.h"
#include "features/workspace/presentation/widgets/control_bar/section_header.h"
#include "features/workspace/presentation/widgets/control_bar/svg_btn.h"
#include "support/gui_scripted_questions.h"
#include "support/temp_user_folder.h"
#include "ui/controls/painted_button.h"

namespace halvex::test {

// A control bar in a window of its own over a real workspace holder with quiet timings, in a
// temporary user folder. `prepare` runs before the bar is built (a favourites file, ...).
// The harness waits for the first frame, after which the bar builds its other tabs.
struct BarHarness {
  explicit BarHarness(const std::function<void(BarHarness&)>& prepare = {}, bool waitForAllTabs = true) {
    questions = ScriptedQuestions::install(ws.container);
    if (prepare) prepare(*this);
    window = std::make_unique<QWidget>();
    window->resize(ControlBar::barWidth, 900);
    auto* l = new QVBoxLayout(window.get());
    l->setContentsMargins(0, 0, 0, 0);
    bar = new ControlBar(ws.container, window.get());
    l->addWidget(bar);
    window->show();
    if (waitForAllTabs) {
      EXPECT_TRUE(spinUntil([this] { return bar->isTabBuilt(1) && bar->isTabBuilt(2); }, 2000));
    }
  }

  // Projectors on the canvas; `selected` marks which are selected.
  void setNodes(const QList<ProjectorNode>& nodes) { ws.ws->setNodes(nodes); }

  QWidget* section(const QString& title) const { return bar->findChild<QWidget*>(QStringLiteral("section:") + title); }
  void showTab(int index) {
    BarTabStrip* tabs = bar->tabStrip();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
  }
  void expand(const QString& title) {
    auto* header = bar->findChild<SectionHeader*>(QStringLiteral("header:") + title);
    if (header && !header->isExpanded()) QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(40, 10));
  }
  // The one button captioned so in the section (or among the bar's when `title` is empty).
  PaintedButton* button(const QString& title, const QString& caption) const {
    QWidget* in = title.isEmpty() ? static_cast<QWidget*>(bar) : section(title);
    if (!in) return nullptr;
    PaintedButton* found = nullptr;
    for (auto* b : in->findChildren<PaintedButton*>())
      if (b->text() == caption) {
        if (found) return nullptr;  // ambiguous
        found = b;
      }
    return found;
  }
  SvgBtn* arrow(const QString& title, const QString& asset) const {
    QWidget* in = section(title);
    return in ? in->findChild<SvgBtn*>(QStringLiteral("svg:") + asset) : nullptr;
  }
  // The drop-down of a section (general tab) or the one labelled so (system tab).
  DropdownRow* dropdown(const QString& titleOrLabel) const {
    if (QWidget* in = section(titleOrLabel)) return in->findChild<DropdownRow*>();
    for (auto* row : bar->findChildren<DropdownRow*>())
      if (row->label() && row->label()->text() == titleOrLabel) return row;
    return nullptr;
  }
  PaintedButton* slot(int index) const {
    return bar->findChild<PaintedButton*>(QStringLiteral("favorite:%1").arg(index));
  }

  ~BarHarness() {
    window.reset();
    spinUntil([] { return false; }, 20);
  }

  TempUserFolder folder;  // first: every file of the bar lands here
  WorkspaceHarness ws;
  std::shared_ptr<ScriptedQuestions> questions;
  std::unique_ptr<QWidget> window;
  ControlBar* bar = nullptr;
};

// A projector without login, so the bytes it receives are "00" + command + CR.
inline std::unique_ptr<FakeProjector> unprotectedFake(int host) {
  FakeProjector::Options o;
  o.protectedMode = false;
  return startedFake(host, o);
}

// Opens the list and clicks the entry, as the operator does.
inline bool choose(DropdownCombo* combo, const QString& caption) {
  const int row = combo->findText(caption);
  if (row < 0) return false;
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  if (!spinUntil([&] { return view->isVisible(); }, 1000)) return false;
  view->scrollTo(view->model()->index(row, 0));
  const QRect r = view->visualRect(view->model()->index(row, 0));
  QWindow* popup = view->window()->windowHandle();
  const QPoint at = view->viewport()->mapTo(view->window(), r.center());
  QTest::mouseMove(popup, at);
  QTest::mouseClick(popup, Qt::LeftButton, {}, at);
  return spinUntil([&] { return !view->isVisible(); }, 1000);
}

}  // namespace halvex::test
