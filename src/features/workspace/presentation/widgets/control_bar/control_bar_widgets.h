#pragma once

#include "features/workspace/presentation/widgets/control_bar/control_bar_tables.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QIcon>
#include <QPixmap>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace halvex {

// The buttons of the control bar, painted from the theme in effect so that a change of look
// needs no restyling. None of them takes keyboard focus: the canvas keeps the arrow keys.
class BarButton : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Kind {
    outlined,  // a caption (and an optional symbol before it) in an outlined box
    square,    // a symbol alone in an outlined square (the lens pad)
    flat,      // a symbol alone without outline (edit, delete)
  };

  explicit BarButton(Kind kind, QWidget* parent = nullptr);
  BarButton(const QString& caption, QWidget* parent = nullptr);

  // A symbol of assets/icons (tinted in the theme's icon colour) ...
  void setSymbol(const QString& iconName, int size);
  // ... or a picture drawn as it is (the test-pattern thumbnails).
  void setPicture(const QString& resourcePath, int size);
  void clearSymbol();
  QString symbol() const { return _symbol; }
  QString picture() const { return _picture; }
  // A caption in small text shrunk to fit (a favourite without a picture).
  void setSmallCaption(bool small) { _smallCaption = small; update(); }
  // Dimmed though enabled (an empty favourite that may not store now is disabled instead).
  void setAccent(bool accent) { _accent = accent; update(); }

  // The keyboard modifiers held when the last click was released.
  Qt::KeyboardModifiers clickModifiers() const { return _clickModifiers; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QPixmap symbolPixmap(const QColor& color) const;

  Kind _kind;
  QString _symbol;
  QString _picture;
  int _symbolSize = 18;
  bool _smallCaption = false;
  bool _accent = false;
  bool _hovered = false;
  Qt::KeyboardModifiers _clickModifiers;
  mutable QPixmap _cache;
  mutable QString _cacheKey;
};

// `_SvgBtn`: a 40 x 40 outlined square with a 20 x 20 lens-shift arrow; disabled while it has
// no press action.
class _SvgBtn : public BarButton {
  Q_OBJECT
 public:
  _SvgBtn(const QString& asset, QWidget* parent = nullptr);
  QString asset() const { return _asset; }

 private:
  QString _asset;
};

// A section title in the primary colour with a thin rule to the right edge; a collapsible
// one has an arrow before it and toggles on a click anywhere on it.
class SectionHeader : public QWidget {
  Q_OBJECT
 public:
  SectionHeader(const QString& title, bool collapsible, QWidget* parent = nullptr);
  QString title() const { return _title; }
  bool isCollapsible() const { return _collapsible; }
  bool isExpanded() const { return _expanded; }
  void setExpanded(bool expanded);

  QSize sizeHint() const override;

 Q_SIGNALS:
  void toggled(bool expanded);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString _title;
  bool _collapsible;
  bool _expanded = false;
};

// The drop-down of a `_DropdownRow`: rounded ends, the current caption (and picture), and a
// list that opens no taller than its menu height.
class DropdownCombo : public QComboBox {
  Q_OBJECT
 public:
  // The picture of an entry: asked for when the list first opens (the entry shown in the box
  // when it is drawn), so a list that is never opened makes none.
  using IconSource = std::function<std::optional<QIcon>(int index)>;

  DropdownCombo(int menuHeight, QWidget* parent = nullptr);
  int menuHeight() const { return _menuHeight; }
  void setIconSource(IconSource source);
  void showPopup() override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void loadIcon(int index);

  int _menuHeight;
  bool _hovered = false;
  IconSource _iconSource;
  QList<bool> _iconAsked;
};

// `_DropdownRow`: an optional small label, the drop-down over a table of command to caption,
// and "设置" beside it. Choosing an entry reports its command; "设置" runs the set action,
// disabled while there is none.
class _DropdownRow : public QWidget {
  Q_OBJECT
 public:
  using IconBuilder = std::function<std::optional<QIcon>(const QString& command)>;

  _DropdownRow(const std::optional<QString>& label, const QList<CommandChoice>& items, const QString& value,
               std::function<void(QString)> onChanged, int menuHeight = 250, IconBuilder iconBuilder = {},
               QWidget* parent = nullptr);

  // The stored command shown in the list.
  void setValue(const QString& command);
  QString value() const { return _value; }
  // Absent (empty) while the control bar is not enabled.
  void setOnSet(std::function<void()> onSet);

  DropdownCombo* combo() const { return _combo; }
  BarButton* setButton() const { return _set; }
  QLabel* label() const { return _label; }

 private:
  QList<CommandChoice> _items;
  QString _value;
  std::function<void(QString)> _onChanged;
  std::function<void()> _onSet;
  QLabel* _label = nullptr;
  DropdownCombo* _combo;
  BarButton* _set;
};

// The tab strip over the bar's three tabs, 36 high.
class BarTabStrip : public QWidget {
  Q_OBJECT
 public:
  BarTabStrip(const QStringList& tabs, QWidget* parent = nullptr);
  int currentIndex() const { return _current; }
  void setCurrentIndex(int index);
  QStringList tabs() const { return _tabs; }
  QRect tabRect(int index) const;

  QSize sizeHint() const override;

 Q_SIGNALS:
  void currentChanged(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QStringList _tabs;
  int _current = 0;
};

// The scrolling column of a tab: no frame, no keyboard focus, a thin scroll bar in the
// theme's colours.
class BarScrollArea : public QScrollArea {
  Q_OBJECT
 public:
  explicit BarScrollArea(QWidget* parent = nullptr);
  void setWidget(QWidget* widget);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void styleScrollBar();
  QString _styledFor;
};

// One line of plain text cut with an ellipsis when too long.
class ElidedLabel : public QWidget {
  Q_OBJECT
 public:
  enum class Tone { normal, dimmed, error };
  explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);
  void setText(const QString& text);
  QString text() const { return _text; }
  // The text as drawn now (with the ellipsis when cut).
  QString shownText() const;
  void setTone(Tone tone);
  Tone tone() const { return _tone; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString _text;
  Tone _tone = Tone::normal;
};

}  // namespace halvex
