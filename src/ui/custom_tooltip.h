#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

namespace halvex {

enum class TooltipPlacement { top };

// Our own hover tooltip: shown at once above its target while the pointer is over it, in the
// target window's overlay (so it may stand beyond the panel that holds the target), in the
// theme's inverse colours. The first line upright, every further line italic. It never takes
// the hover from its target.
class CustomTooltip : public QObject {
  Q_OBJECT
 public:
  static constexpr int margin = 8;  // from the window's left and right edges
  static constexpr int gap = 6;     // between the tooltip's lower edge and the target

  // Attaches to `target` (and is owned by it).
  CustomTooltip(QWidget* target, const QString& message, TooltipPlacement placement = TooltipPlacement::top);
  ~CustomTooltip() override;

  void setMessage(const QString& message);
  QString message() const { return _message; }

  bool isShown() const { return static_cast<bool>(_bubble); }
  // The shown tooltip's box in the window's coordinates (empty while hidden).
  QRect shownGeometry() const;
  QWidget* bubble() const { return _bubble; }

  // Where a tooltip of `size` goes for a target box, in a window `windowWidth` wide.
  static QRect place(const QRect& target, QSize size, int windowWidth);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _show();
  void _hide();

  QPointer<QWidget> _target;
  QString _message;
  QPointer<QWidget> _bubble;
};

}  // namespace halvex
