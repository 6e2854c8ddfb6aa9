#include "ui/custom_tooltip.h"

#include "ui/theme/app_theme.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace halvex {

namespace {

class TooltipBubble : public QWidget {
 public:
  TooltipBubble(const QString& message, QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("CustomTooltip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(0);
    const QStringList lines = message.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
      auto* label = new QLabel(this);
      label->setTextFormat(Qt::PlainText);
      label->setText(lines[i]);
      label->setAlignment(Qt::AlignCenter);
      label->setWordWrap(true);
      QFont f = label->font();
      f.setPixelSize(12);
      f.setItalic(i > 0);
      label->setFont(f);
      column->addWidget(label);
      _lines.append(label);
    }
    applyColors();
    connect(&AppTheme::instance(), &AppTheme::changed, this, &TooltipBubble::applyColors);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::current().inverseSurface);
    p.drawRoundedRect(rect(), 4, 4);
  }

 private:
  // The lines in the inverse colours, as the bubble behind them.
  void applyColors() {
    for (QLabel* label : std::as_const(_lines)) {
      QPalette pal = label->palette();
      pal.setColor(QPalette::WindowText, AppTheme::current().onInverseSurface);
      label->setPalette(pal);
    }
    update();
  }

  QList<QLabel*> _lines;
};

}  // namespace

CustomTooltip::CustomTooltip(QWidget* target, const QString& message, TooltipPlacement)
    : QObject(target), _target(target), _message(message) {
  target->setAttribute(Qt::WA_Hover);
  target->installEventFilter(this);
}

CustomTooltip::~CustomTooltip() { _hide(); }

void CustomTooltip::setMessage(const QString& message) {
  if (message == _message) return;
  _message = message;
  if (_bubble) {
    _hide();
    if (_target && _target->underMouse()) _show();
  }
}

QRect CustomTooltip::shownGeometry() const { return _bubble ? _bubble->geometry() : QRect(); }

QRect CustomTooltip::place(const QRect& target, QSize size, int windowWidth) {
  const int w = std::min(size.width(), std::max(0, windowWidth - 2 * margin));
  const int x = std::clamp(target.x() + target.width() / 2 - w / 2, margin, std::max(margin, windowWidth - w - margin));
  return QRect(x, target.y() - size.height() - gap, w, size.height());
}

bool CustomTooltip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _target) {
    switch (event->type()) {
      case QEvent::Enter:
      case QEvent::HoverEnter:
        _show();
        break;
      case QEvent::Leave:
      case QEvent::HoverLeave:
      case QEvent::Hide:
        _hide();
        break;
      default:
        break;
    }
  }
  return false;
}

void CustomTooltip::_show() {
  if (_bubble || !_target || !_target->isVisible() || _target->size().isEmpty() || _message.isEmpty()) return;
  QWidget* window = _target->window();
  // Taken once: the tooltip does not follow a target that moves while it is shown.
  const QRect target(_target->mapTo(window, QPoint(0, 0)), _target->size());
  auto* bubble = new TooltipBubble(_message, window);
  bubble->setMaximumWidth(std::max(0, window->width() - 2 * margin));
  bubble->adjustSize();
  QSize size = bubble->sizeHint().boundedTo(bubble->maximumSize());
  if (bubble->layout()->hasHeightForWidth()) size.setHeight(bubble->layout()->totalHeightForWidth(size.width()));
  bubble->setGeometry(place(target, size, window->width()));
  bubble->show();
  bubble->raise();
  _bubble = bubble;
}

void CustomTooltip::_hide() {
  if (_bubble) {
    _bubble->hide();
    _bubble->deleteLater();
  }
  _bubble = nullptr;
}

}  // namespace halvex
