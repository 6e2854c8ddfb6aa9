/*
 * Builds three modal help dialogs: the shortcut list, the configuration tutorial and the about
 * box. They start from helpFrame, which adds the close cross and makes the dialog delete itself on
 * closing, so no caller keeps a pointer. The two long ones then get a scrolling column from
 * scrollPage and fill it from the tables in help_content, while the about box puts its few labels
 * straight into the frame's body. Small helpers and painted widgets supply the look, taking their
 * colours from the current AppTheme.
 */
#include "core/services/app_version_service.h"
#include "ui/controls/divider_line.h"
#include "ui/theme/app_theme.h"
#include "ui/dialogs/dialog_frame.h"
#include "ui/icons.h"
#include "features/workspace/presentation/widgets/dialogs/help/help_content.h"
#include "features/workspace/presentation/widgets/dialogs/help/help_dialogs.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QToolButton>
#include <QVBoxLayout>

namespace halvex {

namespace {

// Makes a wrapping label whose text is shown literally: with PlainText set, characters such as <
// or & in the content are not read as markup. The size is in pixels, so it doesn't follow the
// screen's DPI, and the colour goes in through the WindowText role, which QLabel draws its text
// with.
QLabel* text(const QString& s, QWidget* parent, int px, QColor color, bool bold = false) {
  auto* l = new QLabel(parent);
  l->setTextFormat(Qt::PlainText);
  l->setText(s);
  l->setWordWrap(true);
  QFont f = l->font();
  f.setPixelSize(px);
  f.setBold(bold);
  l->setFont(f);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, color);
  l->setPalette(pal);
  return l;
}

// The tutorial's paragraph style: 13.5 px with lines 1.6 times the size apart. Qt takes whole
// pixel sizes, so the size goes in as points; the line height needs rich text (the texts are
// our own, escaped all the same).
constexpr double kStepTextPx = 13.5;
constexpr double kStepLineHeight = 1.6;

// Starts from text() for the colour and wrapping, then replaces its 14 px size with the fractional
// one. At 96 DPI, 13.5 * 72 / 96 gives 10.125 points; the line height comes out as 13.5 * 1.6 =
// 21.6 px.
QLabel* stepText(const QString& s, QWidget* parent, const QColor& color) {
  QLabel* l = text(QString(), parent, 14, color);
  QFont f = l->font();
  f.setPointSizeF(kStepTextPx * 72.0 / l->logicalDpiY());
  l->setFont(f);
  l->setTextFormat(Qt::RichText);
  // The content is filled in last, so a percent sign followed by a digit inside it is not taken
  // for a placeholder.
  l->setText(QStringLiteral("<p style=\"line-height:%1px\">%2</p>")
                 .arg(kStepTextPx * kStepLineHeight, 0, 'f', 1)
                 .arg(s.toHtmlEscaped()));
  // The label's text is now HTML, so the accessible name carries the bare sentence.
  l->setAccessibleName(s);
  return l;
}

// Takes the colour by value and returns the changed copy, leaving the theme's own colour as it
// was. Alpha runs from 0 (clear) to 1 (solid).
QColor tint(QColor c, float alpha) {
  c.setAlphaF(alpha);
  return c;
}

// Help dialogs share one frame: title and a close cross in the header, then a divider.
DialogFrame* helpFrame(QWidget* from, const QString& title, const char* name) {
  auto* d = new DialogFrame(from, title);
  d->setObjectName(QString::fromLatin1(name));
  auto* close = new QToolButton(d);
  close->setObjectName(QStringLiteral("CloseButton"));
  close->setAutoRaise(true);
  close->setIcon(tintedIcon(QStringLiteral("close"), AppTheme::current().onSurfaceVariant, 20));
  close->setIconSize(QSize(20, 20));
  // The cross counts as a rejection, the same result as cancelling the dialog.
  QObject::connect(close, &QToolButton::clicked, d, &QDialog::reject);
  d->headerLayout()->addWidget(close);
  d->bodyLayout()->addWidget(new DividerLine(d));
  // The dialog is made with new and frees itself once closed. Code that opens one must not use the
  // pointer after that.
  d->setAttribute(Qt::WA_DeleteOnClose);
  return d;
}

// Gives back the page's layout through `column`; whatever the caller passes in is overwritten.
// Widgets the callers create with the dialog as parent become children of the page when they are
// added to this column, and so scroll with it.
QScrollArea* scrollPage(DialogFrame* d, QVBoxLayout*& column) {
  auto* scroll = new QScrollArea(d);
  scroll->setObjectName(QStringLiteral("HelpScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* page = new QWidget(scroll);
  column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 12, 0);
  column->setSpacing(10);
  // The layout is already on the page at this point, as QScrollArea requires: a layout added after
  // setWidget would not be taken into account for the page's size.
  scroll->setWidget(page);
  d->bodyLayout()->addWidget(scroll, 1);
  return scroll;
}

// A picture scaled to the page's width, in a framed box with rounded corners.
class TutorialImage : public QWidget {
 public:
  TutorialImage(const QString& path, QWidget* parent) : QWidget(parent), _renderer(path) {
    setObjectName(QStringLiteral("TutorialImage"));
    setProperty("imagePath", path);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  }
  bool hasHeightForWidth() const override { return true; }
  // Keeps the picture's proportions inside a one-pixel frame on both sides. A 1600 x 900 picture
  // at width 642 gives 640 * 900 / 1600 + 2 = 362. A picture that could not be loaded has an empty
  // default size; it gets height 0, which also avoids dividing by a zero width.
  int heightForWidth(int w) const override {
    const QSize s = _renderer.defaultSize();
    return s.isEmpty() ? 0 : int((w - 2) * double(s.height()) / s.width()) + 2;
  }
  QSize sizeHint() const override { return QSize(640, heightForWidth(640)); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    // The half-pixel inset puts the one-pixel outline on whole pixels instead of straddling two
    // rows. The same path first cuts the picture's corners and is then drawn as the frame.
    clip.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.setClipPath(clip);
    _renderer.render(&p, QRectF(rect()).adjusted(1, 1, -1, -1));
    // Clipping has to end before the outline is drawn, because the clip runs along the middle of
    // the pen and would cut away its outer half.
    p.setClipping(false);
    p.setPen(QPen(AppTheme::current().outlineVariant, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clip);
  }

 private:
  mutable QSvgRenderer _renderer;
};

// A tinted panel with a one-pixel border and rounded corners.
class TintedBox : public QFrame {
 public:
  TintedBox(QColor fill, QColor border, QWidget* parent) : QFrame(parent), _fill(fill), _border(border) {
    setObjectName(QStringLiteral("TintedBox"));
    // Reserves the border's pixel, so a layout set on the box starts inside the line; the margins
    // of that layout come on top.
    setContentsMargins(1, 1, 1, 1);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(_border, 1));
    p.setBrush(_fill);
    // The radius belongs to the middle of the pen: 7.5 plus half a pixel gives an outer corner of
    // 8, the same as the tutorial pictures have.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
  }

 private:
  QColor _fill, _border;
};

QWidget* box(QWidget* parent, QColor fill, QColor border) { return new TintedBox(fill, border, parent); }

// A key as a keycap: a rounded box with a heavier lower edge.
class KeyBadge : public QLabel {
 public:
  KeyBadge(const QString& caption, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("KeyBadge"));
    setTextFormat(Qt::PlainText);
    setText(caption);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(12);
    setFont(f);
    // Single characters and the arrow group get the tighter padding. "A" ends up with margins of 9
    // left, 3 top, 13 right and 4 bottom; a longer caption such as "Ctrl" with 11, 3, 15 and 4.
    const bool narrow = caption.size() == 1 || caption == QStringLiteral("↑ ↓ ← →");
    const int padding = narrow ? 8 : 10;
    // The border (1 px, 2 px below) and the padding around the caption; the caption stands
    // 3 px further in and the cap is 4 px wider on the right, as the keycaps have always been.
    setContentsMargins(1 + padding, 1 + 2, 1 + padding + 4, 2 + 2);
    setIndent(3);
    applyColors();
  }

 protected:
  void changeEvent(QEvent* event) override {
    // Reached again through applyColors itself, since setPalette sends another PaletteChange; the
    // comparison there ends the loop.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) applyColors();
    QLabel::changeEvent(event);
  }
  void paintEvent(QPaintEvent* event) override {
    const ColorScheme& c = AppTheme::current();
    {
      // This painter lives in its own block so that it is finished before QLabel::paintEvent opens
      // another one on the same widget; Qt allows one active painter per device.
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      // The border colour underneath, the face over it: the lower edge shows 2 px of it.
      p.setBrush(c.outline);
      p.drawRoundedRect(QRectF(rect()), 4, 4);
      p.setBrush(c.surfaceContainerHighest);
      p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -2), 3, 3);
    }
    QLabel::paintEvent(event);
  }

 private:
  void applyColors() {
    QPalette pal = palette();
    const QColor ink = AppTheme::current().onSurface;
    // Leaves when the ink is already right. Without this check each setPalette would lead back
    // here through changeEvent.
    if (pal.color(QPalette::WindowText) == ink) return;
    pal.setColor(QPalette::WindowText, ink);
    setPalette(pal);
  }
};

}  // namespace

// Each section becomes a coloured title followed by one line per shortcut, with the keycaps on the
// left and the description on the right.
void showKeyboardShortcutsDialog(ProviderContainer&, QWidget* from) {
  DialogFrame* d = helpFrame(from, QStringLiteral("键盘快捷键"), "KeyboardShortcutsDialog");
  d->resize(560, 620);
  d->setFixedSize(560, 620);
  QVBoxLayout* column = nullptr;
  scrollPage(d, column);
  const ColorScheme& c = AppTheme::current();
  for (const auto& section : help::shortcutSections()) {
    auto* title = text(section.title.toUpper(), d, 11, c.primary, true);
    title->setObjectName(QStringLiteral("ShortcutSection"));
    column->addSpacing(6);
    column->addWidget(title);
    for (const auto& row : section.rows) {
      auto* line = new QWidget(d);
      line->setObjectName(QStringLiteral("ShortcutRow"));
      auto* h = new QHBoxLayout(line);
      h->setContentsMargins(0, 2, 0, 2);
      auto* keys = new QWidget(line);
      // One fixed width for the key column in all lines, so the descriptions begin at the same x
      // however many keycaps stand before them.
      keys->setFixedWidth(220);
      auto* kh = new QHBoxLayout(keys);
      kh->setContentsMargins(0, 0, 0, 0);
      kh->setSpacing(4);
      for (const QString& key : row.keys) kh->addWidget(new KeyBadge(key, keys));
      kh->addStretch(1);
      h->addWidget(keys);
      auto* desc = text(row.description, line, 13, c.onSurface);
      desc->setObjectName(QStringLiteral("ShortcutDescription"));
      h->addWidget(desc, 1);
      column->addWidget(line);
    }
  }
  // Takes up spare height below the last line; otherwise a short list would be spread over the
  // whole page.
  column->addStretch(1);
  d->openModal();
}

// Turns the tutorial's elements into widgets in their listed order, choosing the widget by the
// element's kind.
void showConfigTutorialDialog(ProviderContainer&, QWidget* from) {
  DialogFrame* d = helpFrame(from, QStringLiteral("配置教程"), "ConfigTutorialDialog");
  d->setFixedSize(760, 680);
  QVBoxLayout* column = nullptr;
  scrollPage(d, column);
  const ColorScheme& c = AppTheme::current();
  bool firstSection = true;
  for (const auto& e : help::tutorialElements()) {
    // Every case has to set `w`, because the lines after the switch use it without a check. A new
    // kind needs its own case here.
    QWidget* w = nullptr;
    switch (e.kind) {
      case help::TutorialKind::heading:
        w = text(e.text, d, 22, c.onSurface, true);
        break;
      case help::TutorialKind::subtitle:
        w = text(e.text, d, 14, c.onSurfaceVariant);
        break;
      case help::TutorialKind::sectionTitle:
        // Extra space separates a section from the one before it, so the first title goes without.
        if (!firstSection) column->addSpacing(14);
        firstSection = false;
        w = text(e.text, d, 16, c.primary, true);
        break;
      case help::TutorialKind::step:
        w = stepText(e.text, d, c.onSurface);
        break;
      case help::TutorialKind::bullet: {
        w = new QWidget(d);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(16, 0, 0, 0);
        h->setSpacing(10);
        auto* dot = new QLabel(w);
        dot->setPixmap(tintedPixmap(QStringLiteral("dot"), c.primary, 6, d->devicePixelRatioF()));
        h->addWidget(dot, 0, Qt::AlignTop | Qt::AlignHCenter);
        // Lowers the dot to the first text line: 7 px plus half of its 6 px puts the centre at 10
        // px, close to the middle of a 21.6 px line. With top alignment it stays there when the
        // bullet wraps.
        dot->setContentsMargins(0, 7, 0, 0);
        h->addWidget(stepText(e.text, w, c.onSurface), 1);
        break;
      }
      case help::TutorialKind::image:
        // For this kind the element's text is the path of the picture, not something to display.
        w = new TutorialImage(e.text, d);
        break;
      case help::TutorialKind::notice: {
        // The heading comes from `text` and the ticked lines below it from `lines`. Fill and
        // border are the same primary colour at two strengths.
        w = box(d, tint(c.primary, 0.10f), tint(c.primary, 0.35f));
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(16, 12, 16, 12);
        v->addWidget(text(e.text, w, 14, c.primary, true));
        for (const QString& line : e.lines) {
          auto* h = new QHBoxLayout;
          auto* check = new QLabel(w);
          check->setPixmap(tintedPixmap(QStringLiteral("check"), c.primary, 16, d->devicePixelRatioF()));
          h->addWidget(check, 0, Qt::AlignTop);
          h->addWidget(text(line, w, 14, c.onSurface), 1);
          v->addLayout(h);
        }
        break;
      }
      case help::TutorialKind::warning: {
        const QColor err = AppTheme::status().error;
        w = box(d, tint(err, 0.10f), tint(err, 0.40f));
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(16, 12, 16, 12);
        auto* icon = new QLabel(w);
        icon->setPixmap(tintedPixmap(QStringLiteral("warning"), err, 20, d->devicePixelRatioF()));
        h->addWidget(icon, 0, Qt::AlignTop);
        h->addWidget(text(e.text, w, 14, c.onSurface), 1);
        break;
      }
    }
    // Stored as a plain int, so the kind of a finished widget can be read back without knowing its
    // class.
    w->setProperty("tutorialKind", int(e.kind));
    column->addWidget(w);
  }
  column->addStretch(1);
  d->openModal();
}

void showAboutDialog(ProviderContainer&, QWidget* from) {
  DialogFrame* d = helpFrame(from, QStringLiteral("关于"), "AppAboutDialog");
  // Only the width is set here, unlike in the other two dialogs, which scroll inside a fixed size.
  d->setFixedWidth(400);
  const ColorScheme& c = AppTheme::current();
  auto* nameRow = new QHBoxLayout;
  nameRow->setSpacing(10);
  auto* name = text(QStringLiteral("Halvex"), d, 26, c.onSurface, true);
  // text() turns wrapping on; in this row the name and the version must each stay on one line.
  // Aligning both by baseline lets the 26 px and 14 px texts stand on a common line.
  name->setWordWrap(false);
  nameRow->addWidget(name, 0, Qt::AlignBaseline);
  auto* version = text(AppVersionService::currentVersion(), d, 14, c.primary);
  version->setObjectName(QStringLiteral("AboutVersion"));
  version->setWordWrap(false);
  nameRow->addWidget(version, 0, Qt::AlignBaseline);
  nameRow->addStretch(1);
  d->bodyLayout()->addLayout(nameRow);
  d->bodyLayout()->addWidget(new DividerLine(d));
  // 13 px: the sentence fits the box's one line (at 14 px its last character wrapped alone).
  auto* desc = text(QStringLiteral("Halvex - 用于控制和监控电脑以及投影机群的桌面应用程序"), d, 13, c.onSurfaceVariant);
  desc->setObjectName(QStringLiteral("AboutDescription"));
  d->bodyLayout()->addWidget(desc);
  d->openModal();
}

}  // namespace halvex
