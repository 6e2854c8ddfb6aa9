/*
 * Builds the modal list of scheduled tasks and keeps it in step with the task provider. The
 * constructor lays out two stacked pages, an empty text and a scrolling list, then subscribes to
 * the provider and draws once. After that each state change throws the rows away and builds them
 * anew. The switch and the delete button change the provider rather than the row, so the visible
 * result comes back through the state signal. The dialogs opened here delete themselves on close,
 * and no pointer to them is kept.
 */
#include "features/workspace/presentation/widgets/dialogs/tasks/scheduled_tasks_dialog.h"

#include "ui/controls/divider_line.h"
#include "ui/controls/painted_button.h"
#include "ui/theme/app_theme.h"
#include "features/workspace/presentation/providers/scheduled_tasks_provider.h"
#include "ui/icons.h"
#include "ui/controls/switch_toggle.h"
#include "ui/dialogs/question_service.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/scheduled_task_editor_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/task_dialogs.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace halvex {

namespace {

// An on/off switch drawn as a track with a knob.

QLabel* plain(const QString& text, QWidget* parent) {
  auto* l = new QLabel(parent);
  // QLabel's default format guesses, so a name such as "<b>x</b>" would be shown as rich text.
  l->setTextFormat(Qt::PlainText);
  l->setText(text);
  return l;
}

// QLabel draws its text in the WindowText role, so a changed palette copy is enough and no style
// sheet is needed.
void setTextColor(QWidget* w, QColor color) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, color);
  w->setPalette(pal);
}

}  // namespace

ScheduledTasksDialog::ScheduledTasksDialog(ProviderContainer& container, QWidget* from)
    : DialogFrame(from, QStringLiteral("定时任务")), _container(container) {
  setObjectName(QStringLiteral("ScheduledTasksDialog"));
  setFixedSize(540, 560);
  const ColorScheme& c = AppTheme::current();

  auto* add = new PaintedButton(PaintedButton::Kind::dialogFilled, QStringLiteral("添加任务"), this);
  add->setIcon(tintedIcon(QStringLiteral("plus"), c.onPrimary, 18));
  add->setObjectName(QStringLiteral("AddTask"));
  headerLayout()->addWidget(add);
  connect(add, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });

  // The order of the pages is fixed: rebuild() selects them by index, 0 for the empty text and 1
  // for the list.
  _pages = new QStackedWidget(this);
  // The empty list.
  auto* empty = new QWidget(_pages);
  auto* ec = new QVBoxLayout(empty);
  ec->addStretch(1);
  auto* clock = new QLabel(empty);
  QColor dim = c.onSurfaceVariant;
  dim.setAlphaF(0.45f);
  clock->setPixmap(tintedPixmap(QStringLiteral("clock"), dim, 64, devicePixelRatioF()));
  clock->setAlignment(Qt::AlignCenter);
  ec->addWidget(clock);
  auto* none = plain(QStringLiteral("暂无定时任务"), empty);
  none->setObjectName(QStringLiteral("EmptyText"));
  none->setAlignment(Qt::AlignCenter);
  QFont big = none->font();
  big.setPixelSize(16);
  none->setFont(big);
  setTextColor(none, c.onSurfaceVariant);
  ec->addWidget(none);
  auto* hint = plain(QStringLiteral("点击添加任务创建一个"), empty);
  hint->setAlignment(Qt::AlignCenter);
  setTextColor(hint, dim);
  ec->addWidget(hint);
  ec->addStretch(1);
  _pages->addWidget(empty);

  auto* scroll = new QScrollArea(_pages);
  // Lets the list widget follow the viewport's width and grow with its rows; otherwise it would
  // keep its own size.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* list = new QWidget(scroll);
  _rows = new QVBoxLayout(list);
  _rows->setContentsMargins(0, 0, 0, 0);
  _rows->setSpacing(0);
  scroll->setWidget(list);
  _pages->addWidget(scroll);
  bodyLayout()->addWidget(_pages, 1);

  // Footer: the note at the left, "关闭" at the right.
  auto* info = new QLabel(this);
  info->setPixmap(tintedPixmap(QStringLiteral("info"), c.onSurfaceVariant, 16, devicePixelRatioF()));
  // Positions 0 and 1 put the icon and then the note in front of whatever the button row already
  // holds.
  buttonRow()->insertWidget(0, info);
  auto* note = plain(QStringLiteral("任务仅在应用打开时运行"), this);
  QFont small = note->font();
  small.setPixelSize(12);
  note->setFont(small);
  setTextColor(note, c.onSurfaceVariant);
  buttonRow()->insertWidget(1, note);
  auto* close = addButton(QStringLiteral("关闭"), ButtonStyle::text);
  close->setObjectName(QStringLiteral("Close"));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto& tasks = _container.watch(scheduledTasksProvider, this);
  // Connected only now, because rebuild() uses both _pages and _rows.
  connect(&tasks, &StateHolder::stateChanged, this, &ScheduledTasksDialog::rebuild);
  rebuild();
}

// Redraws from scratch instead of comparing old and new tasks, so no state may be kept in the row
// widgets.
void ScheduledTasksDialog::rebuild() {
  const auto& tasks = _container.read(scheduledTasksProvider).state();
  while (QLayoutItem* item = _rows->takeAt(0)) {
    // A layout item does not own its widget, so both are deleted. The closing stretch has no
    // widget, and deleting null does nothing.
    delete item->widget();
    delete item;
  }
  _pages->setCurrentIndex(tasks.isEmpty() ? 0 : 1);
  const ColorScheme& c = AppTheme::current();
  for (int i = 0; i < tasks.size(); ++i) {
    // A copy, since the handlers below capture it by value and run long after this loop has ended.
    const ScheduledTask task = tasks[i];
    // Dividers go between rows only: three tasks get two.
    if (i > 0) {
      _rows->addWidget(new DividerLine);
    }
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("TaskRow"));
    row->setProperty("taskId", task.id);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(4, 10, 4, 10);
    h->setSpacing(12);
    auto* sw = new SwitchToggle(row);
    sw->setObjectName(QStringLiteral("EnabledSwitch"));
    sw->setChecked(task.enabled);
    // Carries the id rather than the row number, which may mean another task once the list has
    // changed.
    connect(sw, &QCheckBox::clicked, this, [this, id = task.id] { _container.read(scheduledTasksProvider).toggleEnabled(id); });
    h->addWidget(sw);
    auto* name = plain(task.name, row);
    name->setObjectName(QStringLiteral("TaskName"));
    QFont f = name->font();
    f.setWeight(QFont::Medium);
    name->setFont(f);
    QColor nameColor = c.onSurface;
    // A disabled task stays listed and editable; only its name fades.
    if (!task.enabled) nameColor.setAlphaF(0.45f);
    setTextColor(name, nameColor);
    name->setWordWrap(true);
    h->addWidget(name, 1);
    auto* edit = new QToolButton(row);
    edit->setObjectName(QStringLiteral("EditTask"));
    edit->setAutoRaise(true);
    edit->setIcon(tintedIcon(QStringLiteral("edit"), c.onSurfaceVariant, 18));
    edit->setToolTip(QStringLiteral("编辑"));
    connect(edit, &QToolButton::clicked, this, [this, task] { openEditor(task); });
    h->addWidget(edit);
    auto* del = new QToolButton(row);
    del->setObjectName(QStringLiteral("DeleteTask"));
    del->setAutoRaise(true);
    del->setIcon(tintedIcon(QStringLiteral("delete"), AppTheme::status().error, 18));
    del->setToolTip(QStringLiteral("删除"));
    connect(del, &QToolButton::clicked, this, [this, task] { askDelete(task); });
    h->addWidget(del);
    _rows->addWidget(row);
  }
  // Keeps a short list at the top. The clearing loop takes this stretch out again, so stretches do
  // not pile up.
  _rows->addStretch(1);
}

void ScheduledTasksDialog::openEditor(std::optional<ScheduledTask> task) {
  auto* editor = new ScheduledTaskEditorDialog(_container, this, std::move(task));
  editor->setAttribute(Qt::WA_DeleteOnClose);
  editor->openModal();
}

// The task comes by value so that it lives in the coroutine and outlasts the row whose button
// started it.
QCoro::Task<> ScheduledTasksDialog::askDelete(ScheduledTask task) {
  // The dialog may be destroyed while the question is open. The guard and the container pointer
  // are taken before the wait, so nothing after it has to go through this.
  QPointer<ScheduledTasksDialog> self = this;
  ProviderContainer* container = &_container;
  ConfirmationRequest request;
  request.title = QStringLiteral("删除任务");
  request.text = QStringLiteral("删除 \"") + task.name + QStringLiteral("\"？");
  const bool confirmed = co_await confirmAction(*container, this, request);
  // With the dialog gone, even a confirmed deletion is dropped.
  if (!confirmed || !self) co_return;
  container->read(scheduledTasksProvider).remove(task.id);
}

void showScheduledTasksDialog(ProviderContainer& container, QWidget* from) {
  auto* dialog = new ScheduledTasksDialog(container, from);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->openModal();
}

}  // namespace halvex
