// Pictures against their goals: to_svg of the cube view >= 100,000 images a
// second on one core; the net's SVG <= 8,000 bytes at the default options
// (reported as a counter); the player page of a 20-move solution <= 100,000
// bytes.

#include <benchmark/benchmark.h>

#include <string>

#include "image.h"
#include "notation.h"

namespace {

Cube scrambled() { return zelmo::apply(Cube(), "R U2 F' L D2 B R' U F2 D' L2 B' U R2 F D2 L' B2 U' R"); }

void picture(benchmark::State& state, zelmo::ImageOptions const& options) {
  Cube const cube = scrambled();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string const svg = zelmo::to_svg(cube, options);
    bytes = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["images/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SvgCube(benchmark::State& state) { picture(state, {}); }
BENCHMARK(BM_SvgCube);

void BM_SvgNet(benchmark::State& state) {
  zelmo::ImageOptions options;
  options.view = zelmo::ImageView::net;
  picture(state, options);
}
BENCHMARK(BM_SvgNet);

void BM_SvgTopMaskedCaseArrows(benchmark::State& state) {
  zelmo::ImageOptions options;
  options.view = zelmo::ImageView::top;
  options.kept = zelmo::parse_mask("oll");
  options.arrows = {{0, 2, 8}};
  options.case_algorithm = "R U R' U R U2 R'";
  picture(state, options);
}
BENCHMARK(BM_SvgTopMaskedCaseArrows);

void BM_Player20Moves(benchmark::State& state) {
  std::string const solution = "R U2 F' L D2 B R' U F2 D' L2 B' U R2 F D2 L' B2 U' R";
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string const page = zelmo::html_player(Cube(), solution);
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Player20Moves);

}  // namespace
