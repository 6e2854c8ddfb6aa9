#pragma once

#include "ui/controls/painted_button.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>

#include <memory>

class QLabel;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;

namespace halvex {

class ModalBarrier;
struct DialogFrameClosed;

enum class ButtonStyle { text, outlined, filled, destructive };

// A modal dialog of the application: a card with its title, a body and a row of buttons,
// centred over the window of the widget it is opened from. Qt's own modality would swallow the
// clicks beside the dialog, so the window behind gets a barrier instead: it dims the window,
// takes its keys, and a click on it closes the top dialog as its cancel button does (unless
// the dialog is not dismissible).
class DialogFrame : public QDialog {
  Q_OBJECT
 public:
  // `from`: any widget of the window the dialog belongs to (a dialog opened from a dialog
  // stands over that dialog).
  DialogFrame(QWidget* from, const QString& title, QSize size = {});
  ~DialogFrame() override;

  void setTitleText(const QString& title);
  QString titleText() const;
  // Whether a click beside the dialog closes it (true unless told otherwise).
  void setDismissible(bool dismissible) { _dismissible = dismissible; }
  bool isDismissible() const { return _dismissible; }

  // The title row: widgets added here stand at the right of the title.
  QHBoxLayout* headerLayout() const { return _header; }
  // The body between title and buttons; subclasses fill it.
  QVBoxLayout* bodyLayout() const { return _body; }
  // A button in the bottom row, in order from left to right (the row is right-aligned).
  QPushButton* addButton(const QString& caption, ButtonStyle style = ButtonStyle::text);
  QHBoxLayout* buttonRow() const { return _buttons; }

  // Shows the dialog with its barrier and returns at once.
  void openModal();
  // Shows it and completes with its result once it has closed (also when it is destroyed
  // open: Rejected). Completion comes at the next turn of the event loop, so the dialog may be
  // deleted by then: read what you need through a QPointer.
  QCoro::Task<int> run();

  // The dialogs open now, the most recent last.
  static QList<DialogFrame*> openFrames();
  // Closes the top open dialog as its cancel button would, if it is dismissible.
  static void dismissTop();

  // The painted button's kind for a bottom-row button of this style.
  static PaintedButton::Kind buttonKind(ButtonStyle style);
  // The main window under `widget`: the window at the bottom of a stack of dialogs.
  static QWidget* hostWindow(QWidget* widget);

  void done(int result) override;

 protected:
  // Takes the size the content asks for, within the dialog's limits.
  void fitToContent();
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void placeOverOwner();
  void centreOverOwner();
  void finish(int result);
  void applyColors();

  QPointer<QWidget> _owner;
  QPointer<ModalBarrier> _barrier;
  QPointer<QWidget> _ownerFocus;
  QLabel* _title;
  QHBoxLayout* _header;
  QVBoxLayout* _body;
  QHBoxLayout* _buttons;
  bool _dismissible = true;
  bool _finished = false;
  std::shared_ptr<DialogFrameClosed> _closed;
};

}  // namespace halvex
