#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace halvex {

enum class NoticeKind { info, success, warning, error };

// The transient notices of a window, stacked at its bottom centre. The main screen holds one;
// a notice raised from a dialog goes to the window the dialog stands over, so it stays after
// the dialog has closed. Each notice is a window of its own above the dialogs, so it can be
// read whatever dialog is open.
class NoticeHost : public QWidget {
  Q_OBJECT
 public:
  static constexpr int defaultDurationMs = 4000;

  explicit NoticeHost(QWidget* window);

  // The host of the window `from` belongs to, walking out through dialogs to the window they
  // stand over; made on the outermost window when there is none.
  static NoticeHost* of(QWidget* from);

  void show(const QString& text, NoticeKind kind = NoticeKind::info, int durationMs = defaultDurationMs);
  // The texts shown now, oldest first.
  QStringList texts() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void relayout();
  void raiseNotices();
  QList<QWidget*> _notices;
};

// Shorthand for NoticeHost::of(from)->show(...).
void showNotice(QWidget* from, const QString& text, NoticeKind kind = NoticeKind::info,
                int durationMs = NoticeHost::defaultDurationMs);

}  // namespace halvex
