#pragma once

#include <QList>
#include <QString>

namespace halvex {

// One pattern of the projector's test-pattern list: its wire text, the caption the operator
// reads and the picture that shows it.
struct TestPattern {
  QString code;
  QString caption;
  QString picture;  // file name in the test-pattern picture folder
};

// The 22 patterns in the order the operator sees them.
const QList<TestPattern>& testPatterns();
const TestPattern* findTestPattern(const QString& code);

}  // namespace halvex
