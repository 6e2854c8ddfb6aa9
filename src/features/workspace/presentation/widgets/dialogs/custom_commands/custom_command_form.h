#pragma once

#include "features/workspace/domain/custom_command.h"

#include <QList>
#include <QString>

#include <optional>

namespace halvex {

// What the custom command editor derives from its two fields at every keystroke.
struct CustomCommandForm {
  QString _slug;               // of the name as typed
  bool _isDuplicate = false;   // another command has that slug
  bool nameHasControl = false;     // the store refuses such texts; say so beside the field
  bool commandHasControl = false;
  bool _isValid = false;

  QString nameError() const;
  QString commandError() const;
  // "/tovan/all/custom/<slug>", or empty while the slug is empty.
  QString address() const;
};

inline const QString customCommandAddressPlaceholder = QStringLiteral("OSC 地址将在此显示");
inline const QString customCommandDuplicateMessage = QStringLiteral("名称已被使用");
inline const QString customCommandControlMessage = QStringLiteral("不能包含控制字符（如回车、换行）");

// `editingId`: the command being edited (none when adding), which is no duplicate of itself.
CustomCommandForm evaluateCustomCommandForm(const QString& name, const QString& command,
                                            const QList<CustomCommand>& list,
                                            const std::optional<QString>& editingId);

}  // namespace halvex
