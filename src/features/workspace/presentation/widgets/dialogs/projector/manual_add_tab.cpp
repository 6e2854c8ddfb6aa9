/*
 * Builds the form for adding one projector or a range of addresses, and turns a press of the add
 * button into entries. Two exclusive segments switch the mode through setRangeMode, which shows
 * the matching address row. _submit gathers the texts and leaves every decision to
 * manualAddOutcome, then spreads its result over the fields, the notices and the submitted signal.
 * The tab adds nothing to the project itself.
 */
#include "features/workspace/presentation/widgets/dialogs/projector/manual_add_tab.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/controls/painted_button.h"
#include "ui/dialogs/dialog_frame.h"
#include "ui/dialogs/notices.h"
#include "ui/theme/sheet_look.h"
#include "features/workspace/presentation/widgets/dialogs/projector/form_field.h"
#include "features/workspace/presentation/widgets/dialogs/projector/projector_form_rules.h"

namespace halvex {

namespace {

NoticeKind noticeKind(FormNoticeLevel level) {
  switch (level) {
    case FormNoticeLevel::info:
      return NoticeKind::info;
    case FormNoticeLevel::warning:
      return NoticeKind::warning;
    case FormNoticeLevel::error:
      return NoticeKind::error;
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // warn when a new level is not mapped.
  return NoticeKind::info;
}

void styleSegment(QPushButton* button, bool left) {
  button->setProperty("segment", left ? "first" : "last");
  setSheetLook(button, SheetLook::outlinedSegment);
  button->setCheckable(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setMinimumHeight(34);
}

}  // namespace

ManualAddTab::ManualAddTab(QStringList existingIps, QWidget* parent)
    : QWidget(parent), _existingIps(std::move(existingIps)) {
  setObjectName(QStringLiteral("ManualAddTab"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(12);

  // Created without a parent: makeScrollArea places it in the scroll area further down, while the
  // buttons stay outside and do not scroll away.
  auto* form = new QWidget;
  auto* layout = new QVBoxLayout(form);
  layout->setContentsMargins(0, 4, 4, 4);
  layout->setSpacing(14);

  auto* segments = new QHBoxLayout;
  segments->setSpacing(0);
  _single = new QPushButton(QStringLiteral("单台投影机"), form);
  _range = new QPushButton(QStringLiteral("IP 范围"), form);
  styleSegment(_single, true);
  styleSegment(_range, false);
  auto* group = new QButtonGroup(this);
  // In an exclusive group a click on the checked segment leaves it checked, so one mode is
  // selected at any time.
  group->setExclusive(true);
  group->addButton(_single);
  group->addButton(_range);
  _single->setChecked(true);
  segments->addWidget(_single, 1);
  segments->addWidget(_range, 1);
  layout->addLayout(segments);
  // Tied to clicked and not to toggled: setRangeMode calls setChecked, which emits toggled but not
  // clicked, so the handler does not call itself again.
  connect(_single, &QPushButton::clicked, this, [this] { setRangeMode(false); });
  connect(_range, &QPushButton::clicked, this, [this] { setRangeMode(true); });

  _singleRow = new QWidget(form);
  auto* singleLayout = new QVBoxLayout(_singleRow);
  singleLayout->setContentsMargins(0, 0, 0, 0);
  _ip = new FormField(QStringLiteral("IP 地址"), _singleRow);
  singleLayout->addWidget(_ip);
  layout->addWidget(_singleRow);

  _rangeRow = new QWidget(form);
  auto* rangeLayout = new QHBoxLayout(_rangeRow);
  rangeLayout->setContentsMargins(0, 0, 0, 0);
  rangeLayout->setSpacing(12);
  _startIp = new FormField(QStringLiteral("起始 IP 地址"), _rangeRow);
  _endIp = new FormField(QStringLiteral("结束 IP 地址"), _rangeRow);
  rangeLayout->addWidget(_startIp, 1, Qt::AlignTop);
  rangeLayout->addWidget(_endIp, 1, Qt::AlignTop);
  layout->addWidget(_rangeRow);
  // The starting state set by hand: single segment checked, range row hidden, _rangeMode false.
  // The three must agree, as setRangeMode has not run yet.
  _rangeRow->hide();

  _port = new FormField(QStringLiteral("端口"), form);
  _port->setDigitsOnly();
  // The same number that portOrDefault falls back to; change them together.
  _port->setText(QStringLiteral("1024"));
  layout->addWidget(_port);
  _login = new FormField(QStringLiteral("用户名"), form);
  layout->addWidget(_login);
  _password = new FormField(QStringLiteral("密码"), form);
  _password->setMasked(true);
  layout->addWidget(_password);
  layout->addWidget(
      makeHintLine(QStringLiteral("info"), QStringLiteral("非保护模式下的投影机不需要凭据。"), false, form));
  layout->addStretch(1);
  outer->addWidget(makeScrollArea(form, this), 1);

  auto* buttons = makeButtonRow();
  _cancel = new PaintedButton(PaintedButton::Kind::dialogText, QStringLiteral("取消"), this);
  _add = new PaintedButton(PaintedButton::Kind::dialogFilled, QStringLiteral("添加"), this);
  _add->setObjectName(QStringLiteral("ManualAddButton"));
  buttons->addWidget(_cancel);
  buttons->addWidget(_add);
  outer->addLayout(buttons);
  connect(_cancel, &QPushButton::clicked, this, &ManualAddTab::cancelled);
  connect(_add, &QPushButton::clicked, this, &ManualAddTab::_submit);
}

// Serves clicks and callers from outside alike, so it also checks the segment. The row that goes
// away is only hidden: its texts come back when the mode is switched again.
void ManualAddTab::setRangeMode(bool range) {
  _rangeMode = range;
  (range ? _range : _single)->setChecked(true);
  _singleRow->setVisible(!range);
  _rangeRow->setVisible(range);
}

// Texts of both modes are passed on, and the rules look only at those of rangeMode. They go as
// typed, without trimming.
void ManualAddTab::_submit() {
  ManualAddInput input;
  input.rangeMode = _rangeMode;
  input.ip = _ip->text();
  input.startIp = _startIp->text();
  input.endIp = _endIp->text();
  input.port = _port->text();
  input.login = _login->text();
  input.password = _password->text();
  const ManualAddOutcome outcome = manualAddOutcome(input, _existingIps);
  // Set on each press, passing fields included: an empty optional takes away the message of an
  // earlier press.
  _ip->setError(outcome.errors.ip);
  _startIp->setError(outcome.errors.startIp);
  _endIp->setError(outcome.errors.endIp);
  _port->setError(outcome.errors.port);
  // Notices come before the signal, since a receiver may close the dialog on submitted. Both can
  // happen in one press, as when a range skips some known addresses and adds the rest.
  for (const FormNotice& notice : outcome.notices) showNotice(this, notice.text, noticeKind(notice.level));
  if (!outcome.entries.isEmpty()) emit submitted(outcome.entries);
}

}  // namespace halvex
