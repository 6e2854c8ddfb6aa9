/*
 * Converts between the protocol's corner offsets and points on the canvas, and holds the tables
 * that tie each code to a field of CornerState. Replies are read into the state by table position;
 * positionOf turns offsets into a point, and applyCornerPosition turns a point back into offsets
 * within the corner's limits. The functions keep no state of their own beyond constant tables, so
 * the caller's CornerState is the single place where values change.
 */
#include "features/workspace/presentation/widgets/dialogs/adjustment/corner_correction_rules.h"

#include <Qt>
#include <algorithm>
#include <cmath>

#include "ui/controls/number_text.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/geometry_correction_rules.h"

namespace halvex {

namespace {

// Derives the limits in steps from the rectangle, so the two cannot drift apart. For the upper
// left corner, x runs from (16 - 80) * 6 = -384 to (160 - 80) * 6 = 480, and y from -240 to 300.
CornerDefinition makeDefinition(QPointF base, QRectF rect, int CornerState::*x, int CornerState::*y, const char* xCode,
                    const char* yCode) {
  const auto steps = [](double edge, double from) {
    return static_cast<int>(roundHalfAwayFromZero((edge - from) * kStepsPerUnit));
  };
  return CornerDefinition{base,
                    rect,
                    x,
                    y,
                    QString::fromLatin1(xCode),
                    QString::fromLatin1(yCode),
                    steps(rect.left(), base.x()),
                    steps(rect.right(), base.x()),
                    steps(rect.top(), base.y()),
                    steps(rect.bottom(), base.y())};
}

struct CodeField {
  const char* code;
  int CornerState::*field;
};

// The order matters twice: replies are matched to fields by index, and the reset takes the first
// eight entries, which must remain the corner offsets.
const CodeField kCodes[] = {
    {"GMFI1", &CornerState::ulY},        {"GMFI2", &CornerState::urY},      {"GMFI3", &CornerState::llY},
    {"GMFI4", &CornerState::lrY},        {"GMFI6", &CornerState::ulX},      {"GMFI7", &CornerState::urX},
    {"GMFI8", &CornerState::llX},        {"GMFI9", &CornerState::lrX},      {"GMFI5", &CornerState::linearityV},
    {"GMFIA", &CornerState::linearityH}, {"GMFIB", &CornerState::pinTop},   {"GMFIC", &CornerState::pinBottom},
    {"GMFID", &CornerState::pinLeft},    {"GMFIE", &CornerState::pinRight}, {"GMFIF", &CornerState::linearityMode},
};

}  // namespace

const CornerDefinition& cornerDefinition(Corner corner) {
  // Indexed by the value of Corner, so the entries must keep the order of that enum.
  static const CornerDefinition definitions[] = {
      makeDefinition({80, 50}, QRectF(QPointF(16, 10), QPointF(160, 100)), &CornerState::ulX, &CornerState::ulY, "GMFI6",
               "GMFI1"),
      makeDefinition({400, 50}, QRectF(QPointF(320, 10), QPointF(464, 100)), &CornerState::urX, &CornerState::urY, "GMFI7",
               "GMFI2"),
      makeDefinition({80, 250}, QRectF(QPointF(16, 200), QPointF(160, 290)), &CornerState::llX, &CornerState::llY, "GMFI8",
               "GMFI3"),
      makeDefinition({400, 250}, QRectF(QPointF(320, 200), QPointF(464, 290)), &CornerState::lrX, &CornerState::lrY, "GMFI9",
               "GMFI4"),
  };
  return definitions[static_cast<int>(corner)];
}

const QStringList& cornerCodes() {
  static const QStringList codes = [] {
    QStringList list;
    for (const auto& c : kCodes) list.append(QString::fromLatin1(c.code));
    return list;
  }();
  return codes;
}

int CornerState::*cornerField(const QString& code) {
  for (const auto& c : kCodes) {
    if (code == QLatin1String(c.code)) return c.field;
  }
  // An unknown code gives a null member pointer, which must not be applied to a state.
  return nullptr;
}

CornerState cornerFromReplies(const std::vector<std::optional<QString>>& replies) {
  CornerState s;
  for (std::size_t i = 0; i < std::size(kCodes); ++i) {
    // A list that is too short counts as failed replies. A missing or unreadable value becomes 0,
    // and values that do read are stored without being clamped here.
    const std::optional<QString> reply = i < replies.size() ? replies[i] : std::nullopt;
    s.*(kCodes[i].field) = parseInt(reply, QString::fromLatin1(kCodes[i].code)).value_or(0);
  }
  return s;
}

QPointF positionOf(const CornerState& state, Corner corner) {
  const CornerDefinition& cornerDef = cornerDefinition(corner);
  // An offset of 60 steps moves the handle 10 units from its base, so ulX = 60 stands at x = 90.
  return cornerDef.base + QPointF(state.*cornerDef.x / kStepsPerUnit, state.*cornerDef.y / kStepsPerUnit);
}

void applyCornerPosition(CornerState& state, Corner corner, QPointF p) {
  const CornerDefinition& cornerDef = cornerDefinition(corner);
  // A point at x = 200 for the upper left corner is held at 160, which gives 480 steps.
  const double x = std::clamp(p.x(), cornerDef.handleRect.left(), cornerDef.handleRect.right());
  const double y = std::clamp(p.y(), cornerDef.handleRect.top(), cornerDef.handleRect.bottom());
  const qint64 h = roundHalfAwayFromZero((x - cornerDef.base.x()) * kStepsPerUnit);
  const qint64 v = roundHalfAwayFromZero((y - cornerDef.base.y()) * kStepsPerUnit);
  // Clamped while still 64 bits wide, so the narrowing to int cannot lose anything.
  state.*cornerDef.x = static_cast<int>(std::clamp<qint64>(h, cornerDef.xMin, cornerDef.xMax));
  state.*cornerDef.y = static_cast<int>(std::clamp<qint64>(v, cornerDef.yMin, cornerDef.yMax));
}

CommandPairs commandsFor(const CornerState& state, Corner corner) {
  const CornerDefinition& cornerDef = cornerDefinition(corner);
  return {{cornerDef.xCode, state.*cornerDef.x}, {cornerDef.yCode, state.*cornerDef.y}};
}

CommandPairs resetCommands() {
  CommandPairs pairs;
  // Stops before linearity, pincushion and the linearity mode, which a corner reset leaves alone.
  for (std::size_t i = 0; i < 8; ++i) pairs.emplace_back(QString::fromLatin1(kCodes[i].code), 0);
  return pairs;
}

QPointF keyDelta(int key) {
  // The reciprocal of the steps per unit, so that one key press changes a value by exactly 1.
  constexpr double step = 1.0 / kStepsPerUnit;
  switch (key) {
    case Qt::Key_Left:
      return {-step, 0};
    case Qt::Key_Right:
      return {step, 0};
    case Qt::Key_Up:
      return {0, -step};
    case Qt::Key_Down:
      return {0, step};
    default:
      return {0, 0};
  }
}

bool isArrowKey(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

double canvasScale(QSizeF space) {
  const auto axis = [](double offered, double natural) {
    // An unbounded axis does not limit the scale, and a negative size gives 0. A space of 240 x
    // 300 yields min(0.5, 1) = 0.5.
    return std::isfinite(offered) ? std::clamp(offered / natural, 0.0, 1.0) : 1.0;
  };
  return std::min(axis(space.width(), kCanvasWidth), axis(space.height(), kCanvasHeight));
}

// The linearity mode GMFIF has no row here because the dialog shows it as a selector. The codes
// also serve as keys for finding the rows again.
const std::vector<CornerSliderDefinition>& cornerSliders() {
  static const std::vector<CornerSliderDefinition> rows = {
      {QStringLiteral("线性度 V"), QStringLiteral("GMFI5"), &CornerState::linearityV, -127, 127},
      {QStringLiteral("线性度 H"), QStringLiteral("GMFIA"), &CornerState::linearityH, -127, 127},
      {QStringLiteral("枕形上"), QStringLiteral("GMFIB"), &CornerState::pinTop, -100, 100},
      {QStringLiteral("枕形下"), QStringLiteral("GMFIC"), &CornerState::pinBottom, -100, 100},
      {QStringLiteral("枕形左"), QStringLiteral("GMFID"), &CornerState::pinLeft, -100, 100},
      {QStringLiteral("枕形右"), QStringLiteral("GMFIE"), &CornerState::pinRight, -100, 100},
  };
  return rows;
}

}  // namespace halvex
