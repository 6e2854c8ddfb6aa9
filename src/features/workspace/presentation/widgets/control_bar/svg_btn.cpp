/*
 * Derives both the object name and the symbol of a fixed-size button from one asset string,
 * through lensShiftIconName for the symbol.
 */
#include "features/workspace/presentation/widgets/control_bar/svg_btn.h"

#include "features/workspace/presentation/widgets/control_bar/control_bar_tables.h"

namespace halvex {

SvgBtn::SvgBtn(const QString& asset, QWidget* parent) : PaintedButton(Kind::square, {}, parent), _asset(asset) {
  setObjectName(QStringLiteral("svg:") + asset);
  setSymbol(lensShiftIconName(asset), 20);
  setFixedSize(40, 40);
}

}  // namespace halvex
