/*
 * Builds a projector's context menu and its group submenu in one go, in the constructor, from the
 * group entries passed in. Choosing an entry closes the whole menu and then emits one signal; the
 * work itself is left to whoever is connected. What the drawing code must know about an entry
 * travels as a dynamic property on its action: the constructor sets it, and the submenu's paint
 * event or initStyleOption reads it back.
 */
#include "features/workspace/presentation/widgets/canvas/projector_card_menu.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include "ui/icons.h"
#include "ui/theme/app_theme.h"

namespace halvex {

namespace {

// An action without the property reads as false, so only the entries concerned need to set it.
const char* const currentProperty = "halvexCurrentGroup";
const char* const dangerProperty = "halvexDanger";

// The group submenu: a check mark in the primary colour at the right of the projector's group.
class GroupSubmenu : public QMenu {
 public:
  using QMenu::QMenu;
  static constexpr int checkSize = 16;
  // The mark's 16 pixels and 16 more around it; the constructor widens the submenu by this much so
  // that the mark has a place beside the captions.
  static constexpr int checkRoom = checkSize + 16;

 protected:
  void paintEvent(QPaintEvent* event) override {
    // The base class paints the rows first; drawn earlier, the mark would be covered by them.
    QMenu::paintEvent(event);
    QPainter p(this);
    const QPixmap check =
        tintedPixmap(QStringLiteral("check"), AppTheme::current().primary, checkSize, devicePixelRatioF());
    for (QAction* a : actions()) {
      if (!a->property(currentProperty).toBool()) continue;
      const QRect r = actionGeometry(a);
      // The mark starts 28 pixels left of the row's right edge: with the edge at 199 it starts at
      // 171 and is 16 wide, which leaves a small margin.
      p.drawPixmap(r.right() - checkRoom + 4, r.center().y() - checkSize / 2, check);
    }
  }
};

// A menu symbol, drawn in the highlight's text colour on the highlighted row.
QIcon menuIcon(const QString& name, const QColor& color) {
  QIcon icon = tintedIcon(name, color, 18);
  // Without pixmaps of its own for the Active mode, QIcon would derive the highlighted look from
  // the normal colour. Both common pixel ratios are supplied to keep it sharp.
  for (qreal dpr : {1.0, 2.0})
    icon.addPixmap(tintedPixmap(name, AppTheme::current().onPrimary, 18, dpr), QIcon::Active);
  return icon;
}

// Menus stand out from the page behind them.
void liftFromPage(QMenu* menu) {
  const ColorScheme& c = AppTheme::current();
  // Works on a copy of the menu's palette, so the roles not set here keep their colours.
  QPalette pal = menu->palette();
  pal.setColor(QPalette::Window, c.surfaceContainerHigh);
  pal.setColor(QPalette::Base, c.surfaceContainerHigh);
  menu->setPalette(pal);
}

QIcon dotIcon(const QColor& color) {
  QIcon icon;
  for (qreal dpr : {1.0, 2.0}) {
    QPixmap pm(QSize(16, 16) * dpr);
    // Set before the painter is made, so the drawing below stays in 16 by 16 logical units: at
    // ratio 2 the pixmap has 32 by 32 pixels and the 12 unit dot covers 24 of them.
    pm.setDevicePixelRatio(dpr);
    // A new pixmap's content is undefined, so the area around the dot has to be cleared.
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

// Every entry goes through here: the whole menu closes, then `chosen` says what was asked for.
template <typename Emit>
QAction* addEntry(QMenu* menu, ProjectorCardMenu* top, const QIcon& icon, const QString& caption, Emit chosen) {
  QAction* a = menu->addAction(icon, caption);
  // The receiver is the top menu even for a submenu's entry, so the connection ends with it.
  // Closing deletes the menu only later, from the event loop, so it still exists when `chosen`
  // emits its signal.
  QObject::connect(a, &QAction::triggered, top, [top, chosen] {
    top->close();
    chosen();
  });
  return a;
}

}  // namespace

ProjectorCardMenu::ProjectorCardMenu(bool groupSelectable, const QList<GroupMenuEntry>& groupEntries, QWidget* parent)
    : QMenu(parent) {
  const ColorScheme& c = AppTheme::current();
  const QColor iconColor = c.onSurfaceVariant;
  auto icon = [&](const char* name) { return menuIcon(QString::fromLatin1(name), iconColor); };
  // Wraps a signal without arguments as the callable that addEntry expects; groupChosen carries an
  // id and needs its own lambda below.
  const auto emitting = [this](void (ProjectorCardMenu::*signal)()) {
    return [this, signal] { Q_EMIT(this->*signal)(); };
  };

  setObjectName(QStringLiteral("ProjectorCardMenu"));
  // The menu must therefore be created with new, and a pointer to it must not be used after it has
  // closed.
  setAttribute(Qt::WA_DeleteOnClose);
  // A click beside the menu only closes it; it is not passed on to the canvas.
  setAttribute(Qt::WA_NoMouseReplay);
  liftFromPage(this);
  addEntry(this, this, icon("edit"), QStringLiteral("编辑"), emitting(&ProjectorCardMenu::editRequested));
  addEntry(this, this, icon("canvas_brightness"), QStringLiteral("亮度控制"),
           emitting(&ProjectorCardMenu::brightnessRequested));
  addEntry(this, this, icon("canvas_palette"), QStringLiteral("色彩校正"),
           emitting(&ProjectorCardMenu::colorCorrectionRequested));
  addEntry(this, this, icon("canvas_geometry"), QStringLiteral("几何校正"),
           emitting(&ProjectorCardMenu::geometryRequested));
  addEntry(this, this, icon("canvas_browser"), QStringLiteral("在浏览器中打开"),
           emitting(&ProjectorCardMenu::webPageRequested));
  addSeparator();
  QAction* selectGroup = addEntry(this, this, icon("canvas_select_group"), QStringLiteral("选择分组中所有"),
                                  emitting(&ProjectorCardMenu::selectGroupRequested));
  // The entry stays visible but greyed out, so the menu keeps the same layout for every projector.
  selectGroup->setEnabled(groupSelectable);

  auto* groups = new GroupSubmenu(QStringLiteral("分配到分组"), this);
  groups->setObjectName(QStringLiteral("GroupSubmenu"));
  groups->setIcon(icon("group"));
  liftFromPage(groups);
  // Entries appear in the order of the list, dividers included, so whoever fills the list decides
  // the layout.
  for (const GroupMenuEntry& e : groupEntries) {
    switch (e.kind) {
      case GroupMenuEntry::Kind::divider:
        groups->addSeparator();
        break;
      case GroupMenuEntry::Kind::group: {
        // "&" in a group's name is a letter, not a keyboard accelerator.
        QString caption = e.caption;
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The id is copied into the lambda, because the list is only a reference and may be gone
        // when the entry is chosen.
        QAction* a =
            addEntry(groups, this, dotIcon(e.color), caption, [this, id = e.groupId] { Q_EMIT groupChosen(id); });
        a->setProperty(currentProperty, e.current);
        break;
      }
      case GroupMenuEntry::Kind::newGroup:
        addEntry(groups, this, icon("plus"), e.caption, emitting(&ProjectorCardMenu::newGroupRequested));
        break;
      case GroupMenuEntry::Kind::removeFromGroup:
        addEntry(groups, this, icon("close"), e.caption, emitting(&ProjectorCardMenu::removeFromGroupRequested));
        break;
    }
  }
  // Has to follow the loop, since the size hint depends on the entries: a hint of 140 gives a
  // minimum width of 172.
  groups->setMinimumWidth(groups->sizeHint().width() + GroupSubmenu::checkRoom);
  addMenu(groups);
  addSeparator();
  // The icon gets its error colour here; the caption gets it in initStyleOption, through the
  // property set below.
  QAction* del = addEntry(this, this, menuIcon(QStringLiteral("delete"), c.error), QStringLiteral("删除"),
                          emitting(&ProjectorCardMenu::deleteRequested));
  del->setProperty(dangerProperty, true);
}

// The delete entry is drawn in the error colour.
void ProjectorCardMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  // The base class fills in the option, palette included, so it must run before the colours are
  // replaced.
  QMenu::initStyleOption(option, action);
  if (!action->property(dangerProperty).toBool()) return;
  const QColor error = AppTheme::current().error;
  // Styles differ in the role they take for menu text, so all three are set. HighlightedText is
  // left as it is, and so is the Disabled group.
  for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
    option->palette.setColor(QPalette::Active, role, error);
    option->palette.setColor(QPalette::Inactive, role, error);
  }
}

}  // namespace halvex
