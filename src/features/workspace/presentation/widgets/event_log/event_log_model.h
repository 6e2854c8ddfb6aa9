#pragma once

#include "features/workspace/domain/log_event.h"

#include <QAbstractListModel>
#include <QPointer>

#include <optional>

namespace halvex {

class EventLogNotifier;

// The event log as rows, newest first, read from the holder itself (no copy of the list). A
// new entry becomes one inserted row at the top and the entry pushed out past the limit one
// removed row at the bottom, so views keep their scroll position and repaint only what they
// show; only a cleared or replaced log resets the rows.
class EventLogModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit EventLogModel(EventLogNotifier& log, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  const LogEvent& eventAt(int row) const;
  // The whole log as the holder has it now.
  const QList<LogEvent>& events() const;

 private:
  void sync();

  QPointer<EventLogNotifier> _log;
  int _rows = 0;
  // While rows above are being inserted, the rows still shown sit this far down the list.
  int _offset = 0;
  std::optional<LogEvent> _newest;
};

}  // namespace halvex
