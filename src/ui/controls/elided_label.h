#pragma once

#include <QString>
#include <QWidget>

namespace halvex {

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
