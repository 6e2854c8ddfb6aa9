/*
 * Holds the group rules as functions of their arguments alone, so they can be used without a
 * dialog. On saving, checkGroupName trims the name, refuses an empty one, then one with control
 * characters, and only then derives the address and looks for a clash with the other groups.
 */
#include "features/workspace/presentation/widgets/dialogs/groups/group_rules.h"

#include <QRandomGenerator>
#include <algorithm>

#include "features/workspace/domain/custom_command.h"
#include "features/workspace/presentation/widgets/dialogs/custom_commands/custom_command_form.h"

namespace halvex {

QString groupOscAddress(const QString& name) {
  const QString lower = name.trimmed().toLower();
  QString slug;
  // True while the last character written stands for a run of dropped ones, so that a run adds one
  // "-" only: "Stage 1 / Left" gives "/group/stage-1-left".
  bool inRun = false;
  for (const QChar c : lower) {
    const bool kept = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    if (kept) {
      slug.append(c);
      inRun = false;
    } else if (!inRun) {
      slug.append(QLatin1Char('-'));
      inRun = true;
    }
  }
  return QStringLiteral("/group/") + slug;
}

QString newGroupId(qint64 microsSinceEpoch, QRandomGenerator& random) {
  // bounded() leaves out its argument, so the suffix runs from 0 to 99998, without leading zeros.
  return QString::number(microsSinceEpoch) + QLatin1Char('_') + QString::number(random.bounded(99999));
}

int groupProjectorCount(const QString& groupId, const QList<ProjectorNode>& nodes) {
  return static_cast<int>(
      std::count_if(nodes.begin(), nodes.end(), [&](const ProjectorNode& n) { return n.groupId == groupId; }));
}

QString groupCountLine(int count, const QString& oscAddress) {
  QString line = QString::number(count) + QStringLiteral(" projector");
  // Only a count of 1 goes without the "s"; 0 gives "0 projectors".
  if (count != 1) line += QLatin1Char('s');
  if (!oscAddress.isEmpty()) line += QStringLiteral("  ·  ") + oscAddress;
  return line;
}

QString deleteGroupQuestion(const QString& name, int count) {
  QString text = QStringLiteral("确定要删除 \"") + name + QStringLiteral("\" 吗？");
  if (count >= 1) text += QStringLiteral("\n将有 ") + QString::number(count) + QStringLiteral(" 台投影机被取消分配。");
  return text;
}

std::optional<QString> groupNameControlError(const QString& typed) {
  // A pasted line break shows as a blank in the field but would be stored, and drawn, as one.
  // Ends that trimming removes are no harm.
  if (containsControlCharacter(typed.trimmed())) return customCommandControlMessage;
  return std::nullopt;
}

GroupNameCheck checkGroupName(const QString& typed, const std::optional<QString>& editedId,
                              const QList<ProjectorGroup>& groups) {
  GroupNameCheck check;
  check.name = typed.trimmed();
  if (check.name.isEmpty()) {
    check.error = QStringLiteral("分组名称不能为空");
    return check;
  }
  if (auto control = groupNameControlError(check.name)) {
    check.error = *control;
    return check;
  }
  check.oscAddress = groupOscAddress(check.name);
  const QString lower = check.name.toLower();
  for (const ProjectorGroup& g : groups) {
    if (editedId && g.id == *editedId) continue;
    // Different names can share an address, so both are compared: "Stage 1" and "stage-1" each
    // give "/group/stage-1", and the second is refused.
    if (g.name.toLower() == lower || g.oscAddress == check.oscAddress) {
      check.error = QStringLiteral("该分组名称已存在");
      return check;
    }
  }
  return check;
}

}  // namespace halvex
