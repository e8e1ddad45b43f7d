#include "optimal/search.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <thread>
#include <utility>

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

// The most children that one call of Kernel::children looks at: those of
// up to 18 nodes.
constexpr int kBatch = kFaceTurns * kFaceTurns;

// What Kernel::children works in: too large for a helper thread's stack.
struct Scratch {
  std::array<Child, kBatch> next;
  std::array<uint8_t, kBatch> from;
  std::array<uint16_t, kBatch> left;
  std::array<std::array<AxisAt, kAxes>, kBatch> inverse;
  std::array<std::array<std::size_t, kAxes>, kBatch> entries;
  std::array<bool, kBatch> near;
};

struct Part {
  NodeAt at;
  std::array<uint8_t, kSplitDepth> moves;
  int depth, last;
};

// A part of kSplitDepth turns by its turns: 0 .. 18^3 - 1.
constexpr std::size_t kPartKeys = kFaceTurns * kFaceTurns * kFaceTurns;
std::size_t key_of(Part const& part) { return (part.moves[0] * kFaceTurns + part.moves[1]) * kFaceTurns + part.moves[2]; }

class Kernel {
 public:
  Kernel(PruningTable const& table, AxisMoves const& axis_moves, Root const& root)
      : p_(table), axis_moves_(axis_moves), root_(root) {}

  Root const& root() const { return root_; }

  NodeAt root_at() const {
    NodeAt node{};
    for (int a = 0; a < kAxes; ++a) {
      Cubies const& view = root_.views[a];
      node.at[a] = {static_cast<uint16_t>(p_.x_of(view)), static_cast<uint16_t>(solver::flip_of(view)),
                    static_cast<uint16_t>(p_.b_of(view))};
      node.places[a] = places_of(view);
    }
    return node;
  }

  int bound_of(NodeAt const& node) const {
    int h = 0;
    for (int a = 0; a < kAxes; ++a) {
      h = std::max({h, p_.distance(index(node.at[a])), p_.distance(index(inverse_at(node.places[a])))});
    }
    return h;
  }

  // The children of `count` nodes, node i being parent(i) (a Child: the
  // node, g turns from the root, and its last turn, or -1 at the root),
  // that a solution of `bound` turns may pass through: node i's into
  // out[i], in move order, kept[i] of them. `generated` counts all children
  // looked at. All the nodes' children are looked at together, in two
  // rounds of reads (the views' distances, then the inverse's for the
  // children left), each asked of memory in full before any is used, so
  // that the waits overlap.
  template <class Parent>
  void children(int count, Parent parent, int g, int bound, std::array<Child, kFaceTurns>* out, int* kept,
                std::uint64_t& generated, Scratch& scratch) const {
    // Named references, not a structured binding: lambdas below use them,
    // and clang before 16 cannot capture a binding.
    auto& next = scratch.next;
    auto& from = scratch.from;
    auto& left = scratch.left;
    auto& inverse = scratch.inverse;
    auto& entries = scratch.entries;
    auto& near = scratch.near;
    int n = 0;
    for (int p = 0; p < count; ++p) {
      auto const [node, last] = parent(p);
      for (int m = 0; m < kFaceTurns; ++m) {
        if (!follows(last, m)) continue;
        next[n].move = static_cast<uint8_t>(m);
        prefetch_class(next[n].at.at[0] = moved(node->at[0], axis_moves_[0][m]));
        from[n++] = static_cast<uint8_t>(p);
      }
    }
    generated += static_cast<std::uint64_t>(n);
    int const most = bound - g - 1;
    // The U/D view alone leaves about 2 children in 5: the other views'
    // coordinates are found and read for those only, a third fewer reads
    // than all three at once (their classes too wait: asked for with the
    // U/D view's, they cost as much as before).
    within(n, most, 0, 1, [&](int i, int a) { return next[i].at.at[a]; }, entries, near);
    int k = 0;
    for (int i = 0; i < n; ++i) {
      if (!near[i]) continue;
      AxisAt const* const at = parent(from[i]).first->at.data();
      for (int a = 1; a < kAxes; ++a) {
        prefetch_class(next[i].at.at[a] = moved(at[a], axis_moves_[a][next[i].move]));
      }
      left[k++] = static_cast<uint16_t>(i);
    }
    within(k, most, 1, kAxes, [&](int j, int a) { return next[left[j]].at.at[a]; }, entries, near);
    int const views_near = k;
    k = 0;
    for (int j = 0; j < views_near; ++j) {
      if (!near[j]) continue;
      int const i = left[j];
      NodeAt const& node = *parent(from[i]).first;
      for (int a = 0; a < kAxes; ++a) {
        Places& places = next[i].at.places[a];
        places = turned(node.places[a], axis_moves_[a][next[i].move]);
        prefetch_class(inverse[k][a] = inverse_at(places));
      }
      left[k++] = static_cast<uint16_t>(i);
    }
    within(k, most, 0, kAxes, [&](int j, int a) { return inverse[j][a]; }, entries, near);
    std::fill(kept, kept + count, 0);
    for (int j = 0; j < k; ++j) {
      int const p = from[left[j]];
      if (near[j]) out[p][kept[p]++] = next[left[j]];
    }
  }

  // The turns after which `node` (after `last`) has every coordinate 0
  // along every axis, into `out`: at one turn to go a child must be solved,
  // which needs no table.
  int last_turns(NodeAt const& node, int last, std::array<uint8_t, kFaceTurns>& out,
                 std::uint64_t& generated) const {
    int n = 0;
    for (int m = 0; m < kFaceTurns; ++m) {
      if (!follows(last, m)) continue;
      ++generated;
      bool home = true;
      for (int a = 0; a < kAxes && home; ++a) {
        AxisAt const to = moved(node.at[a], axis_moves_[a][m]);
        home = to.x == 0 && to.flip == 0 && to.b == 0;
      }
      if (home) out[n++] = static_cast<uint8_t>(m);
    }
    return n;
  }

  // Whether the turns solve the root (the coordinates leave the corners'
  // places open).
  bool solves(uint8_t const* moves, int length) const {
    Cubies pieces = root_.pieces;
    for (int i = 0; i < length; ++i) pieces = solver::compose(pieces, solver::face_turn_pieces()[moves[i]]);
    return pieces == solved_cubies();
  }

 private:

  // The coordinates after the view's turn.
  AxisAt moved(AxisAt const& from, int turn) const {
    return {p_.x_move()[from.x * kFaceTurns + turn], p_.tables->flip_move[from.flip * kFaceTurns + turn],
            p_.b_move()[from.b * kFaceTurns + turn]};
  }

  AxisAt inverse_at(Places const& places) const {
    InverseCoordinates const c = inverse_coordinates(places);
    return {static_cast<uint16_t>(p_.x_of_sorted_slice(c.sorted_slice)), static_cast<uint16_t>(c.flip),
            static_cast<uint16_t>(p_.b_of_twist(c.twist))};
  }

  void prefetch_class(AxisAt const& at) const {
    __builtin_prefetch(&p_.table.class_of[std::size_t{at.x} * kFlips + at.flip]);
  }

  std::size_t index(AxisAt const& at) const { return p_.table.index(at.x * kFlips + at.flip, at.b); }

  // near[i]: every distance of item i < n along the axes [first, last),
  // at(i, axis) being its coordinates (their classes already asked for), is
  // at most `most`.
  template <class At>
  void within(int n, int most, int first, int last, At at,
              std::array<std::array<std::size_t, kAxes>, kBatch>& entries, std::array<bool, kBatch>& near) const {
    for (int i = 0; i < n; ++i) {
      for (int a = first; a < last; ++a) {
        entries[i][a] = index(at(i, a));
        __builtin_prefetch(&p_.distances[entries[i][a] >> 1]);
      }
    }
    for (int i = 0; i < n; ++i) {
      bool ok = true;
      for (int a = first; a < last; ++a) ok &= p_.distance(entries[i][a]) <= most;
      near[i] = ok;
    }
  }

  PruningTable const& p_;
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
  std::vector<std::uint64_t> part_nodes;             // the nodes each part expanded
  std::atomic<std::size_t> next{0}, done{0};
  // No part after this one is needed: it holds `count` solutions.
  std::atomic<std::size_t> cutoff{SIZE_MAX};
  std::atomic<bool> stop{false}, timed_out{false}, interrupted{false}, failed{false};
  std::atomic<std::uint64_t> nodes{0};
};

// Whether a symmetry keeping the root takes every canonical sequence that
// starts with moves[0, length) to one that sorts before it: its image,
// each adjacent pair of opposite faces' turns put in canonical order (the
// pairs are where they are in `moves`), comes first. (Were the last turn
// to pair with the next, the pair's order would put the lesser of the two
// first, which only makes the image sort earlier.) Each set of solutions
// that the symmetries make alike keeps its first member, which no image
// precedes.
bool has_earlier_image(Root const& root, uint8_t const* moves, int length) {
  for (auto const& renamed : root.symmetries) {
    std::array<uint8_t, kSplitDepth> image;
    for (int i = 0; i < length; ++i) image[i] = renamed[moves[i]];
    for (int i = 0; i + 1 < length; ++i) {
      if (moves[i] / 3 + 3 != moves[i + 1] / 3) continue;
      if (image[i] > image[i + 1]) std::swap(image[i], image[i + 1]);
      ++i;
    }
    if (std::lexicographical_compare(image.begin(), image.begin() + length, moves, moves + length)) return true;
  }
  return false;
}

void collect_parts(Bound& b, NodeAt const& node, Part& part, int g, int last, std::uint64_t& generated) {
  if (g > 0 && has_earlier_image(b.kernel.root(), part.moves.data(), g)) return;
  if (g == std::min(b.bound, kSplitDepth)) {
    part.at = node;
    part.depth = g;
    part.last = last;
    b.parts.push_back(part);
    return;
  }
  std::array<Child, kFaceTurns> kids;
  int n = 0;
  auto scratch = std::make_unique<Scratch>();
  b.kernel.children(1, [&](int) { return std::pair{&node, last}; }, g, b.bound, &kids, &n, generated, *scratch);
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
    std::uint64_t const before = nodes_;
    walk(part.at, part.depth, part.last);
    b_.part_nodes[index] = nodes_ - before;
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
      // Only a node whose distances are all 0 gets here.
      if (b_.kernel.solves(path_.data(), g)) record();
      return;
    }
    if (g + 1 == b_.bound) {
      leaves(node, g, last);
      return;
    }
    std::array<Child, kFaceTurns>& kids = levels_[g][0];
    int n = 0;
    b_.kernel.children(1, [&](int) { return std::pair{&node, last}; }, g, b_.bound, &kids, &n, nodes_, *scratch_);
    descend(kids, n, g + 1);
  }

  // Below `kids`, n nodes g turns from the root, all within the bound. The
  // children of all of them are looked at together.
  void descend(std::array<Child, kFaceTurns> const& kids, int n, int g) {
    if (g + 1 == b_.bound) {
      for (int i = 0; i < n && !abandoned_; ++i) {
        path_[g - 1] = kids[i].move;
        leaves(kids[i].at, g, kids[i].move);
      }
      return;
    }
    std::array<std::array<Child, kFaceTurns>, kFaceTurns>& grandchildren = levels_[g];
    std::array<int, kFaceTurns> counts;
    std::uint64_t const before = nodes_;
    b_.kernel.children(n, [&](int i) { return std::pair{&kids[i].at, int{kids[i].move}}; }, g, b_.bound,
                       grandchildren.data(), counts.data(), nodes_, *scratch_);
    count_nodes(nodes_ - before);
    for (int i = 0; i < n && !abandoned_; ++i) {
      path_[g - 1] = kids[i].move;
      descend(grandchildren[i], counts[i], g + 1);
    }
  }

  // The turns from `node` (g + 1 turns short of the bound) that solve the root.
  void leaves(NodeAt const& node, int g, int last) {
    std::array<uint8_t, kFaceTurns> turns;
    std::uint64_t const before = nodes_;
    int const n = b_.kernel.last_turns(node, last, turns, nodes_);
    for (int i = 0; i < n && !abandoned_; ++i) {
      path_[g] = turns[i];
      if (b_.kernel.solves(path_.data(), g + 1)) record();
    }
    count_nodes(nodes_ - before);
  }

  void count_nodes(std::uint64_t added) {
    if ((since_poll_ += added) < kPollNodes) return;
    since_poll_ = 0;
    poll();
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
  // Each depth's nodes (levels_[g][i]: the children of the i-th node g - 1
  // turns from the root) and the kernel's scratch, on the heap: they are too
  // large for a helper thread's stack.
  std::vector<std::array<std::array<Child, kFaceTurns>, kFaceTurns>> levels_ =
      std::vector<std::array<std::array<Child, kFaceTurns>, kFaceTurns>>(kLongestBound + 1);
  std::unique_ptr<Scratch> scratch_ = std::make_unique<Scratch>();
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

// The parts that expanded the most nodes at the bound before go first (the
// others keep their order). The search of the last bound stops at its
// first solution, and those parts hold solutions far more often than their
// share of nodes: over the first random cubes of the benchmark, the last
// bound took 3.9 times fewer nodes than in the tree's order. Large parts
// first also leave the threads small ones to share at the end.
void order_by_nodes_before(std::vector<Part>& parts, std::vector<std::uint64_t> const& nodes_before) {
  if (parts.empty() || parts.front().depth != kSplitDepth) return;
  std::stable_sort(parts.begin(), parts.end(), [&](Part const& a, Part const& b) {
    return nodes_before[key_of(a)] > nodes_before[key_of(b)];
  });
}

}  // namespace

Outcome search(PruningTable const& table, AxisMoves const& axis_moves, Root const& root, std::size_t count,
               Limits const& limits) {
  Kernel const kernel(table, axis_moves, root);
  NodeAt const at = kernel.root_at();
  Outcome outcome;
  int const first = kernel.bound_of(at);
  outcome.proved = first - 1;
  std::vector<std::uint64_t> nodes_before(kPartKeys, 0);
  for (int bound = first; bound <= kLongestBound; ++bound) {
    Bound b{kernel, limits, bound, count, {}, {}, {}};
    Part part{};
    collect_parts(b, at, part, 0, -1, outcome.nodes);
    order_by_nodes_before(b.parts, nodes_before);
    b.found.resize(b.parts.size());
    b.part_nodes.resize(b.parts.size());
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
    std::fill(nodes_before.begin(), nodes_before.end(), 0);
    for (std::size_t i = 0; i < b.parts.size(); ++i) {
      if (b.parts[i].depth == kSplitDepth) nodes_before[key_of(b.parts[i])] = b.part_nodes[i];
    }
  }
  return outcome;
}

}  // namespace zelmo::optimal
