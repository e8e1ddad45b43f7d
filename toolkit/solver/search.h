// Internal to the solver: the two-phase search kernel.
//
// Phase 1 searches face-turn sequences that bring the cube into H, by
// iterative deepening on its length d1 with the phase-1 pruning tables as the
// bound; every sequence of exactly d1 turns that ends in H with a quarter
// turn of R, L, F or B (any other last turn would make it a shorter phase 1)
// is handed to phase 2, which searches H's ten turns, also by iterative
// deepening, for at most max_length - d1 more. d1 rises until a solution is
// found, so every split of every solution of at most max_length turns is
// tried in turn: a solution of that length, when one exists, is found.
//
// The search runs on several views of one cube at once (the same cube seen
// along other axes, and its inverse), all at the same d1 before the next:
// the first view to meet a short phase 2 wins. From the d1 after the first
// at which a view reached H, each view is searched too with one quarter
// turn of R, L, F or B done before it, at a phase 1 of d1 - 1 turns: its
// solutions end with that turn, which a view's own search would only find
// as a phase 1 of all its turns. Both kinds at one d1 leave their phase 2s
// the same budget, and the pre-turned views bring eight times as many
// phase-1 ends within it, of other solutions: without a deadline the first
// solution is found at a smaller d1 more often, with one shorter solutions
// are found sooner.

#ifndef ZELMO_TOOLKIT_SOLVER_SEARCH_H_
#define ZELMO_TOOLKIT_SOLVER_SEARCH_H_

#include <chrono>
#include <optional>
#include <span>
#include <vector>

#include "cubies.h"
#include "solver/exact_tables.h"
#include "solver/phase1.h"
#include "solver/tables.h"

namespace zelmo::solver {

// Longer bounds than this are searched as this one (every cube has a
// solution of 20 turns).
inline constexpr int kLongestSearch = 30;

using Clock = std::chrono::steady_clock;

struct Found {
  std::size_t view;         // which of the views was solved
  std::vector<int> moves;   // face turns of that view
  // What the search had ruled out when it found it, without a deadline
  // (the first found): every phase 1 shorter than phase1_length of every
  // view, and those of that length of the first views_passed views. No
  // solution of the cube (of at most max_length turns) has one of them.
  int phase1_length;
  std::size_t views_passed;
};

// Without a deadline: the first solution of at most max_length turns (0 ..
// kLongestSearch), or none when none exists. With one: the shortest found
// before it, the search going on for shorter ones until then or until d1
// passes the best length (then the best is optimal). Same views, same
// max_length and no deadline: the same answer.
// `exact`, when given, bounds both phases before the pair tables of `tables`.
// `roots` holds each view's phase1_of.
// No table can make it return a wrong answer: a solution is recorded only
// where the pieces are solved. Throws Interrupted when this thread's
// InterruptPoll asks it to stop (see interrupt.h).
std::optional<Found> two_phase(Tables const& tables, ExactTables const* exact, std::span<Cubies const> views,
                               std::span<Phase1 const> roots, int max_length,
                               std::optional<Clock::time_point> deadline);

}  // namespace zelmo::solver

#endif  // ZELMO_TOOLKIT_SOLVER_SEARCH_H_
