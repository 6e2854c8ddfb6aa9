/*
 * Runs the window and screen services on real Qt widgets and screens, waiting for each coroutine's
 * result with QCoro::waitFor. A Window pairs a widget that deletes itself on close with a service
 * over it, so a case sees whether a close went through by its guarded pointer becoming null. A
 * CountingListener records the close requests the service passes on. Once the widget is gone, the
 * service answers with false or with no value.
 */
#include "ui/platform/qt_screen_information_service.h"
#include "ui/platform/qt_window_management_service.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace halvex {
namespace {

struct CountingListener : WindowListener {
  int closes = 0;
  std::function<void()> onClose;
  void onWindowClose() override {
    ++closes;
    if (onClose) onClose();
  }
};

struct Window {
  // Becomes null by itself when the widget is deleted. It must stay declared before service, which
  // is built from it.
  QPointer<QWidget> widget = new QWidget;
  QtWindowManagementService service{widget};
  Window() { widget->setAttribute(Qt::WA_DeleteOnClose); }
  // Does nothing if a close has already deleted the widget. It runs before the members are
  // destroyed, so the service outlives the widget.
  ~Window() { delete widget; }
};

TEST(QtWindowServiceTest, PreventedCloseKeepsTheWindowAndIsReportedEachTime) {
  Window w;
  CountingListener listener;
  w.service.addListener(&listener);
  ASSERT_TRUE(QCoro::waitFor(w.service.show()));
  ASSERT_TRUE(QCoro::waitFor(w.service.setPreventClose(true)));

  // close() returns false when the close is refused; the second call shows that a refused request
  // does not silence the next one.
  EXPECT_FALSE(w.widget->close());
  EXPECT_FALSE(w.widget->close());
  QCoreApplication::processEvents();
  ASSERT_FALSE(w.widget.isNull());
  EXPECT_TRUE(w.widget->isVisible());
  EXPECT_EQ(listener.closes, 2);

  // Destroy works while close is blocked.
  ASSERT_TRUE(QCoro::waitFor(w.service.destroy()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.widget.isNull(); }, 1000));
  // destroy() is not a close request, so the listener's count stays at 2.
  EXPECT_EQ(listener.closes, 2);
  // Nothing left to act on.
  EXPECT_FALSE(QCoro::waitFor(w.service.setTitle(QStringLiteral("x"))));
  EXPECT_EQ(QCoro::waitFor(w.service.getSize()), std::nullopt);
  EXPECT_FALSE(QCoro::waitFor(w.service.waitUntilReadyToShow()));
}

TEST(QtWindowServiceTest, CloseThatIsNotPreventedClosesAndRemovedListenersHearNothing) {
  Window w;
  CountingListener kept, removed;
  w.service.addListener(&kept);
  w.service.addListener(&removed);
  w.service.removeListener(&removed);
  ASSERT_TRUE(QCoro::waitFor(w.service.show()));
  EXPECT_TRUE(w.widget->close());
  // Qt deletes a widget closed this way from the event loop, not inside close(), so the pointer
  // needs a moment to become null.
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.widget.isNull(); }, 1000));
  EXPECT_EQ(kept.closes, 1);
  EXPECT_EQ(removed.closes, 0);
}

TEST(QtWindowServiceTest, ListenerMayDestroyTheWindowFromItsCloseHandler) {
  Window w;
  CountingListener listener;
  listener.onClose = [&] { (void)QCoro::waitFor(w.service.destroy()); };
  w.service.addListener(&listener);
  // With closing prevented, only the handler's own destroy() can make the window go. It is called
  // while the widget's close event is still being handled, so the service has to cope with being
  // re-entered there.
  ASSERT_TRUE(QCoro::waitFor(w.service.setPreventClose(true)));
  ASSERT_TRUE(QCoro::waitFor(w.service.show()));
  w.widget->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.widget.isNull(); }, 1000));
}

TEST(QtWindowServiceTest, StateSizePositionTitleAndMinimum) {
  Window w;
  auto& s = w.service;
  ASSERT_TRUE(QCoro::waitFor(s.ensureInitialized()));
  ASSERT_TRUE(QCoro::waitFor(s.waitUntilReadyToShow()));
  // Qt keeps these states as separate flags, so a minimised window can still be maximised and both
  // queries are true at once.
  w.widget->setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
  EXPECT_EQ(QCoro::waitFor(s.isMaximized()), std::optional<bool>(true));
  EXPECT_EQ(QCoro::waitFor(s.isMinimized()), std::optional<bool>(true));
  ASSERT_TRUE(QCoro::waitFor(s.unmaximize()));
  ASSERT_TRUE(QCoro::waitFor(s.restore()));
  EXPECT_EQ(QCoro::waitFor(s.isMaximized()), std::optional<bool>(false));
  EXPECT_EQ(QCoro::waitFor(s.isMinimized()), std::optional<bool>(false));
  w.widget->setWindowState(Qt::WindowFullScreen);
  EXPECT_EQ(QCoro::waitFor(s.isFullScreen()), std::optional<bool>(true));
  ASSERT_TRUE(QCoro::waitFor(s.leaveFullScreen()));
  EXPECT_EQ(QCoro::waitFor(s.isFullScreen()), std::optional<bool>(false));

  // The minimum stays 800 by 600 in logical units despite the ratio of 2.0, as the request for 400
  // by 300 below shows by ending at that size.
  ASSERT_TRUE(QCoro::waitFor(s.setMinimumSize({800, 600}, 2.0)));
  ASSERT_TRUE(QCoro::waitFor(s.setSize({1280, 720})));
  EXPECT_EQ(QCoro::waitFor(s.getSize()), std::optional<QSizeF>(QSizeF(1280, 720)));
  ASSERT_TRUE(QCoro::waitFor(s.setSize({400, 300})));
  EXPECT_EQ(QCoro::waitFor(s.getSize()), std::optional<QSizeF>(QSizeF(800, 600)));
  // Fractions are rounded, not cut off: 179.6 becomes 180.
  ASSERT_TRUE(QCoro::waitFor(s.setPosition({320.4, 179.6})));
  EXPECT_EQ(w.widget->pos(), QPoint(320, 180));
  ASSERT_TRUE(QCoro::waitFor(s.setTitle(QStringLiteral("Halvex"))));
  EXPECT_EQ(w.widget->windowTitle(), QStringLiteral("Halvex"));
  // Changing state, size, position or title must not bring up a hidden window; show() does that.
  EXPECT_FALSE(w.widget->isVisible());
  ASSERT_TRUE(QCoro::waitFor(s.show()));
  ASSERT_TRUE(QCoro::waitFor(s.focus()));
  EXPECT_TRUE(w.widget->isVisible());
}

TEST(QtScreenServiceTest, DisplaysAreTheScreensInLogicalUnits) {
  QtScreenInformationService s;
  const auto primary = QCoro::waitFor(s.primaryDisplay());
  const auto all = QCoro::waitFor(s.allDisplays());
  ASSERT_TRUE(primary && all);
  ASSERT_EQ(all->size(), QGuiApplication::screens().size());
  const QScreen* screen = QGuiApplication::primaryScreen();
  EXPECT_EQ(primary->size, QSizeF(screen->geometry().size()));
  // The visible part is the screen without the areas the desktop reserves, such as a task bar, so
  // its corner need not be the screen's.
  EXPECT_EQ(primary->visiblePosition, std::optional<QPointF>(QPointF(screen->availableGeometry().topLeft())));
  EXPECT_EQ(primary->visibleSize, std::optional<QSizeF>(QSizeF(screen->availableGeometry().size())));
  EXPECT_TRUE(all->contains(*primary));
  // Only the presence of a point is checked, as the pointer may be anywhere.
  EXPECT_TRUE(QCoro::waitFor(s.cursorScreenPoint()).has_value());
}

}  // namespace
}  // namespace halvex
