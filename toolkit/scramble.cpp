#include "scramble.h"

#include <algorithm>
#include <utility>

#include "cubies.h"
#include "notation.h"
#include "scramble_detail.h"
#include "solver.h"

namespace zelmo {
namespace {

uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15u);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}

constexpr uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Fisher-Yates from the top: place i takes one of places 0..i at random.
// Returns the parity of the permutation it made (1 for odd).
template <std::size_t N, typename Below>
int shuffle(std::array<uint8_t, N>& pieces, Below&& below) {
  int parity = 0;
  for (std::size_t i = N - 1; i > 0; --i) {
    std::size_t j = below(i + 1);
    if (j != i) {
      std::swap(pieces[i], pieces[j]);
      parity ^= 1;
    }
  }
  return parity;
}

// Free orientations for all pieces but the last, which makes the sum zero
// modulo `turns`, as on every real cube.
template <std::size_t N, typename Below>
void orient(std::array<uint8_t, N>& turn, uint8_t turns, Below&& below) {
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    turn[i] = static_cast<uint8_t>(below(turns));
    sum += turn[i];
  }
  turn[N - 1] = static_cast<uint8_t>((turns - sum % turns) % turns);
}

}  // namespace

RandomWords::RandomWords(uint64_t seed) {
  for (uint64_t& word : state_) word = splitmix64(seed);
}

// xoshiro256** (Blackman and Vigna).
uint64_t RandomWords::next() {
  uint64_t const result = rotl(state_[1] * 5, 7) * 9;
  uint64_t const t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

// Words below 2^64 mod bound are dropped, so that every remainder is left
// by the same number of words.
uint64_t RandomWords::below(uint64_t bound) {
  uint64_t const threshold = (0 - bound) % bound;
  uint64_t word = next();
  while (word < threshold) word = next();
  return word % bound;
}

RandomCubes::RandomCubes(uint64_t seed) : words_(seed) {}

uint64_t RandomCubes::below(uint64_t bound) { return words_.below(bound); }

Cube RandomCubes::next() {
  auto below = [this](uint64_t bound) { return this->below(bound); };
  Cubies pieces = solved_cubies();
  int const corner_parity = shuffle(pieces.corner, below);
  // A uniform edge permutation, times one fixed swap when its parity is
  // wrong, is uniform over the permutations of the right parity.
  if (shuffle(pieces.edge, below) != corner_parity) std::swap(pieces.edge[10], pieces.edge[11]);
  orient(pieces.twist, 3, below);
  orient(pieces.flip, 2, below);
  return cube_of(pieces);
}

Cube random_cube(uint64_t seed) { return RandomCubes(seed).next(); }

std::vector<std::string> scramble(uint64_t seed) {
  RandomCubes cubes(seed);
  return detail::scramble_from([&cubes] { return cubes.next(); });
}

namespace detail {

bool solved_within_one_turn(Cube const& cube) {
  using Turn = Cube (Cube::*)() const;
  static constexpr Turn kFaceTurns[] = {
      &Cube::U, &Cube::U_prime, &Cube::U2, &Cube::R, &Cube::R_prime, &Cube::R2,
      &Cube::F, &Cube::F_prime, &Cube::F2, &Cube::D, &Cube::D_prime, &Cube::D2,
      &Cube::L, &Cube::L_prime, &Cube::L2, &Cube::B, &Cube::B_prime, &Cube::B2};
  Cubies const pieces = cubies_of(cube);
  if (pieces == solved_cubies()) return true;
  return std::any_of(std::begin(kFaceTurns), std::end(kFaceTurns),
                     [&pieces](Turn turn) { return cubies_of((Cube().*turn)()) == pieces; });
}

std::vector<std::string> scramble_from(std::function<Cube()> const& draw) {
  Cube cube = draw();
  while (solved_within_one_turn(cube)) cube = draw();
  // Merges turns of one face in a row, which solve() does not rule out.
  return simplify(invert(solve(cube)));
}

}  // namespace detail
}  // namespace zelmo
