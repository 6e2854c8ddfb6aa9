#pragma once

#include <QScrollArea>
#include <QString>

namespace halvex {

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

}  // namespace halvex
