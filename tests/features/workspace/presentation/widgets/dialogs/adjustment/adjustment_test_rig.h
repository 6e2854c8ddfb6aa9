#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <functional>
#include <memory>

#include "core/state/provider_container.h"
#include "features/workspace/presentation/providers/workspace_harness.h"  // spinUntil, PrintTo
#include "ui/controls/sleek_stepper_input.h"
#include "ui/controls/switch_toggle.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_settings.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_slider.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/segmented_selector.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/slider_stepper_row.h"
#include "support/gui_fake_control_timers.h"

namespace halvex::test {

// Lets the event loop run for a while (for what must NOT happen).
inline void settle(int ms = 60) {
  spinUntil([] { return false; }, ms);
}

// A window to open the dialogs over and a protected fake projector with credentials of its
// own on 127.0.0.<host>, which records every command.
struct AdjustmentRig {
  explicit AdjustmentRig(int host) {
    FakeProjector::Options o;
    o.address = QHostAddress(QStringLiteral("127.0.0.%1").arg(host));
    o.login = QStringLiteral("operator");
    o.password = QStringLiteral("s3cret");
    fake = std::make_unique<FakeProjector>(o);
    started = fake->start();
    node.id = QStringLiteral("pj");
    node.name = QStringLiteral("Left");
    node.ipAddress = fake->ip();
    node.port = fake->port();
    node.login = o.login;
    node.password = o.password;
    window.resize(1280, 720);
    window.show();
    window.activateWindow();
    active = QTest::qWaitForWindowActive(&window);
  }

  AdjustmentDialogSettings settings() {
    AdjustmentDialogSettings s;
    s.timeouts = ProtocolTimeouts{.connectMs = 3000, .greetingMs = 3000, .replyMs = 3000, .checkConnectionMs = 300};
    s.timers = timers.factory();
    s.clock = clock;
    return s;
  }

  // Every command line received, in the order the connections came.
  QStringList commands() const {
    QStringList list;
    for (const QByteArray& bytes : fake->received()) {
      const qsizetype end = bytes.indexOf('\r');
      if (end < 34) continue;
      list.append(QString::fromLatin1(bytes.mid(34, end - 34)));  // after the digest and "00"
    }
    return list;
  }
  // The commands that are not queries.
  QStringList sets() const {
    QStringList list;
    for (const QString& c : commands()) {
      if (!c.startsWith(u'Q')) list.append(c);
    }
    return list;
  }
  bool waitForSets(int count, int timeoutMs = 5000) {
    return spinUntil([&] { return sets().size() >= count; }, timeoutMs);
  }

  QWidget window;
  ProviderContainer container;
  std::unique_ptr<FakeProjector> fake;
  FakeControlTimers timers;
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  ProjectorNode node;
  bool started = false;
  bool active = false;
};

// A drag of the operator: the handle held, moved to `value`, let go.
inline void drag(AdjustmentSlider* slider, double value) {
  slider->setSliderDown(true);
  slider->setValue(slider->positionFor(value));
  slider->setSliderDown(false);
}

// A value typed into a stepper field and Enter pressed.
inline void typeInto(SleekStepperInput* field, const QString& text) {
  field->lineEdit()->setFocus(Qt::MouseFocusReason);
  QCoreApplication::processEvents();
  field->lineEdit()->selectAll();
  QTest::keyClicks(field->lineEdit(), text);
  QTest::keyClick(field->lineEdit(), Qt::Key_Return);
}

}  // namespace halvex::test
