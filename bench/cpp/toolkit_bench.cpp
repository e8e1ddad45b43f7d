// Microbenchmarks of the toolkit's states and notation, against their
// goals: parse of a 20-move algorithm <= 1 us, from_facelets with every
// check <= 1 us, to_facelets <= 200 ns. A copy of the model's Cube is
// timed beside them as the floor that says how fast this host is.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "key.h"
#include "notation.h"
#include "states.h"

namespace {

// Twenty moves of every kind, as an algorithm is written.
constexpr std::string_view kTwentyMoves =
    "R U R' U' F2 D L' B2 u r' M E2 S x Y' Z2 d2 l f' b";

Cube scrambled() { return zelmo::apply(Cube(), "F2 b' M E2 X u S' Z2 d l2 Y' B r' f2 D' E' L2 Z' M2 U"); }

void BM_CubeCopy(benchmark::State& state) {
  Cube cube = scrambled();
  for (auto _ : state) {
    benchmark::DoNotOptimize(cube);
    Cube copy = cube;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CubeCopy);

void BM_Parse20Moves(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zelmo::parse(kTwentyMoves));
}
BENCHMARK(BM_Parse20Moves);

void BM_ParseNested(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zelmo::parse("[R U: [F, D2]] (R U R' U')3 [M', U]2"));
}
BENCHMARK(BM_ParseNested);

void BM_Apply20Moves(benchmark::State& state) {
  Cube cube = scrambled();
  for (auto _ : state) benchmark::DoNotOptimize(zelmo::apply(cube, kTwentyMoves));
}
BENCHMARK(BM_Apply20Moves);

void BM_Simplify20Moves(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zelmo::simplify(kTwentyMoves));
}
BENCHMARK(BM_Simplify20Moves);

void BM_ToFacelets(benchmark::State& state) {
  Cube cube = scrambled();
  for (auto _ : state) {
    benchmark::DoNotOptimize(cube);
    benchmark::DoNotOptimize(zelmo::to_facelets(cube));
  }
}
BENCHMARK(BM_ToFacelets);

// A reader on text its writer gave: from_facelets on a cube of face turns,
// the others on a scramble of every kind of move.
void BM_Read(benchmark::State& state, Cube (*read)(std::string_view), std::string const& text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(text.data());
    benchmark::DoNotOptimize(read(text));
  }
}
BENCHMARK_CAPTURE(BM_Read, FromFacelets, zelmo::from_facelets,
                  zelmo::to_facelets(zelmo::apply(Cube(), "R U F' L2 D B' R2 U' F2 D2 L' B")));
BENCHMARK_CAPTURE(BM_Read, FromColors, zelmo::from_colors, zelmo::to_colors(scrambled()));
BENCHMARK_CAPTURE(BM_Read, FromNet, zelmo::from_net, scrambled().toString());

void BM_Key(benchmark::State& state) {
  Cube cube = scrambled();
  for (auto _ : state) {
    benchmark::DoNotOptimize(cube);
    benchmark::DoNotOptimize(std::hash<zelmo::CubeKey>{}(zelmo::key(cube)));
  }
}
BENCHMARK(BM_Key);

}  // namespace
