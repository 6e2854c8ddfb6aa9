#pragma once

#include "core/state/provider_container.h"
#include "features/workspace/presentation/widgets/event_log/event_log_rules.h"

#include <QMap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;

namespace halvex {

class EventLogFilterModel;
class EventLogModel;

// The strip at the bottom of the main window that shows the event log: a drag strip to
// resize it, a header with the five tabs and their counts, the search, copy, clear and close,
// then one 26-high row per visible event (built only when it comes into view).
class EventLogPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int rowHeight = 26;
  static constexpr int dragStripHeight = 6;
  static constexpr int headerHeight = 34;

  // `maxHeight`: the tallest the panel may be (the main screen's rule); it starts that tall.
  EventLogPanel(ProviderContainer& container, int maxHeight, QWidget* parent = nullptr);
  ~EventLogPanel() override;

  // A lower limit shrinks the panel to it; a higher one leaves it as it is.
  void setMaxHeight(int maxHeight);
  int maxHeight() const { return _maxHeight; }
  int panelHeight() const { return _height; }

  LogFilter filter() const;
  void setFilter(LogFilter filter);
  QString searchQuery() const;

  // Copies the visible events (newest first) and says how many in a notice.
  void _copyToClipboard();

  // The parts, for tests.
  QWidget* dragStrip() const { return _strip; }
  QToolButton* tab(LogFilter filter) const { return _tabs.value(filter); }
  QLineEdit* searchField() const { return _search; }
  QToolButton* copyButton() const { return _copy; }
  QToolButton* clearButton() const { return _clear; }
  QToolButton* closeButton() const { return _close; }
  QListView* rows() const { return _list; }
  QLabel* emptyLabel() const { return _empty; }
  EventLogFilterModel* visibleModel() const { return _visible; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class LogDragStrip;
  void setPanelHeight(int height);
  void refresh();
  void applyColors();

  ProviderContainer& _container;
  EventLogModel* _model = nullptr;
  EventLogFilterModel* _visible = nullptr;
  int _maxHeight;
  int _height;
  QWidget* _strip = nullptr;
  QLabel* _title = nullptr;
  QMap<LogFilter, QToolButton*> _tabs;
  QLineEdit* _search = nullptr;
  QToolButton* _copy = nullptr;
  QToolButton* _clear = nullptr;
  QToolButton* _close = nullptr;
  QStackedWidget* _body = nullptr;
  QListView* _list = nullptr;
  QLabel* _empty = nullptr;
  bool _styling = false;
};

}  // namespace halvex
