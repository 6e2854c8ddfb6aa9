#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/commands/projector_command.h"
#include "core/commands/test_patterns.h"

namespace halvex {

// One entry of a drop-down list of the control bar: the entry is itself the command to send
// (its wire text, from the command catalogue).
struct CommandChoice {
  QString command;
  QString caption;
};

// One button of the lens pad or of a focus / zoom row.
struct LensButton {
  QString asset;  // file stem in the lens-shift picture folder, e.g. "up_fast"
  ProjectorCommand command;
};

// The lists in the order the operator sees them.
const QList<CommandChoice>& lensTypeChoices();
const QList<CommandChoice>& pictureModeChoices();
const QList<CommandChoice>& backColorChoices();
const QList<CommandChoice>& startupLogoChoices();
const QList<CommandChoice>& projectionMethodChoices();
QList<CommandChoice> shutterFadeChoices(commands::ShutterFade fade);

// The twelve buttons of the lens pad: up (outermost first), down (nearest the centre first),
// left (outermost first), right (nearest the centre first).
const QList<LensButton>& lensPadButtons();
// The six buttons of a focus or zoom row, left to right.
QList<LensButton> linearControlButtons(commands::LensAxis axis);

// What assistive tools call a lens button that shows only its arrow: the section's caption,
// the arrow and the speed in the help's words, e.g. "镜头位移 ↑ — 快速".
QString lensButtonName(const QString& sectionTitle, const QString& asset);

// Resource paths of the pictures.
QString lensShiftIconName(const QString& asset);  // for tintedPixmap: "lens_shift/<asset>"
QString testPatternPicturePath(const QString& picture);

// The picture of a test-pattern code, or none for a code the table lacks.
std::optional<QString> testPatternPicture(const QString& code);

}  // namespace halvex
