#include "ui/controls/digits_validator.h"

#include <algorithm>

#include "ui/controls/number_text.h"

namespace halvex {

QValidator::State DigitsValidator::validate(QString& input, int& pos) const {
  // The caret stays after the digits that stood before it.
  const int before = int(keepDigits(input.left(pos), _maxDigits).size());
  input = keepDigits(input, _maxDigits);
  pos = std::min(before, int(input.size()));
  return Acceptable;
}

}  // namespace halvex
