/*
 * A proxy style answers requests for the two tool bar extension icons with an icon whose engine
 * holds just a style, a picture number and a widget. The first call that needs pixels or sizes
 * makes the engine fetch the real icon from the base style; it keeps that icon and forwards later
 * calls to it. Other icon requests pass straight through. The name lookup sees through the same
 * proxy, so it must know its class.
 */
#include "ui/theme/application_style.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

namespace halvex {

namespace {

// Stands for a standard icon of the base style and asks the style for it on first use.
class DeferredStandardIcon : public QIconEngine {
 public:
  DeferredStandardIcon(const QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
      : _style(style), _which(which), _widget(widget) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    // `size` is in device pixels here; the icon takes logical ones and the ratio.
    return icon().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  // Asking would read the pictures; the style's standard icons always have them.
  bool isNull() override { return _loaded && _icon.isNull(); }
  QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
  // A copy made before first use fetches the icon for itself; one made later takes the fetched
  // icon along.
  QIconEngine* clone() const override { return new DeferredStandardIcon(*this); }

 private:
  DeferredStandardIcon(const DeferredStandardIcon&) = default;

  // The flag is set before the style is asked, so an engine asks at most once, even when the
  // answer is a null icon.
  const QIcon& icon() {
    if (!_loaded) {
      _loaded = true;
      if (_style) _icon = _style->standardIcon(_which, nullptr, _widget);
    }
    return _icon;
  }

  // Weak, because an icon can outlive both objects: with the style gone the icon stays null, with
  // the widget gone the style is asked with a null widget.
  QPointer<const QStyle> _style;
  QStyle::StandardPixmap _which;
  QPointer<const QWidget> _widget;
  bool _loaded = false;
  QIcon _icon;
};

class DeferredExtensionIconStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    // An option is only lent for the call and could not be read later, so a request with one is
    // answered at once. The engine is given the base style, not this proxy, which would answer
    // with another deferred icon without end.
    if (!option && (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton))
      return QIcon(new DeferredStandardIcon(baseStyle(), which, widget));
    return QProxyStyle::standardIcon(which, option, widget);
  }
};

}  // namespace

QStyle* withDeferredExtensionIcons(QStyle* base) { return new DeferredExtensionIconStyle(base); }

QString applicationStyleName() {
  const QStyle* style = QApplication::style();
  if (const auto* deferred = dynamic_cast<const DeferredExtensionIconStyle*>(style)) style = deferred->baseStyle();
  return style ? style->name() : QString();
}

}  // namespace halvex
