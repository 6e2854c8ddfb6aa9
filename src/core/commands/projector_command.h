#pragma once

#include <QString>
#include <optional>

#include "core/commands/projector_status.h"

namespace halvex {

// What a command changes in the projector's record once the projector accepted it, before
// the next poll confirms it. A power change also has the shutter read again a little later.
struct CommandEffect {
  std::optional<PowerStatus> power;
  std::optional<ShutterStatus> shutter;
  bool operator==(const CommandEffect&) const = default;
  bool isNone() const { return !power && !shutter; }
};

// One projector command. Its wire text, its event-log label and its effect on the record are
// all answered here, so a view picks a command and never writes or parses its text.
class ProjectorCommand {
 public:
  // A command the operator wrote (custom and inline commands, OSC custom slugs). A text that
  // is one of the catalogue's gets the catalogue's label and effect.
  static ProjectorCommand fromText(QString wireText) { return ProjectorCommand(std::move(wireText)); }

  const QString& wireText() const { return _wire; }
  QString label() const;  // e.g. "Power On"; a text the catalogue does not know is its own label
  CommandEffect effect() const;

  bool operator==(const ProjectorCommand&) const = default;

 private:
  explicit ProjectorCommand(QString wire) : _wire(std::move(wire)) {}
  QString _wire;
};

// The label of a command text in log messages.
QString commandLabel(const QString& wireText);

// The catalogue: every command the program itself sends to a projector.
namespace commands {

ProjectorCommand powerOn();
ProjectorCommand powerStandby();
ProjectorCommand shutterOpen();
ProjectorCommand shutterClose();
ProjectorCommand osdOn();
ProjectorCommand osdOff();

enum class InputSource { hdmi1, hdmi2, sdi1, sdi2, digitalLink, dviD, displayPort };
ProjectorCommand selectInput(InputSource source);

// The lens motors. Positive is up, right, focus far and zoom in (tele); negative is down,
// left, focus near and zoom out (wide).
enum class LensAxis { shiftVertical, shiftHorizontal, focus, zoom };
enum class LensDirection { positive, negative };
enum class LensSpeed { slow, normal, fast };
// The one lens-step encoder.
ProjectorCommand lensStep(LensAxis axis, LensDirection direction, LensSpeed speed);
ProjectorCommand lensHome();
ProjectorCommand lensCalibration();
// The lens type by the projector's number (1 .. 9).
ProjectorCommand lensType(int number);

// A test pattern by the projector's two-digit number; 0 turns the pattern off.
ProjectorCommand testPattern(int number);
ProjectorCommand testPatternOff();

// The picture mode by the three-letter code of the picture-mode command ("STD") ...
enum class PictureMode { dynamic, natural, standard, cinema, graphic, dicomSim, user };
ProjectorCommand pictureMode(PictureMode mode);
// ... and by the number of the extended command (1 dynamic .. 14 user).
ProjectorCommand pictureModeNumber(int number);

ProjectorCommand backColor(int number);         // 0 blue, 1 black, 2 user logo, 3 default logo
ProjectorCommand startupLogo(int number);       // 0 off, 1 user logo, 2 default logo
ProjectorCommand projectionMethod(int number);  // 0 .. 5

enum class ShutterFade { fadeIn, fadeOut };
// Seconds with one decimal, as the projector takes them ("0.5", "10.0").
ProjectorCommand shutterFade(ShutterFade fade, const QString& seconds);

ProjectorCommand quadPixelDrive(bool on);

}  // namespace commands

}  // namespace halvex
