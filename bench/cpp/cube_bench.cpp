// Microbenchmarks of the Cube model. Everything a move is compared with is
// measured in the same run, so the ratios (report.py) survive a noisy host
// better than the absolute figures.
//
// Moves are called directly, the way a user calls them: the core is another
// translation unit, so each is a real call of the out-of-line method. A
// dependent chain (c = c.R()) measures latency; the array of independent
// cubes lets the processor overlap calls and measures throughput.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cube.h"

namespace {

using Move = Cube (Cube::*)() const;

struct NamedMove {
  char const* name;
  Move move;
};

// clang-format off
#define ZELMO_BENCH_TURNS(L) {#L, &Cube::L}, {#L "'", &Cube::L##_prime}, {#L "2", &Cube::L##2}
// All 54, by kind: each is timed alone, in a chain and over independent cubes.
constexpr NamedMove kSingleMoves[] = {
    ZELMO_BENCH_TURNS(U), ZELMO_BENCH_TURNS(D), ZELMO_BENCH_TURNS(L),
    ZELMO_BENCH_TURNS(R), ZELMO_BENCH_TURNS(F), ZELMO_BENCH_TURNS(B),
    ZELMO_BENCH_TURNS(u), ZELMO_BENCH_TURNS(d), ZELMO_BENCH_TURNS(l),
    ZELMO_BENCH_TURNS(r), ZELMO_BENCH_TURNS(f), ZELMO_BENCH_TURNS(b),
    ZELMO_BENCH_TURNS(M), ZELMO_BENCH_TURNS(E), ZELMO_BENCH_TURNS(S),
    ZELMO_BENCH_TURNS(X), ZELMO_BENCH_TURNS(Y), ZELMO_BENCH_TURNS(Z),
};
#undef ZELMO_BENCH_TURNS

// Twenty moves of every kind, for the fixed chain and for apply_moves.
constexpr NamedMove kSequence[] = {
    {"R", &Cube::R},   {"U", &Cube::U},   {"R'", &Cube::R_prime}, {"U'", &Cube::U_prime},
    {"F2", &Cube::F2}, {"D", &Cube::D},   {"L'", &Cube::L_prime}, {"B2", &Cube::B2},
    {"u", &Cube::u},   {"r'", &Cube::r_prime}, {"M", &Cube::M},   {"E2", &Cube::E2},
    {"S", &Cube::S},   {"X", &Cube::X},   {"Y'", &Cube::Y_prime}, {"Z2", &Cube::Z2},
    {"d2", &Cube::d2}, {"l", &Cube::l},   {"f'", &Cube::f_prime}, {"b", &Cube::b},
};
// clang-format on
constexpr std::size_t kSequenceLength = std::size(kSequence);

constexpr std::size_t kIndependentCubes = 4096;  // 96 KiB: fits in L2

// A template argument, so the call is direct rather than through a pointer.
template <Move M>
Cube call(Cube const& cube) {
  return (cube.*M)();
}

template <std::size_t... I>
Cube apply_sequence_directly(Cube cube, std::index_sequence<I...>) {
  ((cube = call<kSequence[I].move>(cube)), ...);
  return cube;
}

Cube scrambled() {
  return apply_sequence_directly(Cube(), std::make_index_sequence<kSequenceLength>{});
}

// The floor: one copy an iteration, each reading what the last one stored,
// which is the least a move in a chain can cost (it copies the receiver and
// the caller reads the result back). Alternating between two cubes keeps it
// to one copy; a copy into a local and back would be two.
void copy_chain(benchmark::State& state) {
  Cube cubes[2] = {scrambled(), Cube()};
  Cube* from = &cubes[0];
  Cube* to = &cubes[1];
  for (auto _ : state) {
    *to = *from;
    benchmark::DoNotOptimize(*to);
    std::swap(from, to);
  }
}
BENCHMARK(copy_chain);

// A call that only copies the cube back, returned as a move returns its
// result: the least any move can cost in a chain, since the result goes
// through memory twice (into the caller's temporary, then into `cube`).
[[gnu::noinline]] Cube returned_copy(Cube const& cube) { return cube; }

void call_chain(benchmark::State& state) {
  Cube cube = scrambled();
  for (auto _ : state) {
    cube = returned_copy(cube);
    benchmark::DoNotOptimize(cube);
  }
}
BENCHMARK(call_chain);

template <std::size_t I>
void move_chain(benchmark::State& state) {
  Cube cube = scrambled();
  for (auto _ : state) {
    cube = call<kSingleMoves[I].move>(cube);
    benchmark::DoNotOptimize(cube);
  }
}

template <std::size_t I>
void move_independent(benchmark::State& state) {
  std::vector<Cube> cubes;
  cubes.reserve(kIndependentCubes);
  Cube next = scrambled();  // distinct states, though no move looks at them
  for (std::size_t i = 0; i < kIndependentCubes; ++i) {
    cubes.push_back(next);
    next = next.R().U();
  }
  std::size_t i = 0;
  for (auto _ : state) {
    Cube& cube = cubes[i];
    cube = call<kSingleMoves[I].move>(cube);
    benchmark::DoNotOptimize(cube);
    i = (i + 1) % kIndependentCubes;
  }
}

// A tenth of a second each keeps the 108 of them to about half a minute
// (three repetitions), and is still tens of millions of moves.
constexpr double kSingleMoveSeconds = 0.1;

template <std::size_t... I>
bool register_single_moves(std::index_sequence<I...>) {
  (benchmark::RegisterBenchmark(
       (std::string("move_chain/") + kSingleMoves[I].name).c_str(), move_chain<I>)
       ->MinTime(kSingleMoveSeconds),
   ...);
  (benchmark::RegisterBenchmark(
       (std::string("move_independent/") + kSingleMoves[I].name).c_str(),
       move_independent<I>)
       ->MinTime(kSingleMoveSeconds),
   ...);
  return true;
}
[[maybe_unused]] bool const single_moves_registered =
    register_single_moves(std::make_index_sequence<std::size(kSingleMoves)>{});

// Time per move of the sequence, beside the time for all twenty.
void count_per_move(benchmark::State& state, char const* label) {
  state.counters[label] = benchmark::Counter(
      kSequenceLength, benchmark::Counter::kIsIterationInvariantRate |
                           benchmark::Counter::kInvert);
}

void sequence20_direct(benchmark::State& state) {
  Cube cube = scrambled();
  for (auto _ : state) {
    cube = apply_sequence_directly(cube, std::make_index_sequence<kSequenceLength>{});
    benchmark::DoNotOptimize(cube);
  }
  count_per_move(state, "per_move");
}
BENCHMARK(sequence20_direct);

void sequence20_apply_moves(benchmark::State& state) {
  std::vector<std::string> names;
  for (NamedMove const& entry : kSequence) names.emplace_back(entry.name);
  Cube cube = scrambled();
  cube = cube.apply_moves(names);  // builds the table outside the timing
  for (auto _ : state) {
    cube = cube.apply_moves(names);
    benchmark::DoNotOptimize(cube);
  }
  count_per_move(state, "per_name");
}
BENCHMARK(sequence20_apply_moves);

// Equal cubes, so the comparison of the two state arrays runs to the end.
void equality(benchmark::State& state) {
  Cube cube = scrambled();
  Cube same = cube;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cube);
    benchmark::DoNotOptimize(same);
    bool equal = cube == same;
    benchmark::DoNotOptimize(equal);
  }
}
BENCHMARK(equality);

void is_solved(benchmark::State& state) {
  Cube cube = scrambled();
  for (auto _ : state) {
    benchmark::DoNotOptimize(cube);
    bool solved = cube.isSolved();
    benchmark::DoNotOptimize(solved);
  }
}
BENCHMARK(is_solved);

void to_string(benchmark::State& state) {
  bool const saved_mode = use_emoji;
  use_emoji = state.range(0) != 0;
  Cube cube = scrambled();
  for (auto _ : state) {
    benchmark::DoNotOptimize(cube);
    std::string net = cube.toString();
    benchmark::DoNotOptimize(net);
  }
  use_emoji = saved_mode;
}
BENCHMARK(to_string)->ArgName("emoji")->Arg(1)->Arg(0);

}  // namespace
