#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace halvex {

// A text field of a form: its label above (in the primary colour, in the error colour while a
// rule message shows), the field, and the rule message under it.
class FormField : public QWidget {
  Q_OBJECT
 public:
  FormField(const QString& label, QWidget* parent = nullptr);

  QLineEdit* edit() const { return _edit; }
  QString text() const;
  void setText(const QString& text);
  // Shown masked.
  void setMasked(bool masked);
  // Typed or pasted characters other than digits are dropped.
  void setDigitsOnly();

  void setError(const std::optional<QString>& error);
  QString error() const;  // empty when none shows
  QString labelText() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void applyColors();

  QLabel* _label;
  QLineEdit* _edit;
  QLabel* _error;
};

// Draws the widget's text in `color` (labels, check boxes).
void setTextColor(QWidget* widget, const QColor& color);

// A label of plain text in `pixelSize` pixels (0: the default size), of `weight`, in `color`.
QLabel* makeTextLabel(const QString& text, QWidget* parent, int pixelSize, QFont::Weight weight, const QColor& color);
// A one-pixel line in the outline colour.
QFrame* makeDivider(QWidget* parent);
// A frameless vertical scroll area over `content`, showing the dialog's own background.
QScrollArea* makeScrollArea(QWidget* content, QWidget* parent);

// A row for a form's buttons, pushed to the right by a stretch.
QHBoxLayout* makeButtonRow();

// An information or warning line: a small icon and a text.
QWidget* makeHintLine(const QString& icon, const QString& text, bool warning, QWidget* parent);

}  // namespace halvex
