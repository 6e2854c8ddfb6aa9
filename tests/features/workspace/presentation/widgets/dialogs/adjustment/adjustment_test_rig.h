#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <functional>
#include <memory>

#include "core/services/adjustment_link.h"
#include "core/services/completion.h"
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

// A link the test answers in the projector's place: queries are recorded and, while held,
// wait until released; sends are recorded. Its state is shared, so it outlives the dialog.
class FedAdjustmentLink : public AdjustmentLink {
 public:
  struct State {
    QStringList queries;
    QStringList sent;
    QHash<QString, QString> replies;  // by query; a query without one gets none
    bool holding = false;
    Completion<bool> gate;
    int waiting = 0;
    void hold() {
      holding = true;
      gate = Completion<bool>();
    }
    void release() {
      holding = false;
      gate.complete(true);
    }
  };
  explicit FedAdjustmentLink(std::shared_ptr<State> state)
      : AdjustmentLink(ProjectorAccess{}, ProtocolTimeouts{}), _state(std::move(state)) {}

  QCoro::Task<std::optional<QString>> query(QString command) const override {
    const std::shared_ptr<State> state = _state;
    state->queries << command;
    co_await held(state);
    co_return state->replies.contains(command) ? std::optional<QString>(state->replies.value(command)) : std::nullopt;
  }
  QCoro::Task<std::vector<std::optional<QString>>> queryAll(QStringList queries) const override {
    const std::shared_ptr<State> state = _state;
    state->queries << queries;
    co_await held(state);
    std::vector<std::optional<QString>> replies;
    for (const QString& q : queries)
      replies.push_back(state->replies.contains(q) ? std::optional<QString>(state->replies.value(q)) : std::nullopt);
    co_return replies;
  }
  void send(const QString& command) const override { _state->sent << command; }
  void sendInOrder(QStringList commands) const override { _state->sent << commands; }

 private:
  static QCoro::Task<> held(std::shared_ptr<State> state) {
    if (!state->holding) co_return;
    const Completion<bool> gate = state->gate;
    ++state->waiting;
    co_await gate.wait();
    --state->waiting;
  }

  std::shared_ptr<State> _state;
};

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

  // The same with the dialog's link answered by the test through `fed`.
  AdjustmentDialogSettings fedSettings() {
    AdjustmentDialogSettings s = settings();
    s.link = [state = fed](const ProjectorAccess&) -> std::shared_ptr<AdjustmentLink> {
      return std::make_shared<FedAdjustmentLink>(state);
    };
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
  std::shared_ptr<FedAdjustmentLink::State> fed = std::make_shared<FedAdjustmentLink::State>();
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
