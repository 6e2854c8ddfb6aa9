/*
 * Builds the form for one scheduled task and keeps it in step with a single editor state. User
 * input goes into _state, clears the error flags it affects, and in most cases ends in rebuild(),
 * which writes state and errors back to the widgets. Changes of the commands or the workspace lead
 * to rebuild() as well, so the menus follow while the dialog is open. save() commits the time
 * fields, validates, and either shows the errors or hands the finished task to the scheduler's
 * list and closes. The scroll area and limitHeight() keep the dialog within a share of the main
 * window's height.
 */
#include "features/workspace/presentation/widgets/dialogs/tasks/scheduled_task_editor_dialog.h"

#include "ui/theme/app_theme.h"
#include "features/workspace/presentation/providers/custom_commands_provider.h"
#include "features/workspace/presentation/providers/scheduled_tasks_provider.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "ui/theme/transitions.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/choice_pill.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/hybrid_date_field.h"
#include "features/workspace/presentation/widgets/dialogs/tasks/time_field.h"

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace halvex {

namespace {

// Starts hidden; rebuild() shows it when the matching error flag is set.
QLabel* errorLabel(const QString& text, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setTextFormat(Qt::PlainText);
  l->setText(text);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, AppTheme::current().error);
  l->setPalette(pal);
  QFont f = l->font();
  f.setPixelSize(12);
  l->setFont(f);
  l->hide();
  return l;
}

QPushButton* pill(const QString& caption, QWidget* parent) { return new ChoicePill(caption, parent); }

// The form's scroller: as tall as the whole form (QScrollArea caps its hint at 24 lines), as
// wide as the form and its scroll bar, so it scrolls only vertically and only when the dialog
// reaches its height limit.
class FormScrollArea : public QScrollArea {
 public:
  explicit FormScrollArea(QWidget* parent) : QScrollArea(parent) {
    // Lets the form take the full width of the viewport instead of staying at its own size hint.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  }
  void setForm(QWidget* form) {
    setWidget(form);
    form->installEventFilter(this);
  }
  // Before setForm() there is no form to measure, so the base hint is used.
  QSize sizeHint() const override {
    if (!widget()) return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame + scrollBarRoom(), frame);
  }
  QSize minimumSizeHint() const override {
    const QSize base = QScrollArea::minimumSizeHint();
    if (!widget()) return base;
    // There is no horizontal scroll bar, so the width may not go below what the form needs. The
    // height keeps the small base minimum, which is what lets the dialog shrink and the form
    // scroll.
    return {widget()->minimumSizeHint().width() + 2 * frameWidth() + scrollBarRoom(), base.height()};
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The form's layout has taken in a change: the dialog around it follows.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
  }

 private:
  // Reserved even while the bar is hidden, so the form does not become too narrow when the bar
  // appears.
  int scrollBarRoom() const { return verticalScrollBar()->sizeHint().width(); }
};

// The alpha of the colour is kept. The circle leaves one pixel free on each side of the 12-pixel
// image for its smoothed edge.
QIcon colourDot(quint32 argb) {
  QPixmap pm(12, 12);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(argb));
  p.drawEllipse(1, 1, 10, 10);
  return QIcon(pm);
}

QLabel* caption(const QString& text, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setTextFormat(Qt::PlainText);
  l->setText(text);
  // The inline, date and week rows have layouts of their own, so a common minimum width is what
  // lines up their captions with those of the main grid.
  l->setMinimumWidth(44);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, AppTheme::current().onSurfaceVariant);
  l->setPalette(pal);
  return l;
}

}  // namespace

// The base class is built first and reads task for the title; after that task is moved into _task,
// so the body must use _task.
ScheduledTaskEditorDialog::ScheduledTaskEditorDialog(ProviderContainer& container, QWidget* from,
                                                     std::optional<ScheduledTask> task)
    : DialogFrame(from, task ? QStringLiteral("编辑任务") : QStringLiteral("新建定时任务")),
      _container(container),
      _task(std::move(task)),
      _newId([] { return QString::number(QDateTime::currentMSecsSinceEpoch() * 1000); }) {
  setObjectName(QStringLiteral("ScheduledTaskEditorDialog"));
  auto& commands = _container.watch(customCommandsProvider, this);
  auto& workspace = _container.watch(workspaceProvider, this);
  _groups = task_editor::allCommandGroups(commands.state());
  // Must come before the widgets, as the line edits, time fields and date field take their first
  // values from _state.
  _state = task_editor::initialState(_task, commands.state());

  setFixedWidth(kWidth);
  _host = hostWindow(from);
  if (_host) _host->installEventFilter(this);
  limitHeight();

  auto* scroll = new FormScrollArea(this);
  auto* form = new QWidget(scroll);
  auto* grid = new QGridLayout(form);
  grid->setContentsMargins(0, 0, 4, 0);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(10);
  grid->setColumnStretch(1, 1);
  int row = 0;

  // 命令
  grid->addWidget(caption(QStringLiteral("命令"), form), row, 0, Qt::AlignTop | Qt::AlignLeft);
  auto* commandColumn = new QVBoxLayout;
  _command = new QComboBox(form);
  _command->setObjectName(QStringLiteral("CommandMenu"));
  _command->setMaxVisibleItems(12);
  _command->setPlaceholderText(QStringLiteral("选择命令..."));
  commandColumn->addWidget(_command);
  _commandError = errorLabel(QStringLiteral("请选择命令"), form);
  commandColumn->addWidget(_commandError);
  grid->addLayout(commandColumn, row++, 1);
  // activated comes from a choice by the user, not from setCurrentIndex(), so filling the menu in
  // rebuild() does not end up here. The value is taken out as a string first, because rebuild()
  // clears the items.
  connect(_command, &QComboBox::activated, this, [this](int index) { chooseCommand(_command->itemData(index).toString()); });

  // 名称 / 字符串 of an inline command.
  _inlineRows = new QWidget(form);
  _inlineRows->setObjectName(QStringLiteral("InlineRows"));
  auto* inl = new QGridLayout(_inlineRows);
  inl->setContentsMargins(0, 0, 0, 0);
  inl->setHorizontalSpacing(12);
  inl->setVerticalSpacing(6);
  inl->setColumnStretch(1, 1);
  inl->addWidget(caption(QStringLiteral("名称"), _inlineRows), 0, 0, Qt::AlignTop);
  _inlineLabel = new QLineEdit(_state.inlineLabel, _inlineRows);
  _inlineLabel->setObjectName(QStringLiteral("InlineLabel"));
  _inlineLabel->setPlaceholderText(QStringLiteral("命令名称"));
  inl->addWidget(_inlineLabel, 0, 1);
  _inlineLabelError = errorLabel(QStringLiteral("名称不能为空"), _inlineRows);
  inl->addWidget(_inlineLabelError, 1, 1);
  inl->addWidget(caption(QStringLiteral("字符串"), _inlineRows), 2, 0, Qt::AlignTop);
  _inlineCommand = new QLineEdit(_state.inlineCommand, _inlineRows);
  _inlineCommand->setObjectName(QStringLiteral("InlineCommand"));
  _inlineCommand->setPlaceholderText(QStringLiteral("命令字符串"));
  inl->addWidget(_inlineCommand, 2, 1);
  _inlineCommandError = errorLabel(QStringLiteral("命令不能为空"), _inlineRows);
  inl->addWidget(_inlineCommandError, 3, 1);
  grid->addWidget(_inlineRows, row++, 0, 1, 2);
  // rebuild() does not write to this field, so the caret stays in place while typing. The error
  // goes with the first edit and is not checked again until save().
  connect(_inlineLabel, &QLineEdit::textEdited, this, [this](const QString& t) {
    _state.inlineLabel = t;
    _errors.inlineLabel = false;
    rebuild();
  });
  connect(_inlineCommand, &QLineEdit::textEdited, this, [this](const QString& t) {
    _state.inlineCommand = t;
    _errors.inlineCommand = false;
    // Both flags share one label, so an edit has to clear both for the message to go.
    _errors.inlineCommandControl = false;
    rebuild();
  });

  // 目标
  grid->addWidget(caption(QStringLiteral("目标"), form), row, 0, Qt::AlignTop);
  auto* targetColumn = new QVBoxLayout;
  auto* pills = new QHBoxLayout;
  _allPill = pill(QStringLiteral("全部投影机"), form);
  _allPill->setObjectName(QStringLiteral("TargetAll"));
  _groupPill = pill(QStringLiteral("指定分组"), form);
  _groupPill->setObjectName(QStringLiteral("TargetGroup"));
  pills->addWidget(_allPill);
  pills->addWidget(_groupPill);
  pills->addStretch(1);
  targetColumn->addLayout(pills);
  _groupRow = new QWidget(form);
  _groupRow->setObjectName(QStringLiteral("GroupRow"));
  auto* gr = new QVBoxLayout(_groupRow);
  gr->setContentsMargins(0, 0, 0, 0);
  _groupMenu = new QComboBox(_groupRow);
  _groupMenu->setObjectName(QStringLiteral("GroupMenu"));
  _groupMenu->setPlaceholderText(QStringLiteral("选择分组..."));
  gr->addWidget(_groupMenu);
  _groupError = errorLabel(QStringLiteral("请选择分组"), _groupRow);
  gr->addWidget(_groupError);
  targetColumn->addWidget(_groupRow);
  grid->addLayout(targetColumn, row++, 1);
  // The chosen group's id stays in the state, so going back to the group target shows the same
  // group again. A click on the pill already chosen changes nothing, as rebuild() sets the checked
  // marks from the state.
  connect(_allPill, &QPushButton::clicked, this, [this] {
    _state.target = ScheduleTarget::all;
    _errors.group = false;
    rebuild();
  });
  connect(_groupPill, &QPushButton::clicked, this, [this] {
    _state.target = ScheduleTarget::group;
    _errors.group = false;
    rebuild();
  });
  connect(_groupMenu, &QComboBox::activated, this, [this](int index) {
    _state.targetGroupId = _groupMenu->itemData(index).toString();
    _errors.group = false;
    rebuild();
  });

  // 计划
  grid->addWidget(caption(QStringLiteral("计划"), form), row, 0);
  auto* segments = new QHBoxLayout;
  segments->setSpacing(6);
  const char* names[] = {"一次", "每日", "每周"};
  const ScheduleType types[] = {ScheduleType::once, ScheduleType::daily, ScheduleType::weekly};
  for (int i = 0; i < 3; ++i) {
    _scheduleButtons[i] = pill(QString::fromUtf8(names[i]), form);
    _scheduleButtons[i]->setObjectName(QStringLiteral("Schedule%1").arg(i));
    segments->addWidget(_scheduleButtons[i]);
    // The type is captured by value because the types array ends with the constructor. The date
    // and the weekdays are kept when the schedule changes; just their errors are dropped.
    connect(_scheduleButtons[i], &QPushButton::clicked, this, [this, type = types[i]] {
      _state.scheduleType = type;
      _errors.date = false;
      _errors.weekday = false;
      rebuild();
    });
  }
  segments->addStretch(1);
  grid->addLayout(segments, row++, 1);

  // 时间
  grid->addWidget(caption(QStringLiteral("时间"), form), row, 0);
  auto* time = new QHBoxLayout;
  // The second argument is the highest value allowed: 23 for hours, 59 for minutes.
  _hour = new TimeField(_state.hour, 23, QStringLiteral("HH"), form);
  // Goes straight into the state without rebuild(), as no other part of the form depends on the
  // time.
  connect(_hour, &TimeField::valueCommitted, this, [this](int v) { _state.hour = v; });
  _hour->setObjectName(QStringLiteral("HourField"));
  _minute = new TimeField(_state.minute, 59, QStringLiteral("MM"), form);
  connect(_minute, &TimeField::valueCommitted, this, [this](int v) { _state.minute = v; });
  _minute->setObjectName(QStringLiteral("MinuteField"));
  time->addWidget(_hour);
  time->addWidget(new QLabel(QStringLiteral(":"), form));
  time->addWidget(_minute);
  time->addStretch(1);
  grid->addLayout(time, row++, 1);

  // 日期: the date of a once task, the days of a weekly one.
  auto* dateArea = new QWidget(form);
  // A daily task hides both the date and the week row; the minimum height keeps the form from
  // collapsing when the schedule is switched.
  dateArea->setMinimumHeight(80);
  auto* da = new QVBoxLayout(dateArea);
  da->setContentsMargins(0, 0, 0, 0);
  _dateRow = new QWidget(dateArea);
  auto* dr = new QHBoxLayout(_dateRow);
  dr->setContentsMargins(0, 0, 0, 0);
  dr->setSpacing(12);
  dr->addWidget(caption(QStringLiteral("日期"), _dateRow), 0, Qt::AlignTop);
  _dateField = new HybridDateField(_state.oneTimeDate, _dateRow);
  // rebuild() passes the same date back to the field, which sees no difference and leaves the
  // typed text alone.
  connect(_dateField, &HybridDateField::dateChosen, this, [this](const QDate& d) {
    _state.oneTimeDate = d;
    _errors.date = false;
    rebuild();
  });
  dr->addWidget(_dateField, 1);
  da->addWidget(_dateRow);
  _weekRow = new QWidget(dateArea);
  auto* wr = new QGridLayout(_weekRow);
  wr->setContentsMargins(0, 0, 0, 0);
  wr->setHorizontalSpacing(12);
  wr->addWidget(caption(QStringLiteral("日期"), _weekRow), 0, 0, Qt::AlignTop);
  auto* days = new QHBoxLayout;
  days->setSpacing(4);
  // Days count from 1 and the button array from 0, so day 7 is at index 6.
  for (int d = 1; d <= 7; ++d) {
    auto* b = pill(task_editor::weekdayName(d), _weekRow);
    b->setObjectName(QStringLiteral("Day%1").arg(d));
    days->addWidget(b);
    _dayButtons[d - 1] = b;
    connect(b, &QPushButton::clicked, this, [this, d] {
      if (_state.weekdays.contains(d))
        _state.weekdays.remove(d);
      else
        _state.weekdays.insert(d);
      // Checked at once rather than on saving: with only day 1 chosen, a click on it empties the
      // set and shows the error, and the next chosen day removes it.
      _errors.weekday = _state.weekdays.isEmpty();
      rebuild();
    });
  }
  days->addStretch(1);
  wr->addLayout(days, 0, 1);
  _weekdayError = errorLabel(QStringLiteral("请至少选择一天"), _weekRow);
  wr->addWidget(_weekdayError, 1, 1);
  da->addWidget(_weekRow);
  da->addStretch(1);
  grid->addWidget(dateArea, row++, 0, 1, 2);
  // The rows took indices 0 to 5, so row is now 6, an empty row that takes up spare height and
  // keeps the others together at the top.
  grid->setRowStretch(row, 1);

  // Comes after the form is filled, since QScrollArea expects the widget's layout to be in place
  // when it is set.
  scroll->setForm(form);
  bodyLayout()->addWidget(scroll, 1);

  auto* cancel = addButton(QStringLiteral("取消"), ButtonStyle::text);
  cancel->setObjectName(QStringLiteral("Cancel"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* saveButton = addButton(_task ? QStringLiteral("保存更改") : QStringLiteral("保存任务"), ButtonStyle::filled);
  saveButton->setObjectName(QStringLiteral("Save"));
  connect(saveButton, &QPushButton::clicked, this, &ScheduledTaskEditorDialog::save);

  // Group changes republish the projector list: the group menu and pill follow.
  connect(&workspace, &StateHolder::stateChanged, this, &ScheduledTaskEditorDialog::rebuild);
  // _groups is a copy worked out from the command state, so it has to be renewed before rebuild()
  // fills the menu from it.
  connect(&commands, &StateHolder::stateChanged, this, [this] {
    _groups = task_editor::allCommandGroups(_container.read(customCommandsProvider).state());
    rebuild();
  });
  // rebuild() uses both reveals without a null check, so they have to exist before its first call.
  _inlineReveal = new HeightReveal(_inlineRows);
  _groupReveal = new HeightReveal(_groupRow);
  rebuild();
}

// A host 1000 pixels high allows 880. The minimum size hint wins in a very small window, so the
// maximum does not fall below what the dialog needs. Without a host no limit is set.
void ScheduledTaskEditorDialog::limitHeight() {
  // The form grows with its rows up to this height and scrolls beyond it.
  if (_host) setMaximumHeight(std::max(minimumSizeHint().height(), int(_host->height() * kMaxHeightShare)));
}

bool ScheduledTaskEditorDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _host && event->type() == QEvent::Resize) {
    limitHeight();
    // Before the dialog is shown just the limit is updated; there is no visible size to fit yet.
    if (isVisible()) fitToContent();
  }
  return DialogFrame::eventFilter(watched, event);
}

void ScheduledTaskEditorDialog::chooseCommand(const QString& value) {
  // When the value is not accepted the menu already displays the clicked entry, so rebuild() puts
  // it back to the one in the state.
  if (!task_editor::chooseMenuValue(_state, value, _groups)) {
    rebuild();
    return;
  }
  _errors.command = false;
  if (!_state.useInlineCommand) {
    _errors.inlineLabel = _errors.inlineCommand = _errors.inlineCommandControl = false;
    // clear() does not emit textEdited, so the handlers do not run and these two lines leave
    // _state untouched.
    _inlineLabel->clear();
    _inlineCommand->clear();
  }
  rebuild();
}

// The order matters: commit() takes over a time that is typed but not yet committed, and
// validation then sees the final hour and minute. When validation fails the dialog stays open and
// nothing is written to the list.
void ScheduledTaskEditorDialog::save() {
  _hour->commit();
  _minute->commit();
  // Replaces the whole set of flags, so errors of an earlier attempt do not linger.
  _errors = task_editor::validate(_state);
  if (_errors.any()) {
    rebuild();
    return;
  }
  const auto groups = _container.read(workspaceProvider).groups();
  // Groups are read at the moment of saving rather than when the dialog opened. _newId() is called
  // for an edited task too; buildTask() gets both the old task and the new id.
  const ScheduledTask task = task_editor::buildTask(_state, _task, groups, _newId());
  auto& tasks = _container.read(scheduledTasksProvider);
  if (_task)
    tasks.update(task);
  else
    tasks.add(task);
  accept();
}

void ScheduledTaskEditorDialog::setMessage(QLabel* label, bool show) { label->setVisible(show); }

// Can be called at any time after construction, as it derives the view from _state, _errors,
// _groups and the workspace's groups and changes none of them. A call made while one is running is
// dropped, not queued.
void ScheduledTaskEditorDialog::rebuild() {
  if (_rebuilding) return;
  _rebuilding = true;
  // The command menu, chosen entry first by its command string.
  {
    const auto items = task_editor::commandMenu(_groups);
    _command->clear();
    // The item flags can be changed through the standard model; with another model the headers
    // would stay ordinary entries.
    auto* model = qobject_cast<QStandardItemModel*>(_command->model());
    int chosen = -1;
    for (const auto& item : items) {
      _command->addItem(item.caption, item.value);
      if (item.header && model) {
        QStandardItem* it = model->item(_command->count() - 1);
        // Without these flags a header cannot be picked by mouse or keyboard.
        it->setFlags(it->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        QFont f = it->font();
        f.setBold(true);
        f.setPixelSize(11);
        it->setFont(f);
      }
      // The first match wins: if the same command string stands in rows 2 and 5, row 2 is marked.
      // An inline command matches the entry with inlineValue instead.
      if (chosen < 0 && !item.header) {
        if (_state.useInlineCommand ? item.value == QLatin1String(task_editor::inlineValue)
                                    : (_state.selectedCommand && item.value == _state.selectedCommand->command))
          chosen = _command->count() - 1;
      }
    }
    // With no match the index is -1, which shows the placeholder.
    _command->setCurrentIndex(chosen);
  }
  setMessage(_commandError, _errors.command);
  _inlineReveal->setShown(_state.useInlineCommand);
  setMessage(_inlineLabelError, _errors.inlineLabel);
  // One label serves two errors; when both are set, the empty command is the one named.
  _inlineCommandError->setText(_errors.inlineCommand ? QStringLiteral("命令不能为空") : QStringLiteral("命令不能包含控制字符"));
  setMessage(_inlineCommandError, _errors.inlineCommand || _errors.inlineCommandControl);

  const auto groups = _container.read(workspaceProvider).groups();
  _allPill->setChecked(_state.target == ScheduleTarget::all);
  _groupPill->setChecked(_state.target == ScheduleTarget::group);
  // Disabling the pill only stops clicks. A task that already targets a group keeps that target
  // and its checked pill, even when the project has no groups.
  _groupPill->setEnabled(!groups.isEmpty());
  _groupPill->setToolTip(groups.isEmpty() ? QStringLiteral("此项目中没有分组") : QString());
  _groupReveal->setShown(_state.target == ScheduleTarget::group);
  _groupMenu->clear();
  int groupIndex = -1;
  for (const ProjectorGroup& g : groups) {
    _groupMenu->addItem(colourDot(g.color), g.name, g.id);
    // If the stored group is gone, the menu shows its placeholder while the state keeps the old
    // id.
    if (_state.targetGroupId && g.id == *_state.targetGroupId) groupIndex = _groupMenu->count() - 1;
  }
  _groupMenu->setCurrentIndex(groupIndex);
  setMessage(_groupError, _errors.group);

  const ScheduleType types[] = {ScheduleType::once, ScheduleType::daily, ScheduleType::weekly};
  for (int i = 0; i < 3; ++i) _scheduleButtons[i]->setChecked(_state.scheduleType == types[i]);
  _dateRow->setVisible(_state.scheduleType == ScheduleType::once);
  // The date goes first, as setDate() may clear the field's own message; setShowError() then
  // settles what is displayed.
  _dateField->setDate(_state.oneTimeDate);
  _dateField->setShowError(_errors.date);
  _weekRow->setVisible(_state.scheduleType == ScheduleType::weekly);
  for (int d = 1; d <= 7; ++d) _dayButtons[d - 1]->setChecked(_state.weekdays.contains(d));
  setMessage(_weekdayError, _errors.weekday);
  // Reached on every path through the function; an early return added above would leave the guard
  // set and block all later calls.
  _rebuilding = false;
}

}  // namespace halvex
