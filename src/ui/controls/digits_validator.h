#pragma once

#include <QValidator>

namespace halvex {

// The filter of the number fields: typed or pasted text keeps only its digits (a pasted
// "12:30" gives "1230"), at most `maxDigits` of them when given.
class DigitsValidator : public QValidator {
 public:
  explicit DigitsValidator(QObject* parent, int maxDigits = -1) : QValidator(parent), _maxDigits(maxDigits) {}
  State validate(QString& input, int& pos) const override;

 private:
  int _maxDigits;
};

}  // namespace halvex
