#pragma once

#include <QPushButton>
#include <QString>

namespace halvex {

// The application's one button: painted from the theme's roles at every paint (no style
// sheet), so a change of look needs no restyling. Its kind says how it looks; the control
// bar's, the toolbars' and the dialogs' buttons are kinds of it. A push button, so that
// dialogs and tests reach every button the same way.
//
// Focus, cursor and size are as each kind has them by default; callers set object names and
// change focus where they need to.
class PaintedButton : public QPushButton {
  Q_OBJECT
 public:
  enum class Kind {
    // The control bar's (13 px medium captions, 8 px corners, never take the focus).
    outlined,  // a caption (and an optional symbol before it) in an outlined box
    square,    // a symbol alone in an outlined square (the lens pad)
    flat,      // a symbol alone without outline, a round hover (edit, delete)
    // The main toolbar's pills: a symbol and 6 px from it the caption, 34 high.
    pillFilled,    // the primary colour, for the main action of a group
    pillOutlined,  // outlined, the caption in the primary colour
    pillDanger,    // the error red with white text
    // The segments of a switch between views; the checked one filled.
    segmentFirst,
    segmentMiddle,
    segmentLast,
    // The computer toolbar's actions: filled in a status colour, 32 high.
    statusOnline,   // white text on the online green
    statusError,    // white text on the error red
    statusWarning,  // black text on the warning amber
    // The buttons of a dialog's bottom row, 34 high, caption (and icon) centred.
    dialogText,
    dialogOutlined,
    dialogFilled,
    dialogDestructive,
  };

  explicit PaintedButton(Kind kind, const QString& caption = {}, QWidget* parent = nullptr);

  Kind kind() const { return _kind; }

  // A symbol of assets/icons, tinted in the kind's content colour ...
  void setSymbol(const QString& iconName, int size);
  // ... or a picture drawn as it is (the test-pattern thumbnails).
  void setPicture(const QString& resourcePath, int size);
  void clearSymbol();
  QString symbol() const { return _symbol; }
  QString picture() const { return _picture; }
  int symbolSize() const { return _symbolSize; }
  // A caption in small text shrunk to fit (a favourite without a picture; outlined only).
  void setSmallCaption(bool small);
  // In the primary colour though enabled ("运行", "添加命令"; the control bar's kinds).
  void setAccent(bool accent);

  // The keyboard modifiers held when the last click was released.
  Qt::KeyboardModifiers clickModifiers() const { return _clickModifiers; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  // Takes the kind's focus, size policy, height and font.
  void applyKind();
  bool isBarKind() const;
  bool isPillKind() const;
  bool isSegmentKind() const;
  bool isStatusKind() const;
  QPixmap symbolPixmap(const QColor& color, int size) const;
  void paintBarKind(QPainter& p);
  void paintPill(QPainter& p);
  void paintSegment(QPainter& p);
  void paintStatus(QPainter& p);
  void paintDialogKind(QPainter& p);
  // A symbol and 6 px from it the caption, from x (the toolbar's pills and segments).
  int symbolAndCaptionWidth() const;
  void paintSymbolAndCaption(QPainter& p, int x, const QColor& colour);

  Kind _kind;
  QString _symbol;
  QString _picture;
  int _symbolSize = 18;
  bool _smallCaption = false;
  bool _accent = false;
  Qt::KeyboardModifiers _clickModifiers;
};

}  // namespace halvex
