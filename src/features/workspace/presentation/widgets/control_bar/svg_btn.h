#pragma once

#include "ui/controls/painted_button.h"

namespace halvex {

// `SvgBtn`: a 40 x 40 outlined square with a 20 x 20 lens-shift arrow, named for assistive
// tools by what it moves.
class SvgBtn : public PaintedButton {
  Q_OBJECT
 public:
  SvgBtn(const QString& asset, QWidget* parent = nullptr);
  QString asset() const { return _asset; }

 private:
  QString _asset;
};

}  // namespace halvex
