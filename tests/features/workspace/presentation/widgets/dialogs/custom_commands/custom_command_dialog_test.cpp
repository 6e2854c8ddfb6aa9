/*
 * Opens the custom command editor as the application does, through showCustomCommandEditor(),
 * types into it and checks three things: what the dialog shows, what its task returns and what the
 * store holds. The harness keeps the store alive, records the task's result and tells a closed
 * dialog from one still open. An empty result stands for a cancelled edit, while a refused save
 * leaves the task unfinished, so tests check closed() or stillOpen() before they look at the
 * result.
 */
#include <gtest/gtest.h>

#include "core/platform/file_io.h"
#include "features/workspace/presentation/providers/custom_commands_provider.h"
#include "features/workspace/presentation/providers/workspace_harness.h"
#include "ui/controls/elided_label.h"
#include "features/workspace/presentation/widgets/dialogs/custom_commands/custom_command_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/custom_commands/custom_command_dialogs.h"
#include "support/temp_user_folder.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace halvex {
namespace {

using test::spinUntil;

// The editor opened from a window of its own, over a custom command list kept alive.
struct EditorHarness {
  explicit EditorHarness(const QList<std::pair<QString, QString>>& commands = {}) {
    window.resize(900, 600);
    window.show();
    // The store pointer is null until this watch, so the seed commands can only be added after it.
    store = &container.watch(customCommandsProvider, &window);
    for (const auto& [name, command] : commands) store->add(name, command);
  }
  // Runs before the members are destroyed, so a dialog left open by a failed ASSERT is closed
  // while window and container still exist. The predicate is never true, so the wait simply runs
  // the event loop for its full time.
  ~EditorHarness() {
    for (auto* d : DialogFrame::openFrames()) d->reject();
    spinUntil([] { return false; }, 10);
  }

  CustomCommandDialog* open(std::optional<CustomCommand> existing = std::nullopt) {
    // Cleared on every call so that one harness can open several dialogs in turn without seeing
    // the previous outcome.
    result.reset();
    done = false;
    auto task = showCustomCommandEditor(container, &window, std::move(existing));
    // The callback writes into this harness when the dialog finishes. With window as its context
    // it is dropped once the window is gone.
    QCoro::connect(std::move(task), &window, [this](std::optional<CustomCommand> r) {
      result = std::move(r);
      done = true;
    });
    // The frame is expected as soon as the call returns, without a turn of the event loop. The
    // last frame is the newest, and a frame of another kind gives nullptr.
    return DialogFrame::openFrames().isEmpty() ? nullptr
                                               : qobject_cast<CustomCommandDialog*>(DialogFrame::openFrames().last());
  }
  bool closed() { return spinUntil([this] { return done; }, 1000); }
  // Still open a few turns of the event loop later.
  bool stillOpen() {
    // Waits the whole time on purpose: a dialog closing wrongly would need the event loop to get
    // there.
    spinUntil([] { return false; }, 30);
    return !done && !DialogFrame::openFrames().isEmpty();
  }
  const CustomCommand& named(const QString& name) const {
    for (const auto& c : store->state())
      if (c.name == name) return c;
    // An unknown name yields an empty command; it is static so that the returned reference
    // outlives the call.
    static const CustomCommand none;
    return none;
  }

  // Declared first, so the folder is set up before the container and removed after it.
  test::TempUserFolder folder;
  ProviderContainer container;
  QWidget window;
  CustomCommandsNotifier* store = nullptr;
  std::optional<CustomCommand> result;
  bool done = false;
};

// Keys for ASCII text; other text arrives as an input method would put it.
void type(QLineEdit* field, const QString& text) {
  field->clear();
  bool ascii = true;
  // A single character from 0x80 up sends the whole text through insert(), not just that
  // character.
  for (QChar ch : text) ascii = ascii && ch.unicode() < 0x80;
  if (ascii)
    QTest::keyClicks(field, text);
  else
    field->insert(text);
}

TEST(CustomCommandDialogTest, AddingShowsTheAddressAsTypedAndSavesTrimmedTexts) {
  EditorHarness h;
  CustomCommandDialog* d = h.open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->titleText(), QStringLiteral("添加命令"));
  EXPECT_EQ(d->width(), 400);
  EXPECT_EQ(d->confirmButton()->text(), QStringLiteral("添加"));
  EXPECT_EQ(d->cancelButton()->text(), QStringLiteral("取消"));
  EXPECT_EQ(d->focusWidget(), d->nameField());
  EXPECT_FALSE(d->confirmButton()->isEnabled());
  EXPECT_EQ(d->addressLine()->text(), QStringLiteral("OSC 地址将在此显示"));
  EXPECT_EQ(d->addressLine()->tone(), ElidedLabel::Tone::dimmed);

  // The address ignores the outer blanks, joins words with one dash whatever the gap, and drops
  // the closing "!".
  type(d->nameField(), QStringLiteral("  Warm  Up Sequence! "));
  EXPECT_EQ(d->addressLine()->text(), QStringLiteral("/tovan/all/custom/warm-up-sequence"));
  EXPECT_EQ(d->addressLine()->tone(), ElidedLabel::Tone::normal);
  EXPECT_FALSE(d->confirmButton()->isEnabled());  // no command yet
  type(d->commandField(), QStringLiteral(" VXX:LNSI3=+00100 "));
  EXPECT_TRUE(d->confirmButton()->isEnabled());
  EXPECT_TRUE(d->nameError()->text().isEmpty());
  QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
  ASSERT_TRUE(h.closed());
  ASSERT_TRUE(h.result);
  // Only the ends are trimmed: the double blank inside stays in the saved name although the
  // address folds it.
  EXPECT_EQ(h.result->name, QStringLiteral("Warm  Up Sequence!"));
  EXPECT_EQ(h.result->command, QStringLiteral("VXX:LNSI3=+00100"));
  ASSERT_EQ(h.store->state().size(), 1);
  EXPECT_EQ(h.store->state()[0].id, h.result->id);
}

TEST(CustomCommandDialogTest, NamesWithTheSlugOfAnotherCommandAreRefusedAsTyped) {
  EditorHarness h({{QStringLiteral("Lamp On"), QStringLiteral("PON")}, {QStringLiteral("灯光"), QStringLiteral("X")},
                   {QStringLiteral("Other"), QStringLiteral("Y")}});
  // Uniqueness goes by slug, not by spelling: "  LAMP   on!! " becomes lamp-on and so collides
  // with "Lamp On". A command being edited does not collide with its own slug.
  struct Case {
    const char* name;
    bool editLampOn;  // editing "Lamp On" rather than adding
    bool duplicate;
    const char* address;  // "" for the placeholder
  } cases[] = {
      {"lamp-on", false, true, "/tovan/all/custom/lamp-on"},
      {"  LAMP   on!! ", false, true, "/tovan/all/custom/lamp-on"},
      {"Lamp", false, false, "/tovan/all/custom/lamp"},
      {"开机", false, true, ""},  // the empty slug is taken by "灯光"
      {"   ", false, false, ""},    // blank: no message, but nothing to save
      {"Lamp On", true, false, "/tovan/all/custom/lamp-on"},  // itself
      {"lamp on ", true, false, "/tovan/all/custom/lamp-on"},
      {"other", true, true, "/tovan/all/custom/other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomCommandDialog* d = c.editLampOn ? h.open(h.named(QStringLiteral("Lamp On"))) : h.open();
    ASSERT_NE(d, nullptr);
    // Filled in first, so that the name alone decides whether the button is enabled.
    type(d->commandField(), QStringLiteral("PON"));
    type(d->nameField(), QString::fromUtf8(c.name));
    EXPECT_EQ(d->nameError()->text(), c.duplicate ? QStringLiteral("名称已被使用") : QString());
    const bool blank = QString::fromUtf8(c.name).trimmed().isEmpty();
    EXPECT_EQ(d->confirmButton()->isEnabled(), !c.duplicate && !blank);
    // An empty address text has the terminator as its first character, which reads as false and
    // selects the placeholder.
    EXPECT_EQ(d->addressLine()->text(), *c.address ? QString::fromUtf8(c.address) : QStringLiteral("OSC 地址将在此显示"));
    // Enter does what the button would.
    QTest::keyClick(d->nameField(), Qt::Key_Return);
    const bool saved = !c.duplicate && !blank;
    if (saved) {
      ASSERT_TRUE(h.closed());
      ASSERT_TRUE(h.result);
      EXPECT_EQ(h.result->name, QString::fromUtf8(c.name).trimmed());
      // An added command is taken out again, so the next case meets three commands. A saved edit
      // replaces its entry and leaves the count alone.
      if (!c.editLampOn) h.store->remove(h.result->id);
    } else {
      ASSERT_TRUE(h.stillOpen());
      // The message goes as the name changes.
      type(d->nameField(), QStringLiteral("Something New"));
      EXPECT_TRUE(d->nameError()->text().isEmpty());
      d->reject();
      ASSERT_TRUE(h.closed());
      EXPECT_FALSE(h.result);
    }
    EXPECT_EQ(h.store->state().size(), 3);
  }
}

TEST(CustomCommandDialogTest, ControlCharactersAreRefusedWithAMessageBesideTheirField) {
  EditorHarness h;
  CustomCommandDialog* d = h.open();
  type(d->nameField(), QStringLiteral("Shutter"));
  // Set as text because a typed carriage return would act as the Enter key.
  d->commandField()->setText(QStringLiteral("OSH:1\rPOF"));  // as pasted
  // Confirms that the field really kept the control character; otherwise the checks below would
  // prove nothing.
  ASSERT_EQ(d->commandField()->text(), QStringLiteral("OSH:1\rPOF"));
  EXPECT_EQ(d->commandError()->text(), QStringLiteral("不能包含控制字符（如回车、换行）"));
  EXPECT_TRUE(d->nameError()->text().isEmpty());
  EXPECT_FALSE(d->confirmButton()->isEnabled());
  QTest::keyClick(d->commandField(), Qt::Key_Return);
  EXPECT_TRUE(h.stillOpen());
  // The hex escape stops at "t", which is no hex digit, so this is "Shutter" with one ESC
  // character in the middle.
  d->nameField()->setText(QStringLiteral("Shut\x1bter"));
  EXPECT_EQ(d->nameError()->text(), QStringLiteral("不能包含控制字符（如回车、换行）"));
  // Mended, the messages go and the command can be saved; ends the store trims away are fine.
  d->nameField()->setText(QStringLiteral("Shutter"));
  // A line break at the very end is trimmed on saving and is therefore no error, unlike the one
  // between two commands above.
  d->commandField()->setText(QStringLiteral("OSH:1\n"));
  EXPECT_TRUE(d->nameError()->text().isEmpty());
  EXPECT_TRUE(d->commandError()->text().isEmpty());
  ASSERT_TRUE(d->confirmButton()->isEnabled());
  QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
  ASSERT_TRUE(h.closed());
  EXPECT_EQ(h.store->state().at(0).command, QStringLiteral("OSH:1"));
}

TEST(CustomCommandDialogTest, EditingUpdatesThatCommandAndARefusalKeepsTheDialogOpen) {
  EditorHarness h({{QStringLiteral("Lamp On"), QStringLiteral("PON")}});
  // A copy, so the id can still be compared after the store's list has changed.
  const CustomCommand lamp = h.named(QStringLiteral("Lamp On"));
  CustomCommandDialog* d = h.open(lamp);
  EXPECT_EQ(d->titleText(), QStringLiteral("编辑命令"));
  EXPECT_EQ(d->confirmButton()->text(), QStringLiteral("保存"));
  EXPECT_EQ(d->nameField()->text(), QStringLiteral("Lamp On"));
  EXPECT_EQ(d->commandField()->text(), QStringLiteral("PON"));
  EXPECT_TRUE(d->confirmButton()->isEnabled());
  type(d->nameField(), QStringLiteral("Projector Up"));
  // Meanwhile another command takes the slug (an OSC peer cannot, but a second editor could).
  ASSERT_TRUE(h.store->add(QStringLiteral("projector up"), QStringLiteral("X")));
  // The name was judged when it was typed, and the button stays enabled although the store has
  // changed since. The refusal therefore comes from the save itself and has to bring the message
  // back to the field.
  ASSERT_TRUE(d->confirmButton()->isEnabled());
  QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
  EXPECT_TRUE(h.stillOpen());
  EXPECT_EQ(d->nameField()->text(), QStringLiteral("Projector Up"));
  EXPECT_EQ(d->nameError()->text(), QStringLiteral("名称已被使用"));
  EXPECT_FALSE(d->confirmButton()->isEnabled());
  type(d->nameField(), QStringLiteral("Projector Up Now"));
  QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
  ASSERT_TRUE(h.closed());
  ASSERT_TRUE(h.result);
  EXPECT_EQ(h.result->id, lamp.id);
  EXPECT_EQ(h.store->state().at(0).name, QStringLiteral("Projector Up Now"));
  EXPECT_EQ(h.store->state().size(), 2);
}

TEST(CustomCommandDialogTest, CancelEscapeAndAClickBesideCloseWithoutChange) {
  EditorHarness h;
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    CustomCommandDialog* d = h.open();
    // Both fields hold a command that could be saved, so a way of closing that saved by mistake
    // would show in the store.
    type(d->nameField(), QStringLiteral("Lamp"));
    type(d->commandField(), QStringLiteral("PON"));
    if (way == 0) QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    if (way == 1) QTest::keyClick(d, Qt::Key_Escape);
    // Stands in for the click beside the dialog.
    if (way == 2) DialogFrame::dismissTop();
    ASSERT_TRUE(h.closed());
    EXPECT_FALSE(h.result);
    EXPECT_TRUE(h.store->state().isEmpty());
  }
}

}  // namespace
}  // namespace halvex
