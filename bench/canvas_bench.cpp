// The projector canvas and the monitoring table with 500 projectors, offscreen:
// - a full paint of the canvas (1920 x 1080, mixed states, a third selected, groups) at 50 %,
//   100 % and 200 %, beside a plain QPainter loop that draws the same shapes, symbols and texts
//   into the same image with no widget around them (all layout done beforehand). Goal: at most
//   1.3 times the plain loop; the full repaint at 100 % inside 8 ms.
// - one projector's new telemetry among 500, from the holder's signal to the painted card and
//   to the updated row. Goal: at most a tenth of a full repaint.
// - the monitoring table sorted on each column with 500 rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "ui/theme/app_theme.h"
#include "features/workspace/presentation/providers/workspace_provider.h"
#include "features/workspace/presentation/widgets/canvas/projector_workspace.h"
#include "ui/icons.h"
#include "features/workspace/presentation/widgets/monitoring/monitoring_columns.h"
#include "features/workspace/presentation/widgets/monitoring/monitoring_table.h"
#include "features/workspace/presentation/widgets/monitoring/monitoring_table_model.h"

namespace {

using namespace halvex;
using halvex::bench::medianOf;

// demoNodes() lays these out as 25 rows of 20. The printed texts and benchmark names spell out 500
// themselves, so a change here does not reach them.
constexpr int kProjectors = 500;
// One size serves the viewport, the target image and the culling in PlainCards. All three must
// agree, or the two sides of the ratio would draw different amounts.
const QSize kView(1920, 1080);

// Runs the work once and returns milliseconds as a fraction: 2,500,000 ns gives 2.5. Callers
// feeding SetIterationTime divide by 1000 again, as it takes seconds.
double millis(const std::function<void()>& work) {
  QElapsedTimer t;
  t.start();
  work();
  return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Counts the paints of a widget, to make sure a measured change was really painted.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      ++paints;
      pixels += static_cast<QPaintEvent*>(e)->region().boundingRect().width() *
                static_cast<QPaintEvent*>(e)->region().boundingRect().height();
    }
    // False passes the event on to the widget. True would swallow the paint, and the count would
    // rise with nothing drawn.
    return false;
  }
  // Runs on from construction and is not reset, so a user compares it with a value read earlier.
  int paints = 0;
  qint64 pixels = 0;
};

QList<ProjectorGroup> demoGroups() {
  QList<ProjectorGroup> groups;
  // Opaque ARGB values, read back with QColor::fromRgba. Ten groups share five colours, so g0 and
  // g5 look alike.
  const quint32 colors[] = {0xFF1E88E5, 0xFF43A047, 0xFFFB8C00, 0xFF8E24AA, 0xFFE53935};
  for (int g = 0; g < 10; ++g)
    groups.append({QStringLiteral("g%1").arg(g), QStringLiteral("分组 %1").arg(g + 1), colors[g % 5], QString()});
  return groups;
}

// 20 columns by 25 rows over the whole canvas; every state and symbol appears.
QList<ProjectorNode> demoNodes() {
  QList<ProjectorNode> nodes;
  for (int i = 0; i < kProjectors; ++i) {
    ProjectorNode n;
    n.id = QStringLiteral("p%1").arg(i);
    n.name = i % 9 == 0 ? QStringLiteral("Projector with a long name %1").arg(i + 1)
                        : QStringLiteral("PT-RZ120 %1").arg(i + 1);
    n.ipAddress = QStringLiteral("127.0.%1.%2").arg(i / 250).arg(i % 250 + 1);
    n.port = 9;
    // A card is 120 x 100 units, so steps of 145 and 116 leave gaps of 25 and 16. The lower gap
    // holds the group's name. The last card, i = 499, starts at (2775, 2804).
    n.x = 20 + 145 * (i % 20);
    n.y = 20 + 116 * (i / 20);
    // The shutter below tests the same remainder, so each selected projector also has a closed
    // shutter.
    n.isSelected = i % 3 == 0;
    n.powerStatus = i % 2 ? PowerStatus::on : PowerStatus::standby;
    n.shutterStatus = i % 3 ? ShutterStatus::open : ShutterStatus::closed;
    n.connectionStatus = static_cast<ConnectionStatus>(i % 4);
    n.errors = i % 7 == 0 ? QStringLiteral("Lamp failure") : QStringLiteral("NO ERRORS");
    // The remainder binds before the sum: i = 1 gives SH1007919. As 7919 and 99991 share no
    // factor, the 500 numbers differ.
    n.serialNumber = QStringLiteral("SH%1").arg(1000000 + i * 7919 % 99991);
    // Padded with zeros to five digits, so i = 1 gives 00037H.
    n.runtime = QStringLiteral("%1H").arg(i * 37 % 5000, 5, 10, QLatin1Char('0'));
    n.intakeTemp = QStringLiteral("%1.0°C").arg(20 + i % 15);
    if (i % 3 != 2) n.groupId = QStringLiteral("g%1").arg(i % 10);
    nodes.append(n);
  }
  return nodes;
}

// The plain loop: every card reduced beforehand to the QPainter calls it needs, then drawn.
class PlainCards {
 public:
  // Does all scaling, eliding, font and icon work, so that draw() only issues painter calls. It
  // builds fonts and pixmaps and therefore needs a living QApplication. A zoom of 5 tenths gives z
  // = 0.5.
  PlainCards(const QList<ProjectorNode>& nodes, const QList<ProjectorGroup>& groups, int tenths) : _tenths(tenths) {
    const double z = tenths / 10.0;
    const ColorScheme& c = AppTheme::current();
    const StatusColors s = AppTheme::status();
    _background = c.surface;
    // The divider colour at 10 % over the page.
    _grid = QColor::fromRgbF(float(0.9 * c.surface.redF() + 0.1 * c.outlineVariant.redF()),
                             float(0.9 * c.surface.greenF() + 0.1 * c.outlineVariant.greenF()),
                             float(0.9 * c.surface.blueF() + 0.1 * c.outlineVariant.blueF()));
    _shadow = QColor(0, 0, 0, 90);
    _card = c.surfaceContainerHigh;
    _header = c.surfaceContainer;
    _text = c.onSurface;
    _dim = c.onSurface;
    _dim.setAlphaF(0.7f);
    auto font = [z](double px, bool bold) {
      QFont f;
      f.setFamilies({QString::fromLatin1(AppTheme::fontFamily)});
      // Pixel sizes are whole and must be above zero, hence the rounding and the floor of 1. At 50
      // % the name's 13 becomes 6.5 and rounds to 7.
      f.setPixelSize(std::max(1, int(std::lround(px * z))));
      f.setBold(bold);
      return f;
    };
    _nameFont = font(13, true);
    _ipFont = font(11, false);
    _groupFont = font(9, false);
    QRectF box(0, 0, 120 * z, 100 * z);
    _box.addRoundedRect(box, 8 * z, 8 * z);
    // The shadow is the card's own shape moved down by 2 units but at least one pixel: 1 px at 50
    // %, 4 px at 200 %.
    _shadowPath = _box.translated(0, std::max(1.0, 2 * z));
    QPainterPath top, band;
    top.addRect(QRectF(0, 0, box.width(), 28 * z));
    band.addRect(QRectF(0, 0, box.width(), 4 * z));
    // Intersecting with the rounded box gives the header and the group strip the card's upper
    // corners, so draw() needs no clipping.
    _headerPath = _box.intersected(top);
    _strip = _box.intersected(band);
    auto pix = [&](const char* name, const QColor& color, double size) {
      return tintedPixmap(QString::fromLatin1(name), color, std::max(1, int(std::lround(size * z))));
    };
    const QPixmap powerOn = pix("power", s.online, 16), powerOff = pix("power", s.error, 16);
    const QPixmap eyeOn = pix("eye", s.online, 16), eyeOff = pix("eye", s.error, 16);
    const QPixmap warn = pix("warning", s.warning, 16), lock = pix("lock", s.booting, 14),
                  open = pix("lock_open", s.info, 14);
    // Cards refer to these by position, 0 to 6. A change of order here must be matched in the
    // indices pushed below.
    _pixmaps = {powerOn, powerOff, eyeOn, eyeOff, warn, lock, open};
    QHash<QString, ProjectorGroup> byId;
    for (const auto& g : groups) byId.insert(g.id, g);
    const QFontMetricsF nm(_nameFont), im(_ipFont), gm(_groupFont);
    for (const auto& n : nodes) {
      Card k;
      // Whole-pixel origins keep icons and edges on the pixel grid: x = 165 at 50 % is 82.5 and
      // becomes 83.
      k.origin = QPointF(std::round(n.x * z), std::round(n.y * z));
      // Drops cards outside the view. The tested rectangle is larger than the card, to take in the
      // shadow and the group name below it. With the demo nodes 380 cards remain at 50 %, 140 at
      // 100 % and 35 at 200 %.
      if (!QRectF(k.origin - QPointF(2, 2), QSizeF(124 * z, 122 * z)).intersects(QRectF(QPointF(), QSizeF(kView))))
        continue;
      const bool sel = n.isSelected;
      k.pen = QPen(sel ? c.primary : c.outlineVariant, std::max(1.0, (sel ? 2 : 1) * z));
      // A pen straddles its path, so the border is inset by half its width to stay within the
      // card. Selected at 100 %: pen 2, inset 1, border 118 x 98, radius 7, whose outer edge is
      // again 120 x 100 with radius 8.
      const double in = k.pen.widthF() / 2;
      k.border = QRectF(in, in, 120 * z - k.pen.widthF(), 100 * z - k.pen.widthF());
      k.radius = 8 * z - in;
      const double top16 = std::round(6 * z);
      k.pixmaps.push_back({QPointF(std::round(8 * z), top16), n.powerStatus == PowerStatus::on ? 0 : 1});
      k.pixmaps.push_back({QPointF(std::round(28 * z), top16), n.shutterStatus == ShutterStatus::open ? 2 : 3});
      // Both texts stand for no error; anything else, an empty text included, gets the warning
      // icon.
      if (n.errors != QLatin1String("NO ERRORS") && n.errors != QLatin1String("-"))
        k.pixmaps.push_back({QPointF(std::round(48 * z), top16), 4});
      if (n.connectionStatus == ConnectionStatus::unauthorized)
        k.pixmaps.push_back({QPointF(std::round(86 * z), std::round(7 * z)), 5});
      if (n.connectionStatus == ConnectionStatus::unprotected)
        k.pixmaps.push_back({QPointF(std::round(86 * z), std::round(7 * z)), 6});
      // Every status other than offline and unauthorized, unprotected included, takes the online
      // colour.
      k.dot = n.connectionStatus == ConnectionStatus::offline        ? s.error
              : n.connectionStatus == ConnectionStatus::unauthorized ? s.booting
                                                                     : s.online;
      k.dotRect = QRectF(104 * z, 10 * z, 8 * z, 8 * z);
      // The 104 units are the card's 120 less a margin of 8 on each side.
      k.name = nm.elidedText(n.name, Qt::ElideRight, 104 * z);
      k.ip = im.elidedText(n.ipAddress, Qt::ElideRight, 104 * z);
      // drawText at a point places the baseline there, so the ascent is added to the top of the
      // line.
      k.namePos = QPointF(8 * z, 48 * z + nm.ascent());
      k.ipPos = QPointF(8 * z, 68 * z + im.ascent());
      // Without a group, or with an id not in the list, k.group stays an invalid colour, and
      // draw() skips both strip and name.
      if (n.groupId && byId.contains(*n.groupId)) {
        const ProjectorGroup& g = byId[*n.groupId];
        k.group = QColor::fromRgba(g.color);
        k.groupName = gm.elidedText(g.name, Qt::ElideRight, 120 * z);
        // Centred by the width of the elided text, so the eliding has to come first.
        k.groupPos = QPointF((120 * z - gm.horizontalAdvance(k.groupName)) / 2, 103 * z + gm.ascent());
      }
      _cards.push_back(std::move(k));
    }
  }

  // Counts the cards left after culling, not the nodes passed in.
  qsizetype count() const { return static_cast<qsizetype>(_cards.size()); }

  // Paints the whole image, background first, so what an earlier round left there does not show.
  // Within a card the order matters: each shape covers part of the one before, and the border
  // comes after the fills so that they do not hide it.
  void draw(QImage& image) const {
    QPainter p(&image);
    p.fillRect(image.rect(), _background);
    // The grid step is 20 units: 10, 20 or 40 px at the three zooms. The lines stay 1 px wide at
    // each.
    const int spacing = 2 * _tenths;
    for (int x = 0; x < image.width(); x += spacing) p.fillRect(QRect(x, 0, 1, image.height()), _grid);
    for (int y = 0; y < image.height(); y += spacing) p.fillRect(QRect(0, y, image.width(), 1), _grid);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Card& k : _cards) {
      p.translate(k.origin);
      p.setPen(Qt::NoPen);
      p.setBrush(_shadow);
      p.drawPath(_shadowPath);
      p.setBrush(_card);
      p.drawPath(_box);
      p.setBrush(_header);
      p.drawPath(_headerPath);
      if (k.group.isValid()) {
        p.setBrush(k.group);
        p.drawPath(_strip);
      }
      p.setPen(k.pen);
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(k.border, k.radius, k.radius);
      for (const auto& [at, which] : k.pixmaps) p.drawPixmap(at, _pixmaps[static_cast<size_t>(which)]);
      p.setPen(Qt::NoPen);
      p.setBrush(k.dot);
      p.drawEllipse(k.dotRect);
      p.setPen(_text);
      p.setFont(_nameFont);
      p.drawText(k.namePos, k.name);
      p.setPen(_dim);
      p.setFont(_ipFont);
      p.drawText(k.ipPos, k.ip);
      if (k.group.isValid()) {
        p.setPen(k.group);
        p.setFont(_groupFont);
        p.drawText(k.groupPos, k.groupName);
      }
      // Undoes the translation above, since each origin counts from the image's corner. The
      // origins are whole numbers, so no rounding error builds up over the cards.
      p.translate(-k.origin);
    }
  }

 private:
  // One card ready to draw. Positions are already scaled and relative to origin; the int beside
  // each point is an index into _pixmaps.
  struct Card {
    QPointF origin;
    QPen pen;
    QRectF border;
    double radius = 0;
    std::vector<std::pair<QPointF, int>> pixmaps;
    QColor dot;
    QRectF dotRect;
    QString name, ip, groupName;
    QPointF namePos, ipPos, groupPos;
    QColor group;
  };
  int _tenths;
  QColor _background, _grid, _shadow, _card, _header, _text, _dim;
  QFont _nameFont, _ipFont, _groupFont;
  QPainterPath _box, _shadowPath, _headerPath, _strip;
  std::vector<QPixmap> _pixmaps;
  std::vector<Card> _cards;
};

}  // namespace

// Builds the two widgets over one shared workspace holder, runs the registered benchmarks, then
// takes its own alternating rounds and prints them. The lambdas capture locals of this function by
// reference, so they may run only while it does.
int main(int argc, char** argv) {
  // Must precede the QApplication, which picks its platform plugin on construction. A value
  // already set by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setPalette(AppTheme::darkTheme().palette());

  // Declared before the window, so it is destroyed after the widgets that were given it.
  ProviderContainer container;
  WorkspaceSettings settings;
  settings.pollInterval = std::chrono::hours(1);  // nothing polls here
  container.overrideWith(workspaceProvider,
                         [settings](ProviderContainer& c) { return new WorkspaceNotifier(c, settings); });
  QObject watcher;
  WorkspaceNotifier& ws = container.watch(workspaceProvider, &watcher);
  ws.setGroups(demoGroups());
  ws.setNodes(demoNodes());

  QStackedWidget window;
  window.resize(kView + QSize(40, 40));
  auto* canvas = new ProjectorWorkspace(container, &window);
  auto* table = new MonitoringTable(container, &window);
  window.addWidget(canvas);
  window.addWidget(table);
  window.show();
  QApplication::processEvents();
  // The canvas's rows of cards fill exactly kView.
  canvas->resize(canvas->size() + kView - canvas->viewport()->size());
  QApplication::processEvents();
  if (canvas->viewport()->size() != kView) {
    std::fprintf(stderr, "the canvas viewport is %dx%d\n", canvas->viewport()->width(), canvas->viewport()->height());
    return 1;
  }
  // Installed after the set-up paints, so those are not counted.
  PaintCounter canvasPaints(canvas->viewport());
  PaintCounter rowPaints(table->view()->viewport());

  QImage image(kView, QImage::Format_ARGB32_Premultiplied);
  std::map<int, PlainCards> plain;
  // Each zoom's cards are reduced once here, outside any timing, from the nodes set above.
  for (int t : {5, 10, 20}) plain.emplace(t, PlainCards(ws.state(), ws.groups(), t));
  // The canvas at a zoom, scrolled to its top-left corner (where the plain loop draws).
  const auto showCorner = [&](int tenths) {
    canvas->setZoomTenths(tenths);
    canvas->horizontalScrollBar()->setValue(0);
    canvas->verticalScrollBar()->setValue(0);
  };
  const auto canvasPaint = [&](int tenths) {
    // The zoom is captured by value, because the parameter is gone by the time the returned lambda
    // runs.
    return [&, tenths] {
      showCorner(tenths);
      canvas->viewport()->render(&image);
    };
  };
  const auto plainPaint = [&](int tenths) { return [&, tenths] { plain.at(tenths).draw(image); }; };
  // The full repaint through the window's backing store, as the screen gets it.
  const auto fullRepaint = [&] {
    showCorner(10);
    // The canvas must be the visible page, because repaint() does nothing on a hidden widget.
    // Otherwise it paints at once, without waiting for the event loop.
    window.setCurrentWidget(canvas);
    canvas->viewport()->repaint();
  };

  // One projector's new telemetry as a poll writes it: one record of 500 replaced.
  int flip = 0;
  const auto telemetryChange = [&] {
    QList<ProjectorNode> next = ws.state();
    const qsizetype k = 5;  // in view on the canvas and among the first rows of the table
    // The flip makes each record differ from the last: 30.0 °C without errors, then 31.0 °C with a
    // lamp failure, and so on.
    next[k] = next[k].copyWith({.intakeTemp = QStringLiteral("%1.0°C").arg(30 + flip % 2),
                                .errors = flip % 2 ? QStringLiteral("Lamp failure") : QStringLiteral("NO ERRORS")});
    ++flip;
    return next;
  };
  bool unpainted = false;
  const auto telemetryTo = [&](QWidget* page, PaintCounter& counter) {
    return [&, page] {
      window.setCurrentWidget(page);
      // Drains paints still pending from the page switch. One of them arriving after the count is
      // read would pass for the paint of the change and end the timing early.
      QApplication::processEvents();
      QList<ProjectorNode> next = telemetryChange();
      const int before = counter.paints;
      const double ms = millis([&] {
        // Only the change and its paint are timed; the new list was built before. After ten turns
        // without a paint the loop gives up, and the flag taints the whole run instead of letting
        // a short time pass as a good one.
        ws.setNodes(next);
        // The paint of what changed; now and then the window's update request waits a turn.
        for (int turn = 0; turn < 10 && counter.paints == before; ++turn) QApplication::processEvents();
      });
      if (counter.paints == before) unpainted = true;
      return ms;
    };
  };
  // The projector changed sits in view of both.
  showCorner(5);
  const auto toCard = telemetryTo(canvas, canvasPaints);
  const auto toRow = telemetryTo(table, rowPaints);

  const auto timed = [](std::function<void()> work) {
    // Copies the work, since the benchmark runs long after timed() has returned. The manual time
    // given here counts only because each registration asks for UseManualTime.
    return [work](benchmark::State& state) {
      for (auto _ : state) state.SetIterationTime(millis(work) / 1000.0);
    };
  };
  for (int t : {5, 10, 20}) {
    const std::string z = std::to_string(t * 10);
    benchmark::RegisterBenchmark(("canvas_paint_500/zoom" + z).c_str(), timed(canvasPaint(t)))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("plain_qpainter_loop/zoom" + z).c_str(), timed(plainPaint(t)))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("canvas_full_repaint/zoom100", timed(fullRepaint))
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("telemetry_one_of_500/to_card",
                               [&](benchmark::State& s) {
                                 // The paint benchmarks leave other zooms behind, so the zoom is
                                 // set again, outside the timed part.
                                 showCorner(5);
                                 for (auto _ : s) s.SetIterationTime(toCard() / 1000.0);
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("telemetry_one_of_500/to_row",
                               [&](benchmark::State& s) {
                                 for (auto _ : s) s.SetIterationTime(toRow() / 1000.0);
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  // Comes after the registrations, which RunSpecifiedBenchmarks needs. A benchmark filter limits
  // only those; the rounds below run in any case.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // Alternating rounds, so that the load of a shared machine falls on both alike.
  constexpr int kRounds = 40;
  std::printf("\nalternating rounds (%d), medians, viewport %dx%d:\n", kRounds, kView.width(), kView.height());
  for (int t : {5, 10, 20}) {
    std::vector<double> c, p, r;
    for (int i = 0; i < kRounds; ++i) {
      c.push_back(millis(canvasPaint(t)));
      p.push_back(millis(plainPaint(t)));
      // The ratio is taken per pair, so a slow moment that hits both halves cancels out. With
      // pairs (8, 8), (12, 6), (10, 10) the median ratio is 1.00, while the ratio of the medians
      // would be 10 / 8 = 1.25.
      r.push_back(c.back() / p.back());
    }
    std::printf("  zoom %3d%%, %3lld cards in view: canvas %6.2f ms, plain loop %6.2f ms, ratio %4.2f (goal <= 1.30)\n",
                t * 10, static_cast<long long>(plain.at(t).count()), medianOf(c), medianOf(p), medianOf(r));
  }
  std::vector<double> full, card, row;
  for (int i = 0; i < kRounds; ++i) full.push_back(millis(fullRepaint));
  // The full repaints left the canvas at 100 %. The card is measured at 50 %, yet divided by the
  // full repaint at 100 %.
  showCorner(5);
  for (int i = 0; i < kRounds; ++i) card.push_back(toCard());
  for (int i = 0; i < kRounds; ++i) row.push_back(toRow());
  const double f = medianOf(full);
  std::printf("  full repaint at 100%% on the backing store: %6.2f ms (goal <= 8 ms)\n", f);
  std::printf(
      "  one projector's telemetry of 500 to its painted card: %6.3f ms, %4.2f of a full repaint (goal <= 0.10)\n",
      medianOf(card), medianOf(card) / f);
  std::printf(
      "  one projector's telemetry of 500 to its updated row:  %6.3f ms, %4.2f of a full repaint (goal <= 0.10)\n",
      medianOf(row), medianOf(row) / f);
  if (unpainted) std::printf("  WARNING: a change was not painted; the figures above are not comparable\n");

  std::printf("  monitoring table, 500 rows, one sort per column:\n");
  MonitoringTableModel* model = table->model();
  for (int col = 0; col < monitoringColumnCount; ++col) {
    std::vector<double> ms;
    for (int i = 0; i < 20; ++i) {
      model->clickTitle(col == 0 ? 1 : 0);  // another column first, so the next click sorts anew
      // Only this click is timed, and on the model alone: no events are processed, so no painting
      // is included.
      ms.push_back(millis([&] { model->clickTitle(col); }));
    }
    std::printf("    %-10s %6.3f ms\n", qPrintable(monitoringColumnTitle(col)), medianOf(ms));
  }
  // Only a missed paint fails the run; a goal that is not met shows in the figures but not in the
  // exit code.
  return unpainted ? 1 : 0;
}
