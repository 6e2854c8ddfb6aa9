#include "features/workspace/presentation/widgets/canvas/projector_card_menu.h"

#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <QTimer>

#include "ui/theme/app_theme.h"
#include "ui/icons.h"

namespace halvex {

namespace {

const char* const currentProperty = "halvexCurrentGroup";
const char* const dangerProperty = "halvexDanger";

// The menu itself, with the delete entry drawn in the error colour.
class CardMenu : public QMenu {
 public:
  using QMenu::QMenu;

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
    QMenu::initStyleOption(option, action);
    if (!action->property(dangerProperty).toBool()) return;
    const QColor error = AppTheme::current().error;
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
      option->palette.setColor(QPalette::Active, role, error),
          option->palette.setColor(QPalette::Inactive, role, error);
  }
};

// The group submenu: a check mark in the primary colour at the right of the projector's group.
class GroupSubmenu : public QMenu {
 public:
  using QMenu::QMenu;
  static constexpr int checkSize = 16;
  static constexpr int checkRoom = checkSize + 16;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QMenu::paintEvent(event);
    QPainter p(this);
    const QPixmap check =
        tintedPixmap(QStringLiteral("check"), AppTheme::current().primary, checkSize, devicePixelRatioF());
    for (QAction* a : actions()) {
      if (!a->property(currentProperty).toBool()) continue;
      const QRect r = actionGeometry(a);
      p.drawPixmap(r.right() - checkRoom + 4, r.center().y() - checkSize / 2, check);
    }
  }
};

// A menu symbol, drawn in the highlight's text colour on the highlighted row.
QIcon menuIcon(const QString& name, const QColor& color) {
  QIcon icon = tintedIcon(name, color, 18);
  for (qreal dpr : {1.0, 2.0})
    icon.addPixmap(tintedPixmap(name, AppTheme::current().onPrimary, 18, dpr), QIcon::Active);
  return icon;
}

// Menus stand out from the page behind them.
void liftFromPage(QMenu* menu) {
  const ColorScheme& c = AppTheme::current();
  QPalette pal = menu->palette();
  pal.setColor(QPalette::Window, c.surfaceContainerHigh);
  pal.setColor(QPalette::Base, c.surfaceContainerHigh);
  menu->setPalette(pal);
}

QIcon dotIcon(const QColor& color) {
  QIcon icon;
  for (qreal dpr : {1.0, 2.0}) {
    QPixmap pm(QSize(16, 16) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(2, 2, 12, 12));
    icon.addPixmap(pm);
  }
  return icon;
}

// Every entry goes through here: the menu closes, then the action runs.
QAction* addEntry(QMenu* menu, QMenu* top, QWidget* context, const QIcon& icon, const QString& caption,
                  const std::function<void()>& action) {
  QAction* a = menu->addAction(icon, caption);
  QObject::connect(a, &QAction::triggered, menu, [top, context = QPointer<QWidget>(context), action] {
    top->close();
    if (action && context) QTimer::singleShot(0, context.data(), action);
  });
  return a;
}

}  // namespace

QMenu* createProjectorCardMenu(QWidget* parent, const ProjectorCardActions& actions) {
  const ColorScheme& c = AppTheme::current();
  const QColor iconColor = c.onSurfaceVariant;
  auto icon = [&](const char* name) { return menuIcon(QString::fromLatin1(name), iconColor); };

  auto* menu = new CardMenu(parent);
  menu->setObjectName(QStringLiteral("ProjectorCardMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // A click beside the menu only closes it; it is not passed on to the canvas.
  menu->setAttribute(Qt::WA_NoMouseReplay);
  liftFromPage(menu);
  addEntry(menu, menu, parent, icon("edit"), QStringLiteral("编辑"), actions.onEdit);
  addEntry(menu, menu, parent, icon("canvas_brightness"), QStringLiteral("亮度控制"), actions.onBrightness);
  addEntry(menu, menu, parent, icon("canvas_palette"), QStringLiteral("色彩校正"), actions.onColorCorrection);
  addEntry(menu, menu, parent, icon("canvas_geometry"), QStringLiteral("几何校正"), actions.onGeometry);
  addEntry(menu, menu, parent, icon("canvas_browser"), QStringLiteral("在浏览器中打开"), actions.onOpenWebPage);
  menu->addSeparator();
  QAction* selectGroup = addEntry(menu, menu, parent, icon("canvas_select_group"), QStringLiteral("选择分组中所有"),
                                  actions.onSelectGroup);
  selectGroup->setEnabled(static_cast<bool>(actions.onSelectGroup));

  auto* groups = new GroupSubmenu(QStringLiteral("分配到分组"), menu);
  groups->setObjectName(QStringLiteral("GroupSubmenu"));
  groups->setIcon(icon("group"));
  liftFromPage(groups);
  const QList<GroupMenuEntry> entries = actions.groupMenuBuilder ? actions.groupMenuBuilder() : QList<GroupMenuEntry>{};
  for (const GroupMenuEntry& e : entries) {
    switch (e.kind) {
      case GroupMenuEntry::Kind::divider:
        groups->addSeparator();
        break;
      case GroupMenuEntry::Kind::group: {
        // "&" in a group's name is a letter, not a keyboard accelerator.
        QString caption = e.caption;
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = addEntry(groups, menu, parent, dotIcon(e.color), caption, e.action);
        a->setProperty(currentProperty, e.current);
        break;
      }
      case GroupMenuEntry::Kind::newGroup:
        addEntry(groups, menu, parent, icon("plus"), e.caption, e.action);
        break;
      case GroupMenuEntry::Kind::removeFromGroup:
        addEntry(groups, menu, parent, icon("close"), e.caption, e.action);
        break;
    }
  }
  groups->setMinimumWidth(groups->sizeHint().width() + GroupSubmenu::checkRoom);
  menu->addMenu(groups);
  menu->addSeparator();
  QAction* del = addEntry(menu, menu, parent, menuIcon(QStringLiteral("delete"), c.error), QStringLiteral("删除"),
                          actions.onDelete);
  del->setProperty(dangerProperty, true);
  return menu;
}

}  // namespace halvex
