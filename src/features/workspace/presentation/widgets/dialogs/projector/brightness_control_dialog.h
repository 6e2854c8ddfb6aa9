#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "core/services/brightness_link.h"
#include "features/workspace/domain/projector_node.h"
#include "ui/dialogs/dialog_frame.h"

class QComboBox;
class QLabel;
class QSlider;
class QStackedWidget;

namespace halvex {

class SliderValueBubble;

struct BrightnessDialogSettings {
  ProtocolTimeouts timeouts;
  // The link to the projector; empty: a BrightnessLink with the time-outs above. Tests give
  // one they answer themselves.
  std::function<std::shared_ptr<const BrightnessLink>(const ProjectorAccess&)> link;
};

// "亮度控制 - <ip>": reads the operating mode and the two light outputs of one projector when
// it opens and sends every finished change at once, with the projector's own credentials and
// a protocol client of its own. It changes nothing in the workspace.
class BrightnessControlDialog : public DialogFrame {
  Q_OBJECT
 public:
  BrightnessControlDialog(QWidget* from, ProjectorNode node, BrightnessDialogSettings settings = {});

  bool isLoading() const { return _loading; }
  OperatingMode mode() const { return _mode; }
  double lightOutput() const { return _lightOutput; }
  double maxLightOutput() const { return _maxLightOutput; }

  QComboBox* modeBox() const { return _modeBox; }
  QSlider* lightSlider() const { return _lightSlider; }
  QSlider* maxSlider() const { return _maxSlider; }
  QLabel* lightValueLabel() const { return _lightValue; }
  QLabel* maxValueLabel() const { return _maxValue; }
  QLabel* maxHeading() const { return _maxHeading; }
  QLabel* hint() const { return _hint; }
  QWidget* content() const { return _content; }
  QWidget* loadingBand() const { return _loadingBand; }
  SliderValueBubble* lightBubble() const { return _lightBubble; }
  SliderValueBubble* maxBubble() const { return _maxBubble; }

  void done(int result) override;

 private:
  static QCoro::Task<> _loadValues(QPointer<BrightnessControlDialog> dialog,
                                   std::shared_ptr<const BrightnessLink> link);
  void _loaded(const BrightnessValues& values);
  void _chooseMode(int index);
  void _lightMoved(int step);
  void _maxMoved(int step);
  void _sendLightOutput();
  void _sendMaxLightOutput();
  void _renderSliders();
  void _renderTexts();

  // Shared with the load under way, which may outlive the dialog.
  std::shared_ptr<const BrightnessLink> _link;
  bool _closed = false;
  bool _loading = true;
  OperatingMode _mode = OperatingMode::normal;
  // A percentage may be fractional, which the integer position of a QSlider cannot hold: 575 from
  // the projector is about 57.5.
  double _lightOutput = 100;
  double _maxLightOutput = 100;

  QStackedWidget* _stack;
  QWidget* _loadingBand;
  QWidget* _content;
  QComboBox* _modeBox;
  QLabel* _lightValue;
  QSlider* _lightSlider;
  QLabel* _maxHeading;
  QLabel* _maxValue;
  QSlider* _maxSlider;
  QLabel* _hint;
  SliderValueBubble* _lightBubble;
  SliderValueBubble* _maxBubble;
};

}  // namespace halvex
