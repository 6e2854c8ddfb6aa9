#pragma once

#include <QHash>
#include <functional>
#include <set>

#include "features/workspace/domain/projector_node.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/corner_correction_rules.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/geometry_correction_rules.h"

class QAbstractButton;
class QComboBox;
class QStackedWidget;
class QVBoxLayout;

namespace halvex {

class CornerCorrectionCanvas;
struct GeometryValueRow;
class SegmentedSelector;
class SleekStepperInput;
class SliderStepperRow;
class SwitchToggle;

// The geometry correction of one projector: off, keystone, curved or four-corner. The mode
// is read when the dialog opens and each mode's values the first time it is shown; each
// change goes out when the operator finishes it.
class GeometryCorrectionDialog : public AdjustmentDialog {
  Q_OBJECT
 public:
  GeometryCorrectionDialog(QWidget* from, ProjectorNode node, AdjustmentDialogSettings settings = {});
  ~GeometryCorrectionDialog() override;

  GeometryMode mode() const { return _mode; }
  bool isLoading() const { return _loading; }
  bool isModeLoading() const { return _modeLoading; }
  bool isModeLoaded(GeometryMode mode) const { return _loadedModes.count(mode) > 0; }
  const KeystoneState& keystone() const { return _keystone; }
  const CurvedState& curved() const { return _curved; }
  const CornerState& corner() const { return _corner; }

  // For tests and screenshots.
  QComboBox* modeSelector() const { return _modeSelector; }
  // The value row of a protocol code ("GMKS8", "GMCI3", "GMFI5", ...).
  SliderStepperRow* valueRow(const QString& code) const { return _rows.value(code); }
  SleekStepperInput* throwField(GeometryMode mode) const;
  SwitchToggle* aspectSwitch() const { return _aspectSwitch; }
  CornerCorrectionCanvas* cornerCanvas() const { return _canvas; }
  QAbstractButton* resetCornersButton() const { return _resetButton; }
  SegmentedSelector* linearitySelector() const { return _linearitySelector; }
  QWidget* offNotice() const { return _offNotice; }
  QWidget* currentBody() const;

 private:
  QCoro::Task<> _loadInitial();
  QCoro::Task<> _ensureModeLoaded(GeometryMode mode);
  void _chooseMode(int index);
  void _render();
  void _resetAllCorners();
  void _sendCorners(const CommandPairs& pairs);
  QWidget* _buildSplitLayout(QWidget* left, QWidget* right);
  QWidget* _buildPreviewUnavailable();
  QWidget* _buildKeystoneBody();
  QWidget* _buildCurvedBody();
  QWidget* _buildCornerBody();
  QWidget* _valueColumn(const std::vector<GeometryValueRow>& rows, QWidget* extra);
  SleekStepperInput* _throwRatioField(QWidget* parent, QVBoxLayout* column, std::function<double()> get,
                                      std::function<void(double)> set, QString code);

  bool _loading = true;
  bool _modeLoading = false;
  GeometryMode _mode = GeometryMode::off;
  std::set<GeometryMode> _loadedModes;
  std::set<GeometryMode> _modesBeingRead;
  CornerState _corner;
  KeystoneState _keystone;
  CurvedState _curved;

  QStackedWidget* _outer;
  QStackedWidget* _body;
  QComboBox* _modeSelector;
  QWidget* _offNotice = nullptr;
  QWidget* _keystoneBody = nullptr;
  QWidget* _curvedBody = nullptr;
  QWidget* _cornerBody = nullptr;
  QHash<QString, SliderStepperRow*> _rows;
  // Each row's value from the state, with how the field shows it.
  QList<std::function<void()>> _renderers;
  SleekStepperInput* _keystoneThrow = nullptr;
  SleekStepperInput* _curvedThrow = nullptr;
  SwitchToggle* _aspectSwitch = nullptr;
  CornerCorrectionCanvas* _canvas = nullptr;
  QAbstractButton* _resetButton = nullptr;
  SegmentedSelector* _linearitySelector = nullptr;
};

}  // namespace halvex
