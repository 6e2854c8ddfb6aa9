#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace halvex {

// One counter: the icon in its colour, 6 px, the label in the muted text colour, 4 px, the
// count in bold.
class StatItem : public QWidget {
 public:
  // `color` gives the icon's colour from the theme in effect.
  StatItem(QString icon, std::function<QColor()> color, const QString& label, int iconSize, QWidget* parent);

  void setCount(int count);
  int count() const;

  void applyColors();

 private:
  QString _iconName;
  std::function<QColor()> _color;
  int _iconSize;
  QLabel* _icon;
  QLabel* _label;
  QLabel* _count;
};

}  // namespace halvex
