#include "optimal/search.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>

#include "interrupt.h"
#include "solver/coordinates.h"
#include "thread_crew.h"

namespace zelmo::optimal {
namespace {

using solver::kFaceTurns;
using solver::kFlips;

// Parts of the tree below three turns: a few thousand, enough to keep
// threads busy to the end of a bound.
constexpr int kSplitDepth = 3;
// Nodes between looks at the clock, the stop flag and the cut-off.
constexpr std::uint64_t kPollNodes = 1 << 14;

// Canonical sequences: no face twice in a row, and of two opposite faces
// (which commute) only the lower first.
bool follows(int last, int move) {
  if (last < 0) return true;
  int const face = move / 3, last_face = last / 3;
  return face != last_face && face + 3 != last_face;
}

struct Child {
  NodeAt at;
  uint8_t move;
};

struct Part {
  NodeAt at;
  std::array<uint8_t, kSplitDepth> moves;
  int depth, last;
};

class Kernel {
 public:
  Kernel(PruningTable const& table, AxisMoves const& axis_moves, Root const& root)
      : p_(table), table_(table.table), axis_moves_(axis_moves), root_(root) {}

  NodeAt root_at() const {
    NodeAt at{};
    for (int a = 0; a < kAxes; ++a) {
      Cubies const& view = root_.views[a];
      at[a] = {static_cast<uint16_t>(p_.x_of(view)), static_cast<uint16_t>(solver::flip_of(view)),
               static_cast<uint16_t>(p_.b_of(view)), 0};
      at[a].distance = static_cast<uint8_t>(exact_distance(at[a]));
    }
    return at;
  }

  // The children of `node` (g turns from the root, after `last`) that a
  // solution of `bound` turns may pass through, in move order; `generated`
  // counts all children looked at.
  int children(NodeAt const& node, int g, int last, int bound, std::array<Child, kFaceTurns>& out,
               std::uint64_t& generated) const {
    std::array<NodeAt, kFaceTurns> next;
    std::array<uint8_t, kFaceTurns> moves;
    std::array<std::array<std::size_t, kAxes>, kFaceTurns> entries;
    int n = 0;
    for (int m = 0; m < kFaceTurns; ++m) {
      if (!may_follow(g, last, m)) continue;
      moves[n] = static_cast<uint8_t>(m);
      for (int a = 0; a < kAxes; ++a) {
        AxisAt const& to = next[n][a] = moved(node[a], axis_moves_[a][m]);
        __builtin_prefetch(&table_.class_of[std::size_t{to.x} * kFlips + to.flip]);
      }
      ++n;
    }
    generated += static_cast<std::uint64_t>(n);
    for (int i = 0; i < n; ++i) {
      for (int a = 0; a < kAxes; ++a) {
        entries[i][a] = index(next[i][a]);
        __builtin_prefetch(&table_.distance_mod3[entries[i][a] / 5]);
      }
    }
    int kept = 0;
    for (int i = 0; i < n; ++i) {
      int h = 0;
      for (int a = 0; a < kAxes; ++a) {
        int const d = table_.neighbour_distance(entries[i][a], node[a].distance);
        next[i][a].distance = static_cast<uint8_t>(d);
        h = std::max(h, d);
      }
      if (g + 1 + h <= bound) out[kept++] = {next[i], moves[i]};
    }
    return kept;
  }

  // The turns after which `node` (after `last`) has every coordinate 0
  // along every axis, into `out`: at one turn to go a child must be solved,
  // which needs no table.
  int last_turns(NodeAt const& node, int g, int last, std::array<uint8_t, kFaceTurns>& out,
                 std::uint64_t& generated) const {
    int n = 0;
    for (int m = 0; m < kFaceTurns; ++m) {
      if (!may_follow(g, last, m)) continue;
      ++generated;
      bool home = true;
      for (int a = 0; a < kAxes && home; ++a) {
        AxisAt const to = moved(node[a], axis_moves_[a][m]);
        home = to.x == 0 && to.flip == 0 && to.b == 0;
      }
      if (home) out[n++] = static_cast<uint8_t>(m);
    }
    return n;
  }

  // Whether the turns solve the root (all three distances 0 leave the
  // corners' places open).
  bool solves(uint8_t const* moves, int length) const {
    Cubies pieces = root_.pieces;
    for (int i = 0; i < length; ++i) pieces = solver::compose(pieces, solver::face_turn_pieces()[moves[i]]);
    return pieces == solved_cubies();
  }

 private:
  bool may_follow(int g, int last, int m) const {
    return follows(last, m) && (g > 0 || (root_.first_moves >> m & 1));
  }

  // The coordinates after the view's turn; the distance is left to set.
  AxisAt moved(AxisAt const& from, int turn) const {
    return {p_.x_move()[from.x * kFaceTurns + turn], p_.tables->flip_move[from.flip * kFaceTurns + turn],
            p_.b_move()[from.b * kFaceTurns + turn], 0};
  }

  std::size_t index(AxisAt const& at) const { return table_.index(at.x * kFlips + at.flip, at.b); }

  int exact_distance(AxisAt const& at) const {
    struct State {
      int x, flip, b;
      bool operator==(State const&) const = default;
    };
    std::vector<uint16_t> const& x_move = p_.x_move();
    std::vector<uint16_t> const& flip_move = p_.tables->flip_move;
    std::vector<uint16_t> const& b_move = p_.b_move();
    return solver::walked_distance<kFaceTurns>(table_, State{at.x, at.flip, at.b}, kLongestBound,
        [&](State s, int m) {
          return State{x_move[s.x * kFaceTurns + m], flip_move[s.flip * kFaceTurns + m],
                       b_move[s.b * kFaceTurns + m]};
        },
        [this](State s) { return table_.index(s.x * kFlips + s.flip, s.b); });
  }

  PruningTable const& p_;
  solver::SymmetricTable const& table_;
  AxisMoves const& axis_moves_;
  Root const& root_;
};

// One bound's search, shared by its threads.
struct Bound {
  Kernel const& kernel;
  Limits const& limits;
  int bound;
  std::size_t count;
  std::vector<Part> parts;
  std::vector<std::vector<std::vector<int>>> found;  // each part's, set by its thread
  std::atomic<std::size_t> next{0}, done{0};
  // No part after this one is needed: it holds `count` solutions.
  std::atomic<std::size_t> cutoff{SIZE_MAX};
  std::atomic<bool> stop{false}, timed_out{false}, interrupted{false}, failed{false};
  std::atomic<std::uint64_t> nodes{0};
};

void collect_parts(Bound& b, NodeAt const& node, Part& part, int g, int last, std::uint64_t& generated) {
  if (g == std::min(b.bound, kSplitDepth)) {
    part.at = node;
    part.depth = g;
    part.last = last;
    b.parts.push_back(part);
    return;
  }
  std::array<Child, kFaceTurns> kids;
  int const n = b.kernel.children(node, g, last, b.bound, kids, generated);
  for (int i = 0; i < n; ++i) {
    part.moves[g] = kids[i].move;
    collect_parts(b, kids[i].at, part, g + 1, kids[i].move, generated);
  }
}

class Walker {
 public:
  Walker(Bound& b, bool on_caller) : b_(b), on_caller_(on_caller) {}

  void run(std::size_t index) {
    Part const& part = b_.parts[index];
    index_ = index;
    abandoned_ = false;
    std::copy(part.moves.begin(), part.moves.begin() + part.depth, path_.begin());
    walk(part.at, part.depth, part.last);
    b_.found[index] = std::move(solutions_);
    solutions_.clear();
  }

  // Between parts and while the caller waits for the others.
  void poll() {
    if (b_.limits.deadline && Clock::now() >= *b_.limits.deadline) {
      b_.timed_out = true;
      b_.stop = true;
    }
    if (on_caller_ && interrupt_requested()) {
      b_.interrupted = true;
      b_.stop = true;
    }
    if (b_.stop || index_ > b_.cutoff.load(std::memory_order_relaxed)) abandoned_ = true;
  }

  std::uint64_t nodes() const { return nodes_; }

 private:
  void walk(NodeAt const& node, int g, int last) {
    if (g == b_.bound) {
      bool const home = node[0].distance == 0 && node[1].distance == 0 && node[2].distance == 0;
      if (home && b_.kernel.solves(path_.data(), g)) record();
      return;
    }
    std::uint64_t const before = nodes_;
    if (g + 1 == b_.bound) {
      std::array<uint8_t, kFaceTurns> turns;
      int const n = b_.kernel.last_turns(node, g, last, turns, nodes_);
      for (int i = 0; i < n && !abandoned_; ++i) {
        path_[g] = turns[i];
        if (b_.kernel.solves(path_.data(), g + 1)) record();
      }
      since_poll_ += nodes_ - before;
      return;
    }
    std::array<Child, kFaceTurns> kids;
    int const n = b_.kernel.children(node, g, last, b_.bound, kids, nodes_);
    if ((since_poll_ += nodes_ - before) >= kPollNodes) {
      since_poll_ = 0;
      poll();
    }
    for (int i = 0; i < n && !abandoned_; ++i) {
      path_[g] = kids[i].move;
      walk(kids[i].at, g + 1, kids[i].move);
    }
  }

  void record() {
    solutions_.emplace_back(path_.begin(), path_.begin() + b_.bound);
    if (solutions_.size() < b_.count) return;
    abandoned_ = true;
    std::size_t seen = b_.cutoff.load();
    while (index_ < seen && !b_.cutoff.compare_exchange_weak(seen, index_)) {
    }
  }

  Bound& b_;
  bool on_caller_;
  std::size_t index_ = 0;
  bool abandoned_ = false;
  std::array<uint8_t, kLongestBound + 1> path_{};
  std::vector<std::vector<int>> solutions_;
  std::uint64_t nodes_ = 0, since_poll_ = 0;
};

void search_parts(void const* shared, std::size_t thread) noexcept {
  Bound& b = *const_cast<Bound*>(static_cast<Bound const*>(shared));
  Walker walker(b, thread == 0);
  try {
    for (std::size_t i; (i = b.next.fetch_add(1)) < b.parts.size(); b.done.fetch_add(1)) {
      walker.poll();
      if (!b.stop && i <= b.cutoff.load()) walker.run(i);
    }
  } catch (std::bad_alloc const&) {
    b.failed = true;
    b.stop = true;
  }
  // The caller keeps watching the clock and for interrupts until all parts
  // are done.
  while (thread == 0 && !b.failed && b.done.load() < b.parts.size()) {
    walker.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  b.nodes += walker.nodes();
}

}  // namespace

int root_bound(PruningTable const& table, Root const& root) {
  AxisMoves const none{};
  NodeAt const at = Kernel(table, none, root).root_at();
  return std::max({at[0].distance, at[1].distance, at[2].distance});
}

Outcome search(PruningTable const& table, AxisMoves const& axis_moves, Root const& root, std::size_t count,
               Limits const& limits) {
  Kernel const kernel(table, axis_moves, root);
  NodeAt const at = kernel.root_at();
  Outcome outcome;
  int const first = std::max({at[0].distance, at[1].distance, at[2].distance});
  outcome.proved = first - 1;
  for (int bound = first; bound <= kLongestBound; ++bound) {
    Bound b{kernel, limits, bound, count, {}, {}};
    Part part{};
    collect_parts(b, at, part, 0, -1, outcome.nodes);
    b.found.resize(b.parts.size());
    detail::run_with_helpers(search_parts, &b, limits.threads - 1);
    outcome.nodes += b.nodes;
    if (b.failed) throw std::bad_alloc();
    if (b.stop) {
      outcome.timed_out = b.timed_out;
      outcome.interrupted = b.interrupted;
      return outcome;
    }
    for (auto& solutions : b.found) {
      for (auto& moves : solutions) {
        if (outcome.solutions.size() < count) outcome.solutions.push_back(std::move(moves));
      }
    }
    if (!outcome.solutions.empty()) return outcome;
    outcome.proved = bound;
  }
  return outcome;
}

}  // namespace zelmo::optimal
