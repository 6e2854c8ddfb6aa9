#pragma once

#include <QList>

#include "features/workspace/domain/projector_node.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/color_correction_rules.h"

class QComboBox;
class QStackedWidget;
class QTabWidget;

namespace halvex {

class AdjustmentSlider;
class ColorTile;
class SegmentedSelector;
class SleekStepperInput;
class SliderStepperRow;

// Colour matching (off, three or seven colours) and colour temperature with the white
// balance of the user presets, for one projector. Reads every value once when it opens,
// sends each change when the operator finishes it, and forgets everything when it closes.
class ColorCorrectionDialog : public AdjustmentDialog {
  Q_OBJECT
 public:
  ColorCorrectionDialog(QWidget* from, ProjectorNode node, AdjustmentDialogSettings settings = {});
  ~ColorCorrectionDialog() override;

  const ColorValues& values() const { return _values; }
  bool isLoading() const { return _loading; }

  // For tests and screenshots.
  QTabWidget* tabs() const { return _tabs; }
  SegmentedSelector* methodSelector() const { return _methodSelector; }
  // The R, G, B row of a colour tile in three- or seven-colour mode.
  SliderStepperRow* colorRow(bool sevenColors, const QString& name, int channel) const;
  QComboBox* tempSelector() const { return _tempSelector; }
  SleekStepperInput* kelvinField() const { return _kelvinField; }
  AdjustmentSlider* kelvinSlider() const { return _kelvinSlider; }
  SliderStepperRow* balanceRow(bool high, int channel) const;
  QWidget* disabledNotice() const { return _disabledNotice; }
  QWidget* customControls() const { return _customBox; }
  QWidget* balanceControls() const { return _balanceBox; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  QCoro::Task<> _loadValues();
  void _render();
  void _setMethod(int n);
  void _colorDragged(bool sevenColors, const QString& name, int channel, double v);
  void _colorReleased(bool sevenColors, const QString& name);
  void _chooseTemp(int index);
  void _setKelvin(double v, bool send);
  QWidget* _buildMatchTab();
  QWidget* _buildTempTab();

  ColorValues _values;
  bool _loading = true;

  QTabWidget* _tabs;
  QList<QStackedWidget*> _loadingStacks;
  SegmentedSelector* _methodSelector = nullptr;
  QStackedWidget* _matchPages = nullptr;
  QWidget* _disabledNotice = nullptr;
  QList<ColorTile*> _tiles3, _tiles7;
  QComboBox* _tempSelector = nullptr;
  QWidget* _customBox = nullptr;
  SleekStepperInput* _kelvinField = nullptr;
  AdjustmentSlider* _kelvinSlider = nullptr;
  QWidget* _balanceBox = nullptr;
  QList<SliderStepperRow*> _highRows, _lowRows;
};

}  // namespace halvex
