#pragma once

#include <QLineEdit>
#include <QString>

namespace halvex {

// The two-digit hour or minute field.
class TimeField : public QLineEdit {
  Q_OBJECT
 public:
  TimeField(int value, int maximum, const QString& caption, QWidget* parent = nullptr);
  void setValue(int value);  // ignored while focused
  void commit();
  QString caption() const { return _caption; }

  static constexpr int kWidth = 68;
  static constexpr int kHeight = 46;
  static constexpr int kCaptionHeight = 16;

 signals:
  // The committed value (on Enter or when the focus leaves), clamped to 0..maximum.
  void valueCommitted(int value);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int _value;
  int _maximum;
  QString _caption;
};

}  // namespace halvex
