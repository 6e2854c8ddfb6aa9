#include "features/workspace/domain/custom_command.h"

namespace halvex {

QString CustomCommand::customCommandSlug(const QString& name) {
  // QString::toLower applies the full Unicode mapping, so "İ" becomes two characters and
  // the dot does not survive as a letter.
  const QString lower = name.toLower();
  QString slug;
  slug.reserve(lower.size());
  bool inRun = false;
  for (const QChar ch : lower) {
    const char16_t u = ch.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')) {
      slug.append(ch);
      inRun = false;
    } else if (!inRun) {
      slug.append(u'-');
      inRun = true;
    }
  }
  // Runs are already single hyphens (a hyphen is itself outside a-z0-9), so only the ends remain.
  if (slug.startsWith(u'-')) slug.remove(0, 1);
  if (slug.endsWith(u'-')) slug.chop(1);
  return slug;
}

bool containsControlCharacter(const QString& text) {
  for (const QChar ch : text)
    if (ch.category() == QChar::Other_Control) return true;
  return false;
}

}  // namespace halvex
