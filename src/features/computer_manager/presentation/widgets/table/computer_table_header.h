#pragma once

#include <QHeaderView>

namespace halvex {

// The header cells: bold titles, the sort arrow on the sort column, a divider below.
class ComputerTableHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit ComputerTableHeader(QWidget* parent);
  void setSort(int column, bool ascending);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void paintEvent(QPaintEvent* event) override;
  QSize sizeHint() const override;

 private:
  int _sortColumn = 0;
  bool _ascending = true;
};

}  // namespace halvex
