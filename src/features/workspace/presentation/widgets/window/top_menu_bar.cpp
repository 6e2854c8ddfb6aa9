/*
 * Builds the window's menus, draws them in a style of its own and keeps their entries in step with
 * three holders. An entry's text carries label and key caption separated by a tab; _menuItemText
 * joins them and MenuEntryStyle splits them when drawing. Project changes lead to rebuildRecent,
 * workspace and settings changes to updateStates. Clicks go the other way, into the holders,
 * dialogs or coroutine actions. confirmUnsavedChanges is the question to ask before work that
 * would lose unsaved changes; true means go on.
 */
#include "features/workspace/presentation/widgets/window/top_menu_bar.h"

#include "core/services/docs_service.h"
#include "ui/theme/app_theme.h"
#include "features/workspace/presentation/providers/app_settings_provider.h"
#include "features/workspace/presentation/providers/desktop_services_provider.h"
#include "features/workspace/presentation/providers/project_state_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "ui/icons.h"
#include "ui/dialogs/question_service.h"
#include "features/workspace/presentation/widgets/dialogs/groups/group_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/help/help_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/preferences/preferences_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/task_dialogs.h"
#include "features/workspace/presentation/widgets/window/workspace_actions.h"

#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace halvex {

namespace {

// Fusion, with the menu bar drawn transparent (it blends into the window) and each entry's
// key caption drawn at the right end in the entry's text colour at 45 % opacity; a checked entry
// shows a check mark in its leading space, an unchecked one nothing.
class MenuEntryStyle : public QProxyStyle {
 public:
  // QProxyStyle takes ownership of the Fusion style passed to it.
  MenuEntryStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* p, const QWidget* w) const override {
    if (element == CE_MenuBarEmptyArea) return;
    if (element == CE_MenuBarItem) {
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        // Flat: no line under the titles, a soft highlight behind the one hovered or open.
        const ColorScheme& c = AppTheme::current();
        const bool active = (item->state & State_Selected) && (item->state & State_Enabled);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (active) {
          p->setPen(Qt::NoPen);
          p->setBrush(c.secondaryContainer);
          // Inset by 1 at the sides and 2 above and below: a title of 60 by 30 gets a highlight of
          // 58 by 26.
          p->drawRoundedRect(QRectF(item->rect).adjusted(1, 2, -1, -2), 4, 4);
        }
        p->setPen(active ? c.onSecondaryContainer : c.onSurface);
        p->setFont(item->font);
        // TextHideMnemonic drops the & from the title without drawing an underline.
        p->drawText(item->rect, Qt::AlignCenter | Qt::TextHideMnemonic, item->text);
        p->restore();
        return;
      }
    }
    if (element == CE_MenuItem) {
      // Separators must be caught first, since the next branch takes menu items of any type.
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
          item && item->menuItemType == QStyleOptionMenuItem::Separator) {
        const QRect r = item->rect;
        p->save();
        p->setPen(QPen(AppTheme::current().outlineVariant, 1));
        p->drawLine(r.left() + 8, r.center().y(), r.right() - 8, r.center().y());
        p->restore();
        return;
      }
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        // For 保存, a tab and Ctrl+S, the label is cut before the tab and the caption is what
        // follows it. Without a tab this is -1 and the text stays whole.
        const qsizetype tab = item->text.indexOf(QLatin1Char('\t'));
        const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
        // The label alone, and no indicator of the style's own: a check mark only where on.
        QStyleOptionMenuItem label(*item);
        // Changed on a copy, as the option is const and the caption is still needed from the
        // original below.
        if (tab >= 0) label.text = item->text.left(tab);
        label.checkType = QStyleOptionMenuItem::NotCheckable;
        label.checked = false;
        QProxyStyle::drawControl(element, &label, p, w);
        const bool selected = item->state & State_Selected;
        const bool enabled = item->state & State_Enabled;
        // The mark and the caption are drawn by hand, so they have to follow the label's colour
        // when the entry is highlighted.
        const QColor text = selected ? item->palette.highlightedText().color() : item->palette.text().color();
        if (checked) {
          const qreal dpr = w ? w->devicePixelRatioF() : 1.0;
          const QRect r = item->rect;
          p->drawPixmap(QPoint(r.left() + 6, r.center().y() - 6), tintedPixmap(QStringLiteral("check"), text, 14, dpr));
        }
        if (tab >= 0) {
          QColor colour = text;
          // A disabled entry's caption fades further, from 0.45 to 0.25.
          colour.setAlphaF(enabled ? 0.45f : 0.25f);
          QFont f = item->font;
          f.setPixelSize(12);
          p->save();
          p->setFont(f);
          p->setPen(colour);
          p->drawText(item->rect.adjusted(0, 0, -14, 0), Qt::AlignRight | Qt::AlignVCenter, item->text.mid(tab + 1));
          p->restore();
        }
        return;
      }
    }
    // Other elements, and options that aren't of the menu item type, are left to Fusion.
    QProxyStyle::drawControl(element, option, p, w);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p, const QWidget* w) const override {
    if (element == PE_PanelMenuBar) return;
    // Menus stand out from the window behind them: a raised surface with a thin outline.
    if (element == PE_PanelMenu) {
      p->fillRect(option->rect, AppTheme::current().surfaceContainerHigh);
      return;
    }
    if (element == PE_FrameMenu) {
      p->save();
      p->setPen(QPen(AppTheme::current().outlineVariant, 1));
      p->setBrush(Qt::NoBrush);
      // A 1 pixel outline is drawn one pixel past the rectangle's right and bottom edges, so both
      // are pulled in by 1 to stay inside.
      p->drawRect(option->rect.adjusted(0, 0, -1, -1));
      p->restore();
      return;
    }
    QProxyStyle::drawPrimitive(element, option, p, w);
  }
};

// A file name as a menu entry: one line, no mnemonic, no key caption.
QString entryLabel(QString text) {
  // A tab left in the name would be read as the start of a key caption.
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return text;
}

// Qt takes a single & as a mnemonic mark; A&B becomes A&&B and is shown as A&B again.
QString escapedForMenu(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace

QString TopMenuBar::_menuItemText(const QString& label, const QString& shortcutLabel) {
  return shortcutLabel.isEmpty() ? label : label + QLatin1Char('\t') + shortcutLabel;
}

QCoro::Task<bool> TopMenuBar::confirmUnsavedChanges(ProviderContainer& container, QWidget* from) {
  // Nothing unsaved: no question, and the caller may go on.
  if (!container.read(projectStateProvider).state().isDirty) co_return true;
  QPointer<QWidget> guard(from);
  Question question;
  question.title = QStringLiteral("未保存的更改");
  question.text = QStringLiteral("您有未保存的更改。是否要在继续前保存？");
  question.dismissible = false;
  question.buttons = {{QStringLiteral("cancel"), QStringLiteral("取消"), ButtonStyle::text},
                      {QStringLiteral("discard"), QStringLiteral("放弃"), ButtonStyle::text},
                      {QStringLiteral("save"), QStringLiteral("保存"), ButtonStyle::filled}};
  const QuestionOutcome outcome = co_await askQuestion(container, from, std::move(question));
  // The window may have gone while the question was open, and its state with it.
  if (!guard || outcome.failed()) co_return false;
  if (outcome.answer == QStringLiteral("save")) {
    // After this answer the caller goes on if the save succeeded; a failed one counts as a
    // refusal, so the changes aren't lost. Saving waits too, so the guard is checked once more.
    const bool saved = co_await container.read(projectStateProvider).saveProject();
    co_return saved && guard;
  }
  co_return outcome.answer == QStringLiteral("discard");
}

TopMenuBar::TopMenuBar(ProviderContainer& container, std::shared_ptr<WindowManagementService> window, QWidget* parent)
    : QMenuBar(parent), _container(container), _window(std::move(window)) {
  setObjectName(QStringLiteral("TopMenuBar"));
  // A native menu bar, as on macOS, would be drawn by the system and bypass the style.
  setNativeMenuBar(false);
  setAutoFillBackground(false);
  setFocusPolicy(Qt::NoFocus);
  _style = new MenuEntryStyle;
  // setStyle doesn't take ownership, so the bar owns the style as its child.
  _style->setParent(this);
  setStyle(_style);

  const auto menu = [this](const QString& title) {
    QMenu* m = addMenu(title);
    // A style set on a widget doesn't pass to its children, so each menu is given it separately.
    m->setStyle(_style);
    m->setMinimumWidth(entryWidth);
    m->setToolTipsVisible(false);
    return m;
  };
  // A QCoro task runs on after its object is destroyed, so an action's coroutine may be started
  // from a slot and let go.
  const auto later = [](QCoro::Task<> task) { Q_UNUSED(task); };

  // "文件"
  _file = menu(QStringLiteral("文件"));
  connect(addEntry(_file, QStringLiteral("新建项目"), QStringLiteral("Ctrl+N")), &QAction::triggered, this,
          [this, later] { later(newProjectAction(_container, this)); });
  connect(addEntry(_file, QStringLiteral("打开项目"), QStringLiteral("Ctrl+O")), &QAction::triggered, this,
          [this, later] { later(openProjectAction(_container, this)); });
  _recent = _file->addMenu(QStringLiteral("打开最近"));
  _recent->setStyle(_style);
  _recent->setMinimumWidth(entryWidth);
  _file->addSeparator();
  connect(addEntry(_file, QStringLiteral("保存"), QStringLiteral("Ctrl+S")), &QAction::triggered, this,
          [this, later] { later(saveProjectAction(_container)); });
  connect(addEntry(_file, QStringLiteral("另存为…"), QStringLiteral("Ctrl+Shift+S")), &QAction::triggered, this,
          [this, later] { later(saveProjectAsAction(_container)); });
  _file->addSeparator();
  // The lambda uses the member, because the window argument was moved from in the initializer
  // list.
  connect(addEntry(_file, QStringLiteral("退出"), QStringLiteral("Ctrl+Q")), &QAction::triggered, this,
          [this, later] { later(exitAction(_container, this, _window)); });

  // "编辑"
  _edit = menu(QStringLiteral("编辑"));
  // Kept in a member so that updateStates can grey it out when there is nothing to undo.
  _undo = addEntry(_edit, QStringLiteral("撤销"), QStringLiteral("Ctrl+Z"));
  connect(_undo, &QAction::triggered, this, [this] { _container.read(workspaceProvider).undo(); });
  _redo = addEntry(_edit, QStringLiteral("重做"), QStringLiteral("Ctrl+Y"));
  connect(_redo, &QAction::triggered, this, [this] { _container.read(workspaceProvider).redo(); });
  _edit->addSeparator();
  connect(addEntry(_edit, QStringLiteral("刷新"), QStringLiteral("F5")), &QAction::triggered, this,
          [this] { refreshProjectorsAction(_container); });
  connect(addEntry(_edit, QStringLiteral("管理分组")), &QAction::triggered, this,
          [this] { showManageGroupsDialog(_container, this); });
  connect(addEntry(_edit, QStringLiteral("定时任务")), &QAction::triggered, this,
          [this] { showScheduledTasksDialog(_container, this); });
  connect(addEntry(_edit, QStringLiteral("首选项")), &QAction::triggered, this,
          [this] { showPreferencesDialog(_container, this); });

  // "视图"
  _view = menu(QStringLiteral("视图"));
  auto* views = new QActionGroup(this);
  views->setExclusive(true);
  const struct {
    const char* label;
    const char* keys;
    WorkspaceView view;
  } viewEntries[] = {{"控制面板", "Ctrl+1", WorkspaceView::controls},
                     {"监控视图", "Ctrl+2", WorkspaceView::monitoring},
                     {"电脑管理", "Ctrl+3", WorkspaceView::computerManager}};
  for (const auto& v : viewEntries) {
    QAction* a = addEntry(_view, QString::fromUtf8(v.label), QString::fromLatin1(v.keys));
    a->setCheckable(true);
    a->setActionGroup(views);
    // The view's number is the index, and updateStates counts through 0 to 2, so the three views
    // must have exactly these values.
    _viewEntries[int(v.view)] = a;
    connect(a, &QAction::triggered, this, [this, view = v.view] { showWorkspaceViewAction(_container, view); });
  }
  _view->addSeparator();
  _showLogs = addEntry(_view, QStringLiteral("显示日志"));
  _showLogs->setCheckable(true);
  connect(_showLogs, &QAction::triggered, this, [this] {
    auto& settings = _container.read(appSettingsProvider);
    // The new value is the opposite of the stored one, not the entry's own check; updateStates
    // then sets the check from the settings.
    settings.setShowLogs(!settings.state().showLogs);
  });

  // "帮助"
  _help = menu(QStringLiteral("帮助"));
  connect(addEntry(_help, QStringLiteral("键盘快捷键")), &QAction::triggered, this,
          [this] { showKeyboardShortcutsDialog(_container, this); });
  connect(addEntry(_help, QStringLiteral("OSC 参考")), &QAction::triggered, this,
          [this] { DocsService(_container.read(desktopServicesProvider).opener()).openOscReference(); });
  connect(addEntry(_help, QStringLiteral("配置教程")), &QAction::triggered, this,
          [this] { showConfigTutorialDialog(_container, this); });
  _help->addSeparator();
  connect(addEntry(_help, QStringLiteral("关于")), &QAction::triggered, this, [this] { showAboutDialog(_container, this); });

  // What the entries show follows the holders while the bar lives.
  auto& project = _container.watch(projectStateProvider, this);
  auto& workspace = _container.watch(workspaceProvider, this);
  auto& settings = _container.watch(appSettingsProvider, this);
  // The recent list depends on the project alone, the other changing entries on the workspace and
  // the settings.
  connect(&project, &StateHolder::stateChanged, this, &TopMenuBar::rebuildRecent);
  connect(&workspace, &StateHolder::stateChanged, this, &TopMenuBar::updateStates);
  connect(&settings, &StateHolder::stateChanged, this, &TopMenuBar::updateStates);
  rebuildRecent();
  updateStates();
}

TopMenuBar::~TopMenuBar() {
  // The menus use the style; they go with the bar, before the style (a child created first).
  for (QMenu* m : findChildren<QMenu*>()) m->setStyle(nullptr);
  setStyle(nullptr);
}

QAction* TopMenuBar::addEntry(QMenu* menu, const QString& label, const QString& shortcutLabel) {
  // The key caption is plain text here: no key sequence is set on the action.
  QAction* a = menu->addAction(_menuItemText(label, shortcutLabel));
  // The bare label as the name lets entry() find the action whatever its caption.
  a->setObjectName(label);
  return a;
}

QAction* TopMenuBar::entry(const QString& label) const {
  // The first match wins, in the order of the menus here. A recent project can be asked for by its
  // object name, recent: and the path. Null if nothing matches.
  for (QMenu* m : {_file, _recent, _edit, _view, _help})
    for (QAction* a : m->actions())
      if (a->text().section(QLatin1Char('\t'), 0, 0) == label || a->objectName() == label) return a;
  return nullptr;
}

void TopMenuBar::rebuildRecent() {
  auto* project = _container.peek(projectStateProvider);
  const QStringList recent = project ? project->state().recentProjects : QStringList();
  // The project holder may also signal changes that leave this list alone. _recentBuilt is needed
  // for the first call: an empty list equals the empty _recentShown, and the placeholder would
  // never be added.
  if (_recentBuilt && recent == _recentShown) return;
  _recentBuilt = true;
  _recentShown = recent;
  // Deletes the old actions, and their connections with them.
  _recent->clear();
  if (recent.isEmpty()) {
    QAction* none = _recent->addAction(QStringLiteral("(无最近项目)"));
    none->setEnabled(false);
    return;
  }
  const QFontMetrics fm(_recent->font());
  for (const QString& path : recent) {
    // Flattened first, then cut to 320 pixels, then escaped: cutting after escaping could split a
    // && and leave a mnemonic mark.
    const QString name = fm.elidedText(entryLabel(ProjectStateNotifier::fileName(path)), Qt::ElideRight, 320);
    QAction* a = _recent->addAction(escapedForMenu(name));
    // The full path tells apart two projects of the same file name in different folders.
    a->setObjectName(QStringLiteral("recent:") + path);
    connect(a, &QAction::triggered, this, [this, path] {
      auto task = openRecentProjectAction(_container, this, path);
      Q_UNUSED(task);
    });
  }
  _recent->addSeparator();
  QAction* clear = _recent->addAction(QStringLiteral("清除最近项目"));
  clear->setObjectName(QStringLiteral("清除最近项目"));
  connect(clear, &QAction::triggered, this, [this] { _container.read(projectStateProvider).clearRecentProjects(); });
}

void TopMenuBar::updateStates() {
  // If a holder is missing, its entries keep their last state.
  if (auto* workspace = _container.peek(workspaceProvider)) {
    _undo->setEnabled(workspace->canUndo());
    _redo->setEnabled(workspace->canRedo());
  }
  if (auto* settings = _container.peek(appSettingsProvider)) {
    const AppSettings& s = settings->state();
    // For view 1 the entries get false, true, false. setChecked doesn't emit triggered, so nothing
    // is written back to the settings.
    for (int i = 0; i < 3; ++i) _viewEntries[i]->setChecked(int(s.workspaceView) == i);
    _showLogs->setChecked(s.showLogs);
  }
}

}  // namespace halvex
