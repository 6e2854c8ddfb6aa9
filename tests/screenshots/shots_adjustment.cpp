// The colour and geometry dialogs of one demo projector, with values its fake projector
// answers.
#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <utility>
#include <vector>

#include "features/workspace/presentation/providers/workspace_provider.h"
#include "ui/controls/sleek_stepper_input.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/adjustment_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/color_correction_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/corner_correction_canvas.h"
#include "features/workspace/presentation/widgets/dialogs/adjustment/geometry_correction_dialog.h"
#include "screenshots/shot_registry.h"

namespace halvex::shots {
namespace {

using Replies = std::vector<std::pair<const char*, const char*>>;

// Both constants index the demo's fakes, which start at 127.0.0.11. They avoid 5, 7, 9 and 10,
// which are set up with a refused password, altered replies or no server at all.
constexpr int kColourFake = 1;    // 127.0.0.12
constexpr int kGeometryFake = 2;  // 127.0.0.13

// Finds the node by address, since fakes and nodes share no other key here. Without a match the
// caller gets a default node, with no address to connect to.
ProjectorNode demoNode(ShotEnv& env, int fake) {
  const QString ip = (*env.projectors)[static_cast<std::size_t>(fake)]->ip();
  for (const ProjectorNode& n : env.container->read(workspaceProvider).state()) {
    if (n.ipAddress == ip) return n;
  }
  return {};
}

// Nothing here takes replies back afterwards, so each open function sends its whole table again,
// followed by the entries that differ between its shots.
void script(ShotEnv& env, int fake, const Replies& replies) {
  auto& projector = *(*env.projectors)[static_cast<std::size_t>(fake)];
  for (const auto& [query, reply] : replies) projector.setReply(QString::fromLatin1(query), QString::fromLatin1(reply));
}

// Queries beginning with QVX: are answered with the parameter name repeated before the equals
// sign, the others with the bare value. New entries have to keep the form of their query.
const Replies kColourValues = {
    {"QMR", "2048,0120,0040"},
    {"QMG", "0080,1890,0100"},
    {"QMB", "0000,0060,1975"},
    {"QVX:C7CS0", "C7CS0=2048,0000,0000"},
    {"QVX:C7CS3", "C7CS3=0100,2048,1930"},
    {"QVX:C7CS5", "C7CS5=2000,1980,0050"},
    {"QHR", "140"},
    {"QHG", "128"},
    {"QHB", "112"},
    {"QOR", "124"},
    {"QOG", "128"},
    {"QOB", "135"},
};

// The replies are set before the dialog opens because it loads its values from the projector.
// method and temperature are full reply texts, and tab is the page shown once loading has ended.
QCoro::Task<> openColour(ShotEnv& env, const char* method, const char* temperature, int tab) {
  script(env, kColourFake, kColourValues);
  script(env, kColourFake, {{"QVX:CMAI0", method}, {"QTE", temperature}});
  // The pointer turns null if the dialog is deleted during a wait, so it is tested again after
  // each one.
  QPointer<ColorCorrectionDialog> dialog =
      showColorCorrectionDialog(*env.container, env.screen, demoNode(env, kColourFake), AdjustmentDialogSettings{});
  // Gives up after about 100 * 20 ms = 2 s; the picture is then taken of whatever the dialog
  // shows.
  for (int i = 0; i < 100 && dialog && dialog->isLoading(); ++i) co_await waitMs(20);
  if (dialog) dialog->tabs()->setCurrentIndex(tab);
}

// Holds values for all the modes at once; the mode itself is missing because openGeometry adds it
// for each shot.
const Replies kGeometryValues = {
    {"QVX:GMKS0", "GMKS0=+01.8"},  {"QVX:GMKI4", "GMKI4=+00012"}, {"QVX:GMKI7", "GMKI7=-00004"},
    {"QVX:GMKS8", "GMKS8=-12.4"},  {"QVX:GMKS9", "GMKS9=+03.2"},  {"QVX:GMCS0", "GMCS0=+02.0"},
    {"QVX:GMCI2", "GMCI2=+00005"}, {"QVX:GMCI3", "GMCI3=+00018"}, {"QVX:GMCI6", "GMCI6=-00002"},
    {"QVX:GMCI7", "GMCI7=-00009"}, {"QVX:GMCS8", "GMCS8=+04.6"},  {"QVX:GMCS9", "GMCS9=+00.0"},
    {"QVX:GMCIA", "GMCIA=+00001"}, {"QVX:GMFI1", "GMFI1=+00090"}, {"QVX:GMFI2", "GMFI2=+00030"},
    {"QVX:GMFI3", "GMFI3=-00060"}, {"QVX:GMFI4", "GMFI4=+00000"}, {"QVX:GMFI6", "GMFI6=+00150"},
    {"QVX:GMFI7", "GMFI7=-00120"}, {"QVX:GMFI8", "GMFI8=+00060"}, {"QVX:GMFI9", "GMFI9=-00030"},
    {"QVX:GMFI5", "GMFI5=+00010"}, {"QVX:GMFIA", "GMFIA=-00020"}, {"QVX:GMFIB", "GMFIB=+00005"},
    {"QVX:GMFIC", "GMFIC=+00000"}, {"QVX:GMFID", "GMFID=-00015"}, {"QVX:GMFIE", "GMFIE=+00030"},
    {"QVX:GMFIF", "GMFIF=+00001"},
};

QCoro::Task<> openGeometry(ShotEnv& env, const char* mode, bool cornerDetails) {
  script(env, kGeometryFake, kGeometryValues);
  script(env, kGeometryFake, {{"QVX:GMMI0", mode}});
  QPointer<GeometryCorrectionDialog> dialog = showGeometryCorrectionDialog(
      *env.container, env.screen, demoNode(env, kGeometryFake), AdjustmentDialogSettings{});
  // Both flags must clear: the values of the chosen mode have a loading state of their own, and
  // the corner positions used below should be in place by then.
  for (int i = 0; i < 100 && dialog && (dialog->isLoading() || dialog->isModeLoading()); ++i) co_await waitMs(20);
  if (!dialog || !cornerDetails) co_return;
  // One corner selected, and the pointer over the reset button with its tooltip.
  CornerCorrectionCanvas* canvas = dialog->cornerCanvas();
  // The click point is computed from the current corner value, so it stays on the handle when the
  // table above changes.
  const QPointF at = canvas->toWidget(positionOf(dialog->corner(), Corner::ur));
  // A press and release pair makes a full click. The release carries NoButton as its held buttons,
  // as Qt reports once the last button is up. sendEvent delivers at once and takes no ownership,
  // so the events can live on the stack.
  QMouseEvent press(QEvent::MouseButtonPress, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(canvas, &press);
  QApplication::sendEvent(canvas, &release);
  QAbstractButton* reset = dialog->resetCornersButton();
  // The hover is simulated at a point 8 pixels inside the button, given in button, window and
  // screen coordinates; the real pointer does not move.
  QEnterEvent enter(QPointF(8, 8), reset->mapTo(reset->window(), QPointF(8, 8)), reset->mapToGlobal(QPointF(8, 8)));
  QApplication::sendEvent(reset, &enter);
}

// The empty cleanup leaves closing the dialog to the common reset after each shot. 600 ms replaces
// the default settling time of 400.
Shot shot(const char* name, int order, std::function<QCoro::Task<>(ShotEnv&)> prepare) {
  return Shot{QString::fromLatin1(name), std::move(prepare), {}, order, 600};
}

// Being a file-scope object, it registers the shot before main runs. Orders from 170 place these
// dialogs after the main-window shots, which use 0 to 99.
const AddShot colourThree{
    shot("adjust-colour-3", 170, [](ShotEnv& env) { return openColour(env, "CMAI0=+00001", "10", 0); })};
const AddShot colourSeven{
    shot("adjust-colour-7", 171, [](ShotEnv& env) { return openColour(env, "CMAI0=+00002", "10", 0); })};
const AddShot colourOff{
    shot("adjust-colour-off", 172, [](ShotEnv& env) { return openColour(env, "CMAI0=+00000", "10", 0); })};
// The two temperature shots differ from the previous one in the temperature reply and in opening
// the second tab, index 1.
const AddShot colourUser{
    shot("adjust-colour-temp-user", 173, [](ShotEnv& env) { return openColour(env, "CMAI0=+00000", "04", 1); })};
const AddShot colourCustom{
    shot("adjust-colour-temp-custom", 174, [](ShotEnv& env) { return openColour(env, "CMAI0=+00000", "6550", 1); })};
const AddShot geometryOff{
    shot("adjust-geometry-off", 175, [](ShotEnv& env) { return openGeometry(env, "GMMI0=+00000", false); })};
const AddShot geometryKeystone{
    shot("adjust-geometry-keystone", 176, [](ShotEnv& env) { return openGeometry(env, "GMMI0=+00001", false); })};
const AddShot geometryCurved{
    shot("adjust-geometry-curved", 177, [](ShotEnv& env) { return openGeometry(env, "GMMI0=+00002", false); })};
// "2" typed into the throw ratio and Enter pressed: the field, still focused, shows 2.0.
const AddShot geometryThrowTyped{shot("adjust-geometry-throw-typed", 179, [](ShotEnv& env) -> QCoro::Task<> {
  co_await openGeometry(env, "GMMI0=+00001", false);
  // value(0) gives null for an empty list and the cast gives null for another dialog type, so the
  // one test below covers both.
  auto* dialog = qobject_cast<GeometryCorrectionDialog*>(DialogFrame::openFrames().value(0));
  if (!dialog) co_return;
  SleekStepperInput* field = dialog->throwField(GeometryMode::keystone);
  field->lineEdit()->setFocus(Qt::MouseFocusReason);
  // Lets the focus change settle first, so that whatever the field does on gaining focus cannot
  // undo the selection.
  co_await waitMs(50);
  // With everything selected, the typed 2 replaces the old value instead of being added to it.
  field->lineEdit()->selectAll();
  QTest::keyClicks(field->lineEdit(), QStringLiteral("2"));
  QTest::keyClick(field->lineEdit(), Qt::Key_Return);
})};
// The only shot that asks for the corner details. It is registered after order 179 but taken
// before it, since the sort goes by order.
const AddShot geometryCorner{
    shot("adjust-geometry-corner", 178, [](ShotEnv& env) { return openGeometry(env, "GMMI0=+00010", true); })};

}  // namespace
}  // namespace halvex::shots
