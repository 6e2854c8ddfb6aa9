/*
 * Replaces each control character or separator with one blank, so the length stays and "\r\n"
 * gives two.
 */
#include "ui/controls/single_line_text.h"

namespace halvex {

QString singleLineText(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      c = QLatin1Char(' ');
  return out;
}

}  // namespace halvex
