#pragma once

#include <QComboBox>
#include <QIcon>
#include <QList>
#include <functional>
#include <optional>

namespace halvex {

// The drop-down of a `DropdownRow`: rounded ends, the current caption (and picture), and a
// list that opens no taller than its menu height.
class DropdownCombo : public QComboBox {
  Q_OBJECT
 public:
  // The picture of an entry: asked for when the list first opens (the entry shown in the box
  // when it is drawn), so a list that is never opened makes none. A provider the box asks,
  // not an event: it returns the picture.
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

}  // namespace halvex
