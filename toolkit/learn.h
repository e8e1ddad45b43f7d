// zelmo toolkit: what programs that learn to solve the cube ask of it.
//
// Value iteration with search, cost-to-go regression and policy learning
// on random walks all train on batches of cubes: every cube takes its own
// move at each step, every cube's children under every move are scored,
// walks from the solved cube give states with the moves that led there,
// and a network reads each cube as an array of numbers. These functions do
// that on the rows of batch.h (six face words per cube, storage order, as
// faces() gives them), in place or into buffers the caller provides:
//
//   std::vector<uint32_t> rows(zelmo::kRowWords * n);
//   zelmo::fill_random_states(rows, 7);
//   std::vector<uint8_t> actions(n, 0);                    // U for every cube
//   zelmo::step_batch<uint8_t>(rows, actions);             // moves: kFaceTurns
//   std::vector<uint32_t> children(rows.size() * 18);
//   zelmo::expand(rows, children);                         // n x 18 children
//   std::vector<uint8_t> inputs(n * zelmo::kOneHotItems);
//   zelmo::one_hot<uint8_t>(rows, inputs);                 // n x 54 x 6
//
// Actions index a list of move names: kFaceTurns by default, or any list
// of the 54 names apply_moves takes (quarter turns only, all 54, ...),
// looked up once per call. Every row is turned exactly as Cube's own moves
// turn it. Where the processor runs AVX-512 (F, VL) and BMI2, step_batch
// compiles each move, a few microseconds apiece, into a kernel that turns
// a row in one vector register with no branch, when the rows are enough
// to pay for it (512 rows a move); 100,000 steps then take about half a
// millisecond on one core. Elsewhere, and in expand, whose rows all take
// the moves in one order, each row is turned by Cube's own moves.
//
// Errors: every function checks all of its arguments (sizes, names,
// actions, and for cubie_one_hot every row) before it writes anything, and
// throws std::invalid_argument saying what was wrong; the buffers are then
// as they were.
//
// Thread safety: no function keeps state between calls; calls on buffers
// that do not overlap may run at once from any threads. step_batch shares
// big batches with helper threads as apply_batch does.

#ifndef ZELMO_TOOLKIT_LEARN_H_
#define ZELMO_TOOLKIT_LEARN_H_

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "batch.h"

namespace zelmo {

// The 18 face turns, the default action set, in this order:
// U U2 U' R R2 R' F F2 F' D D2 D' L L2 L' B B2 B' (action 0 is U).
extern std::array<std::string, 18> const kFaceTurns;

// ----- Steps and children ----------------------------------------------------

// Turns row i of `words` by moves[actions[i]], in place, for every row.
// Action is one of int8_t ... int64_t, uint8_t ... uint64_t. Threads as
// for apply_batch. Throws when the word count is not a multiple of
// kRowWords, when actions has another length than the rows, when an
// action is not an index of `moves` (the message names the first and its
// position), for a name that is no move, or when threads < 1.
template <std::integral Action>
void step_batch(std::span<uint32_t> words, std::span<Action const> actions,
                std::span<std::string const> moves = kFaceTurns, int threads = 1);

// The children of every row: row i turned by moves[m] goes to rows
// i * moves.size() + m of `children`, which must hold exactly
// moves.size() times as many words as `words`. `words` is not changed.
// Throws for a word count that is no multiple of kRowWords, a children
// buffer of another size, or a name that is no move.
void expand(std::span<uint32_t const> words, std::span<uint32_t> children,
            std::span<std::string const> moves = kFaceTurns);

// ----- Random walks ------------------------------------------------------------

// `walks` random walks of `length` moves each from the solved cube: walk w
// writes the state after its step t to row w * length + t of `states` and
// the index of that step's move to actions[w * length + t]. Each step is
// drawn uniformly among the moves allowed after the one before (all moves
// for the first): never two moves of one layer letter in a row, and of two
// face letters of one axis only U before D, R before L, F before B (so
// that no walk wastes moves on a commuting pair). Seeded as RandomCubes
// (scramble.h): the same walks for a seed on every platform. Throws when
// `states` is not walks * length rows or `actions` not walks * length
// entries, for a name that is no move, for more than 256 moves, and when
// some walk would get stuck: no moves, or a move that no other may follow,
// for walks of two moves or more.
void random_walks(std::size_t walks, std::size_t length, uint64_t seed,
                  std::span<uint32_t> states, std::span<uint8_t> actions,
                  std::span<std::string const> moves = kFaceTurns);

// A starting state for each seed, as an environment draws them: with
// `turns`, row i is the last state of the walk random_walks(1, *turns,
// seeds[i], ...) makes (the solved cube for 0 turns); without, it is
// random_cube(seeds[i]). Throws as random_walks does, and when `words` is
// not one row per seed.
void starting_states(std::span<uint64_t const> seeds, std::optional<std::size_t> turns,
                     std::span<uint32_t> words, std::span<std::string const> moves = kFaceTurns);

// ----- Encodings -------------------------------------------------------------
// Stickers are taken in facelet order (states.h): faces U R F D L B, each
// face's stickers 0..8 as core/cube.h numbers them. Each function throws
// when the word count is not a multiple of kRowWords or `out` does not
// hold exactly its items for every row.

inline constexpr std::size_t kStickers = 54;
inline constexpr std::size_t kOneHotItems = kStickers * 6;
inline constexpr std::size_t kCubieOneHotItems = 20 * 24;

// Each row's 54 colour codes (1 white ... 6 orange, as Color numbers them;
// 0 and 7 as a row holds them): kStickers bytes a row.
void stickers(std::span<uint32_t const> words, std::span<uint8_t> out);

// Each row's 54 stickers as the face (0..5, facelet order U R F D L B)
// whose centre carries the sticker's colour, as to_facelets names them;
// 6 for a colour no centre carries (only stray states hold one).
void facelet_faces(std::span<uint32_t const> words, std::span<uint8_t> out);

// For each row, kOneHotItems items: sticker k's item k * 6 + j is 1 when
// the centre of face j carries its colour (the face facelet_faces gives),
// else 0; all six are 0 for a colour no centre carries. Item is uint8_t,
// float or double.
template <typename Item>
void one_hot(std::span<uint32_t const> words, std::span<Item> out);

// For each row, kCubieOneHotItems bytes: 20 rows of 24, the 8 corners
// (URF UFL ULB UBR DFR DLF DBL DRB) then the 12 edges (UR UF UL UB DR DF
// DL DB FR FL BL BR) of cubies.h, each piece a single 1 at place * 3 +
// twist (corners) or place * 2 + flip (edges), the cube read by its centres
// as cubies_of reads it. Throws, naming the first, for a row that holds no
// real pieces.
void cubie_one_hot(std::span<uint32_t const> words, std::span<uint8_t> out);

}  // namespace zelmo

#endif  // ZELMO_TOOLKIT_LEARN_H_
