/*
 * Judges the editor's two texts without touching a widget or the store. One evaluation fills a
 * CustomCommandForm with the slug and the flags, and its methods turn those into messages and an
 * address.
 */
#include "features/workspace/presentation/widgets/dialogs/custom_commands/custom_command_form.h"

#include <algorithm>

namespace halvex {

QString CustomCommandForm::nameError() const {
  // The control character message wins when both problems apply, since the line has room for one.
  if (nameHasControl) return customCommandControlMessage;
  if (_isDuplicate) return customCommandDuplicateMessage;
  return {};
}

QString CustomCommandForm::commandError() const { return commandHasControl ? customCommandControlMessage : QString(); }

QString CustomCommandForm::address() const {
  return _slug.isEmpty() ? QString() : QStringLiteral("/tovan/all/custom/") + _slug;
}

CustomCommandForm evaluateCustomCommandForm(const QString& name, const QString& command,
                                            const QList<CustomCommand>& list,
                                            const std::optional<QString>& editingId) {
  CustomCommandForm f;
  f._slug = CustomCommand::customCommandSlug(name);
  const QString trimmedName = name.trimmed();
  const QString trimmedCommand = command.trimmed();
  // A blank name already makes the form invalid, so it is not reported as a duplicate too.
  if (!trimmedName.isEmpty()) {
    f._isDuplicate = std::any_of(list.begin(), list.end(), [&](const CustomCommand& c) {
      // While command 7 is edited, entry 7 is passed over and an equal slug on entry 8 still
      // counts.
      return c.oscSlug() == f._slug && (!editingId || c.id != *editingId);
    });
  }
  // The store trims first, so only what stays after trimming counts.
  f.nameHasControl = containsControlCharacter(trimmedName);
  f.commandHasControl = containsControlCharacter(trimmedCommand);
  f._isValid = !trimmedName.isEmpty() && !trimmedCommand.isEmpty() && !f._isDuplicate && !f.nameHasControl &&
               !f.commandHasControl;
  return f;
}

}  // namespace halvex
