/*
 * Builds small ready-styled Qt widgets and returns each as a raw pointer owned by the parent or
 * dialog passed in. Fonts and palettes are taken from the new widget, changed and set back, so
 * what isn't touched keeps its inherited value. The dimmed theme colour is read once, during the
 * call.
 */
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_widgets.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/controls/busy_spinner.h"
#include "ui/dialogs/dialog_frame.h"
#include "ui/icons.h"
#include "ui/theme/app_theme.h"

namespace halvex {

QToolButton* iconButton(const QString& icon, const QColor& color, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::NoFocus);
  button->setIcon(tintedIcon(icon, color, 20));
  button->setIconSize(QSize(20, 20));
  button->setFixedSize(32, 32);
  return button;
}

QAbstractButton* addHeaderCloseButton(DialogFrame* dialog) {
  auto* close = iconButton(QStringLiteral("close"), AppTheme::current().onSurfaceVariant, dialog);
  close->setObjectName(QStringLiteral("DialogClose"));
  close->setToolTip(QStringLiteral("关闭"));
  // Goes through `reject`, as Escape does, so both ways of closing take the same path.
  QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::reject);
  dialog->headerLayout()->addWidget(close, 0, Qt::AlignTop);
  return close;
}

QLabel* dimmedNotice(const QString& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  // The format is set before the text, so that a text with `<` in it is never taken for rich text.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  QFont f = label->font();
  f.setPixelSize(14);
  label->setFont(f);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, AppTheme::current().onSurfaceVariant);
  label->setPalette(pal);
  return label;
}

QLabel* captionLabel(const QString& text, bool bold, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  QFont f = label->font();
  f.setPixelSize(13);
  if (bold) f.setWeight(QFont::Bold);
  label->setFont(f);
  return label;
}

QWidget* busyPage(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* column = new QVBoxLayout(page);
  // Equal stretches above and below keep the spinner at mid-height whatever the page's size.
  column->addStretch(1);
  column->addWidget(new BusySpinner(BusySpinner::Variant::page, 36, page), 0, Qt::AlignCenter);
  column->addStretch(1);
  return page;
}

}  // namespace halvex
