// Arc geometry at interpreter pace: one centre computation per programmed arc, one
// polyline per arc drawn.

#include "support/bench_support.h"

#include "simulate/arc_angles.h"
#include "simulate/arc_centre.h"
#include "simulate/arc_vertices.h"
#include "simulate/coordinate_transform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Start and end points plus a signed radius. BM_CalWorldAndLocalCoordinate uses only the start
// point.
struct ProgrammedArc {
  float sx, sy, sz, ex, ey, ez, r;
};

// Arcs of radius 1 to 100 through random chords, half of them longer than half a turn.
std::vector<ProgrammedArc> programmedArcs(std::size_t count) {
  // A fixed seed gives the same arcs on every run, so results compare across builds.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> coordinate(-200.0f, 200.0f);
  std::uniform_real_distribution<float> radius(1.0f, 100.0f);
  std::uniform_real_distribution<float> share(0.05f, 0.99f);
  std::vector<ProgrammedArc> arcs;
  arcs.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const float r = radius(random);
    // The chord's direction is drawn from the coordinate range and used as radians. Any value
    // serves, since only its cosine and sine are taken.
    const float angle = coordinate(random);
    // share stays below 1, so the chord is shorter than the diameter and a circle of radius r
    // through both ends exists. For example, r 10 with share 0.5 gives a chord of 10.
    const float chord = 2.0f * r * share(random);
    const float sx = coordinate(random), sy = coordinate(random);
    // Every arc lies in the plane z = 0. Even indices carry +r and odd ones -r.
    arcs.push_back({sx, sy, 0.0f, sx + chord * std::cos(angle), sy + chord * std::sin(angle), 0.0f,
                    i % 2 == 0 ? r : -r});
  }
  return arcs;
}

void BM_CalcuCenterAndAngle(benchmark::State& state) {
  const std::vector<ProgrammedArc> arcs = programmedArcs(benchsupport::size(4096, 64));
  const bool clockwise = state.range(0) != 0;
  // The outputs are reused across calls, so only the calls themselves are timed.
  float cx, cy, cz, a1, a2;
  for (auto _ : state) {
    for (const ProgrammedArc& a : arcs) {
      const bool ok = clockwise
                          ? simulate::CalcuCenterAndAngleCw(a.sx, a.sy, a.sz, a.ex, a.ey, a.ez, a.r, 0, cx, cy, cz, a1, a2)
                          : simulate::CalcuCenterAndAngleCcw(a.sx, a.sy, a.sz, a.ex, a.ey, a.ez, a.r, 0, cx, cy, cz, a1, a2);
      benchmark::DoNotOptimize(ok);
      benchmark::DoNotOptimize(a2);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * arcs.size()));
}
BENCHMARK(BM_CalcuCenterAndAngle)->Arg(1)->Arg(0)->ArgName("clockwise");

void BM_CalAngleCcw(benchmark::State& state) {
  const std::vector<ProgrammedArc> arcs = programmedArcs(benchsupport::size(4096, 64));
  std::vector<float> centres;
  // Centres are computed before timing and kept as flat x, y, z triples, so the loop times only
  // the angle routine. Arc i's centre starts at index 3 * i.
  for (const ProgrammedArc& a : arcs) {
    float cx, cy, cz, a1, a2;
    simulate::CalcuCenterAndAngleCcw(a.sx, a.sy, a.sz, a.ex, a.ey, a.ez, a.r, 0, cx, cy, cz, a1, a2);
    centres.insert(centres.end(), {cx, cy, cz});
  }
  float a1, a2;
  for (auto _ : state) {
    for (std::size_t i = 0; i < arcs.size(); ++i) {
      const ProgrammedArc& a = arcs[i];
      const bool ok = simulate::CalAngleCcw(a.sx, a.sy, a.sz, a.ex, a.ey, a.ez, centres[3 * i], centres[3 * i + 1],
                                            centres[3 * i + 2], a.r, 0, a1, a2);
      benchmark::DoNotOptimize(ok);
      benchmark::DoNotOptimize(a2);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * arcs.size()));
}
BENCHMARK(BM_CalAngleCcw);

void BM_CalWorldAndLocalCoordinate(benchmark::State& state) {
  // A rotation about z with cosine 0.8 and sine 0.6, and the offset (10, -20, 5) in the last four
  // entries.
  const float m[16] = {0.8f, 0.6f, 0, 0, -0.6f, 0.8f, 0, 0, 0, 0, 1, 0, 10, -20, 5, 1};
  const std::vector<ProgrammedArc> points = programmedArcs(benchsupport::size(4096, 64));
  for (auto _ : state) {
    for (const ProgrammedArc& p : points) {
      float x = p.sx, y = p.sy, z = p.sz;
      simulate::CalWorldCoordinate(x, y, z, m);
      // Each point goes to world coordinates and straight back, so the two calls are timed as a
      // pair.
      simulate::CalLocalCoordinate(x, y, z, m);
      benchmark::DoNotOptimize(x);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * points.size()));
}
BENCHMARK(BM_CalWorldAndLocalCoordinate);

// Polylines of the arcs at the default zoom: the per-arc cost of drawing the path.
void BM_CcwArc(benchmark::State& state) {
  const simulate::UnitCircleTable circle = simulate::BuildUnitCircleTable();
  const std::vector<ProgrammedArc> arcs = programmedArcs(benchsupport::size(1024, 32));
  std::vector<simulate::ArcSpan> spans;
  for (const ProgrammedArc& a : arcs) {
    simulate::ArcSpan s;
    s.start = {a.sx, a.sy, a.sz};
    s.end = {a.ex, a.ey, a.ez};
    s.radius = a.r;
    simulate::CalcuCenterAndAngleCcw(a.sx, a.sy, a.sz, a.ex, a.ey, a.ez, a.r, 0, s.centre.x, s.centre.y, s.centre.z,
                                     s.startAngle, s.endAngle);
    spans.push_back(s);
  }
  std::vector<simulate::Point3f> points;
  // The capacity is set before timing, so growth of the vector is kept out of the measured loop.
  points.reserve(simulate::kMaxArcVertices);
  std::size_t vertices = 0;
  for (auto _ : state) {
    for (const simulate::ArcSpan& s : spans) {
      simulate::CcwArc(circle, s, 1.0f, points);
      // vertices sums the polyline sizes over all iterations. Dividing by iterations times arcs
      // gives the mean number of vertices per arc.
      vertices += points.size();
      benchmark::DoNotOptimize(points.data());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * spans.size()));
  state.counters["vertices/arc"] =
      static_cast<double>(vertices) / static_cast<double>(state.iterations() * spans.size());
}
BENCHMARK(BM_CcwArc);

}  // namespace

BENCHMARK_MAIN();
