/*
 * Declares a painted tab strip that holds the current index and reports changes; showing the
 * matching page is left to the listener.
 */
#pragma once

#include <QStringList>
#include <QWidget>

namespace halvex {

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
  // Emitted after currentIndex() already returns the new value.
  void currentChanged(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QStringList _tabs;
  int _current = 0;
};

}  // namespace halvex
