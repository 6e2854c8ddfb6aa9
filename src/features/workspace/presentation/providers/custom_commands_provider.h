#pragma once

#include <QList>
#include <memory>
#include <optional>

#include "core/platform/clock.h"
#include "core/state/provider_container.h"
#include "features/workspace/domain/custom_command.h"

namespace halvex {

struct CustomCommandsSettings {
  std::shared_ptr<Clock> clock = systemClock();  // new ids are the time in microseconds
};

// The operator's custom commands in display order, kept in "custom_commands.json" and
// written whole after every change. Released when unwatched; the next use reads the file again.
class CustomCommandsNotifier : public StateHolder {
  Q_OBJECT
 public:
  explicit CustomCommandsNotifier(ProviderContainer& c, CustomCommandsSettings settings = {});

  const QList<CustomCommand>& state() const { return _state; }

  // False (and nothing changes) when the slug is taken or a text holds a control character.
  bool add(const QString& name, const QString& command);
  bool update(const QString& id, const QString& name, const QString& command);
  void remove(const QString& id);
  // Indexes of a reorderable list: newIndex counts positions before the move.
  void reorder(int oldIndex, int newIndex);
  std::optional<QString> resolveBySlug(const QString& slug) const;

 private:
  QList<CustomCommand> _load() const;
  void _save(const QList<CustomCommand>& list) const;
  QString _filePath() const;
  bool _slugExists(const QString& slug, const std::optional<QString>& excludeId = std::nullopt) const;
  QString newId() const;
  void setState(QList<CustomCommand> s);

  CustomCommandsSettings _settings;
  QList<CustomCommand> _state;
};

inline const Provider<CustomCommandsNotifier> customCommandsProvider{"customCommands", false};

}  // namespace halvex
