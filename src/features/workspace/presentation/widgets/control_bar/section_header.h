#pragma once

#include <QWidget>

namespace halvex {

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

}  // namespace halvex
