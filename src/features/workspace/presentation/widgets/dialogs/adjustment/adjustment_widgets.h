#pragma once

// Small builders the adjustment dialogs share: icon buttons, captions, notices, the loading page.

#include <QColor>
#include <QString>

class QAbstractButton;
class QLabel;
class QToolButton;
class QWidget;

namespace halvex {

class DialogFrame;

// A small flat button showing one of our icons; it takes no focus.
QToolButton* iconButton(const QString& icon, const QColor& color, QWidget* parent);
// The close button at the right of a dialog's title; it closes the dialog as cancel does.
QAbstractButton* addHeaderCloseButton(DialogFrame* dialog);
// Centred, dimmed plain text (a disabled mode's notice).
QLabel* dimmedNotice(const QString& text, QWidget* parent);
// A caption in plain text; bold for headings.
QLabel* captionLabel(const QString& text, bool bold, QWidget* parent);
// A busy indicator centred in a page of its own.
QWidget* busyPage(QWidget* parent);

}  // namespace halvex
