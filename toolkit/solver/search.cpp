#include "solver/search.h"

#include <algorithm>
#include <array>

#include "interrupt.h"
#include "solver/turn_order.h"

namespace zelmo::solver {
namespace {

// The quarter turns off the U/D axis. A solution whose last turn is one of
// them leaves H just before it ends, so a view's only split of it is all
// phase 1; the view with that turn done first has the rest of it as a
// solution, split as usual.
inline constexpr std::array<int, 8> kPreTurns = [] {
  std::array<int, 8> turns{};
  std::size_t n = 0;
  for (int m = 0; m < kFaceTurns; ++m) {
    if (!keeps_in_h(m)) turns[n++] = m;
  }
  return n == turns.size() ? turns : throw "eight quarter turns leave H";
}();
inline constexpr int kNoPreTurn = -1;

struct Phase2 {
  int corner, edge, slice, d_corners, d_edges;
  int distance;  // of corners and U/D edges, with the exact tables only
};

class TwoPhase {
 public:
  TwoPhase(Tables const& t, ExactTables const* exact, std::span<Cubies const> views, std::span<Phase1 const> roots,
           int max_length, std::optional<Clock::time_point> deadline)
      : t_(t), exact_(exact), views_(views), roots_(roots), max_length_(max_length), deadline_(deadline) {}

  std::optional<Found> run() {
    for (d1_ = 0; d1_ <= max_length_ && !stop_; ++d1_) {
      for (view_ = 0; view_ < views_.size() && !stop_; ++view_) {
        if (!repeats_earlier_view()) search(views_[view_], roots_[view_], d1_);
      }
      // From the length after the first at which a view reached H: at that
      // one a view mostly solves the cube, and the pre-turned views' roots
      // would cost a walk each. It is the same length with any tables, so
      // the answers are the same too.
      if (first_end_length_ < d1_) search_pre_turned_views();
    }
    return best_;
  }

  // Whether run() stopped early because this thread's poll asked it to.
  bool interrupted() const { return interrupted_; }

 private:
  // A view with one of kPreTurns done before it, its root's exact
  // distance walked only when the pair tables allow the phase 1 searched.
  struct PreTurned {
    Cubies pieces;
    Phase1 root;
    bool built = false, walked = false;
  };

  void search(Cubies const& view, Phase1 root, int length) {
    if (bound(root) > length) return;
    states_[0] = view;
    valid_states_ = 0;
    phase1(root, 0, length);
  }

  // Each view with each pre-turn, at one phase-1 turn fewer than d1: its
  // solutions have the pre-turn too, so their phase 2s have the budget of
  // the views' own at d1.
  void search_pre_turned_views() {
    std::size_t const count = std::min(views_.size() * kPreTurns.size(), pre_turned_.size());
    for (std::size_t p = 0; p < count && !stop_; ++p) {
      view_ = p / kPreTurns.size();
      if (repeats_earlier_view()) continue;
      pre_turn_ = kPreTurns[p % kPreTurns.size()];
      PreTurned const& v = pre_turned(p, d1_ - 1);
      search(v.pieces, v.root, d1_ - 1);
    }
    pre_turn_ = kNoPreTurn;
  }

  PreTurned const& pre_turned(std::size_t p, int length) {
    PreTurned& v = pre_turned_[p];
    if (!v.built) {
      v.pieces = compose(face_turn_pieces()[kPreTurns[p % kPreTurns.size()]], views_[p / kPreTurns.size()]);
      v.root = phase1_of(t_, nullptr, v.pieces);
      v.built = true;
    }
    if (exact_ && !v.walked && bound(v.root) <= length) {
      v.root.distance = exact_->phase1_distance(t_, v.root.twist, v.root.flip, v.root.slice);
      v.walked = true;
    }
    return v;
  }

  // A lower bound on the moves left in the phase: the largest of its
  // tables, read as one table and then the others, and then the exact
  // distance (known for a root and for a child the search keeps).
  template <class State>
  int bound(State p) const {
    return std::max({first_bound(p), other_bounds(p), exact_ ? p.distance : 0});
  }

  int first_bound(Phase1 p) const { return slice_twist_bound(t_, p); }
  // The filter only where it can prune (see near_goal_bounds).
  int other_bounds(Phase1 p) const { return t_.slice_flip(p.slice, p.flip); }

  int corner_slice_bound(Phase2 p) const { return t_.corner_slice(p.corner, p.slice); }
  int first_bound(Phase2 p) const { return corner_slice_bound(p); }
  // The layer tables bound corners and U/D edges alone, which the exact
  // table does better.
  int other_bounds(Phase2 p) const {
    int const edge_slice = t_.edge_slice(p.edge, p.slice);
    return exact_ ? edge_slice : std::max(edge_slice, layer_bound(p));
  }
  int layer_bound(Phase2 p) const {
    return std::max(t_.corner_d_edges(p.corner, p.d_edges), t_.edge_d_corners(p.edge, p.d_corners));
  }

  static bool at_goal(Phase1 p) { return phase1_at_goal(p); }
  static bool at_goal(Phase2 p) { return p.corner == 0 && p.edge == 0 && p.slice == 0; }

  Phase1 after(Phase1 p, int m) const { return phase1_after(t_, p, m); }

  Phase2 after(Phase2 p, int i) const {
    return {t_.corner_move[p.corner * kPhase2Turns + i], t_.edge_move[p.edge * kPhase2Turns + i],
            t_.slice_permutation_move[p.slice * kPhase2Turns + i], t_.d_corners_move[p.d_corners * kPhase2Turns + i],
            t_.d_edges_move[p.d_edges * kPhase2Turns + i], 0};
  }

  std::size_t exact_entry(Phase1 p) const { return exact_->phase1_index(p.twist, p.flip, p.slice); }
  std::size_t exact_entry(Phase2 p) const { return exact_->phase2_index(p.corner, p.edge); }
  // A child's exact distance from its entry: mod 3 in phase 1, whole in 2.
  int exact_distance(Phase1 at, std::size_t entry) const { return exact_->phase1.neighbour_distance(entry, at.distance); }
  int exact_distance(Phase2, std::size_t entry) const { return exact_->phase2_depth[entry]; }

  // The exact distances of the children the pair tables leave (most they
  // prune: a read of their small tables, which stay in the cache, saves
  // two of the large ones, which miss it), each pass's reads issued
  // together: first the classes, then the distances.
  template <class State, std::size_t Moves>
  void exact_bounds(State at, int togo, int count, std::array<State, Moves>& next,
                    std::array<int, Moves>& bounds) const {
    std::array<std::size_t, Moves> entry;
    for (int k = 0; k < count; ++k) {
      if (bounds[k] < togo) entry[k] = exact_entry(next[k]);
    }
    for (int k = 0; k < count; ++k) {
      if (bounds[k] >= togo) continue;
      next[k].distance = exact_distance(at, entry[k]);
      bounds[k] = std::max(bounds[k], next[k].distance);
    }
  }

  void prefetch_class(Phase1 p) const { exact_->prefetch_phase1_class(p.flip, p.slice); }
  void prefetch_class(Phase2) const {}

  int last_face(int depth) const { return depth == 0 ? -1 : face_of(moves_[depth - 1]); }

  bool repeats_earlier_view() const {
    return std::find(views_.begin(), views_.begin() + static_cast<std::ptrdiff_t>(view_),
                     views_[view_]) != views_.begin() + static_cast<std::ptrdiff_t>(view_);
  }

  // The bounds of the children of `at` that `c` tries, as far as they
  // matter (a bound of togo or more prunes, whatever its exact value). The
  // reads of one pass are all issued before any is compared, so that their
  // waits for memory overlap: first one table for every child, then the
  // others for those it left, then the exact tables for those left. With
  // one move to go a child must be in the goal: no table.
  template <class State, std::size_t Moves>
  void child_bounds(State at, int togo, Choices const& c, std::array<State, Moves>& next,
                    std::array<int, Moves>& bounds) const {
    for (int k = 0; k < c.count; ++k) next[k] = after(at, c.index[k]);
    if (togo == 1) {
      for (int k = 0; k < c.count; ++k) bounds[k] = !at_goal(next[k]);
      return;
    }
    for (int k = 0; k < c.count; ++k) bounds[k] = first_bound(next[k]);
    // The exact tables' first reads, for the children the first table
    // leaves, are asked for before the other tables are read.
    if (exact_) {
      for (int k = 0; k < c.count; ++k) {
        if (bounds[k] < togo) prefetch_class(next[k]);
      }
    }
    for (int k = 0; k < c.count; ++k) {
      if (bounds[k] < togo) bounds[k] = std::max(bounds[k], other_bounds(next[k]));
    }
    if (exact_) {
      exact_bounds(at, togo, c.count, next, bounds);
    } else if (togo <= NearGoal::kReach + 1) {
      near_goal_bounds(c.count, next, bounds, togo);
    }
  }

  // Children that must reach H within kReach turns and that the filter
  // says are farther get its bound.
  template <std::size_t Moves>
  void near_goal_bounds(int count, std::array<Phase1, Moves> const& next, std::array<int, Moves>& bounds,
                        int togo) const {
    for (int k = 0; k < count; ++k) {
      if (bounds[k] < togo) bounds[k] = std::max(bounds[k], near_goal_bound(t_, next[k], togo - 1));
    }
  }
  template <std::size_t Moves>
  void near_goal_bounds(int, std::array<Phase2, Moves> const&, std::array<int, Moves>&, int) const {}

  // `at` is the state after moves_[0, depth) and can reach H in `togo`.
  void phase1(Phase1 at, int depth, int togo) {
    if (spent()) return;
    // Checked here, not trusted to the bounds: bounds read from a file may
    // say 0 anywhere.
    if (togo == 0) {
      if (!at_goal(at)) return;
      first_end_length_ = std::min(first_end_length_, d1_);
      phase2_from(depth);
      return;
    }
    Choices const& c = (togo == 1 ? kPhase1LastChoices : kPhase1Choices)[last_face(depth) + 1];
    std::array<Phase1, kFaceTurns> next;
    std::array<int, kFaceTurns> bounds;
    child_bounds(at, togo, c, next, bounds);
    for (int k = 0; k < c.count && !stop_; ++k) {
      if (bounds[k] >= togo) continue;
      moves_[depth] = static_cast<int8_t>(c.index[k]);
      valid_states_ = std::min(valid_states_, depth);
      phase1(next[k], depth + 1, togo - 1);
    }
  }

  // Phase 2 for the cube after the phase-1 turns moves_[0, d1), shortest
  // first. The pieces come from the last prefix they were built for.
  void phase2_from(int d1) {
    for (; valid_states_ < d1; ++valid_states_) {
      states_[valid_states_ + 1] =
          compose(states_[valid_states_], face_turn_pieces()[moves_[valid_states_]]);
    }
    Cubies const& pieces = states_[d1];
    // Most are too far by the corners alone; the edges are read after. The
    // layer places only the pair tables need.
    Phase2 at{corner_permutation_of(pieces), 0, slice_permutation_of(pieces), exact_ ? 0 : d_corners_of(pieces),
              exact_ ? 0 : d_edges_of(pieces), 0};
    int const budget = max_length_ - d1 - (pre_turn_ == kNoPreTurn ? 0 : 1);
    if (corner_slice_bound(at) > budget) return;
    at.edge = edge_permutation_of(pieces);
    // The small tables, in the cache, before the exact one, which misses it.
    if (exact_ && other_bounds(at) > budget) return;
    if (exact_) at.distance = exact_->phase2_distance(at.corner, at.edge, budget);
    int const found_before = found_;
    for (int togo = bound(at); togo <= budget && found_ == found_before && !stop_; ++togo) {
      phase2(at, d1, togo);
    }
  }

  void phase2(Phase2 at, int depth, int togo) {
    if (spent()) return;
    if (togo == 0) {
      if (at_goal(at)) record(depth);
      return;
    }
    Choices const& c = kPhase2Choices[last_face(depth) + 1];
    std::array<Phase2, kPhase2Turns> next;
    std::array<int, kPhase2Turns> bounds;
    child_bounds(at, togo, c, next, bounds);
    if (togo > 1) {
      // The children searched read their rows of the two large move
      // tables, which the cache seldom holds: asked for now, they arrive
      // while the first child's subtree is searched.
      for (int k = 0; k < c.count; ++k) {
        if (bounds[k] >= togo) continue;
        prefetch(&t_.corner_move[next[k].corner * kPhase2Turns]);
        prefetch(&t_.edge_move[next[k].edge * kPhase2Turns]);
      }
    }
    for (int k = 0; k < c.count && !stop_; ++k) {
      if (bounds[k] >= togo) continue;
      moves_[depth] = static_cast<int8_t>(kPhase2Moves[c.index[k]]);
      phase2(next[k], depth + 1, togo - 1);
    }
  }

  void record(int length) {
    ++found_;
    std::vector<int> moves(moves_.begin(), moves_.begin() + length);
    if (pre_turn_ == kNoPreTurn) {
      best_ = Found{view_, std::move(moves), d1_, view_};
    } else {
      // The views' own phase 1s of d1 turns had all been searched.
      append_merged(moves, pre_turn_);
      best_ = Found{view_, std::move(moves), d1_ + 1, 0};
    }
    max_length_ = static_cast<int>(best_->moves.size()) - 1;
    // Without a deadline the first solution is the answer; with one, a
    // shorter solution needs a shorter phase 1 than d1 no more.
    stop_ = !deadline_ || max_length_ < d1_;
  }

  // Looks at the clock and asks whether to stop at the first node and every
  // 1024th after it (a few hundred times a second).
  bool spent() {
    if ((nodes_++ & 1023) == 0) {
      if (deadline_ && Clock::now() >= *deadline_) stop_ = true;
      if (interrupt_requested()) stop_ = interrupted_ = true;
    }
    return stop_;
  }

  Tables const& t_;
  ExactTables const* exact_;
  std::span<Cubies const> views_;
  std::span<Phase1 const> roots_;
  int max_length_;
  std::optional<Clock::time_point> deadline_;

  int d1_ = 0;
  std::size_t view_ = 0;
  // The pre-turn of the view searched, if any.
  int pre_turn_ = kNoPreTurn;
  // The shortest phase 1 that reached H.
  int first_end_length_ = kLongestSearch + 1;
  // Per view and pre-turn, for the six views solve gives (further views
  // are searched without pre-turns).
  std::array<PreTurned, 6 * kPreTurns.size()> pre_turned_{};
  std::array<int8_t, kLongestSearch + 1> moves_{};
  // states_[i] is the view after moves_[0, i), up to valid_states_.
  std::array<Cubies, kLongestSearch + 1> states_{};
  int valid_states_ = 0;
  unsigned nodes_ = 0;
  int found_ = 0;
  bool stop_ = false;
  bool interrupted_ = false;
  std::optional<Found> best_;
};

}  // namespace

std::optional<Found> two_phase(Tables const& tables, ExactTables const* exact, std::span<Cubies const> views,
                               std::span<Phase1 const> roots, int max_length,
                               std::optional<Clock::time_point> deadline) {
  TwoPhase search(tables, exact, views, roots, std::min(max_length, kLongestSearch), deadline);
  std::optional<Found> found = search.run();
  if (search.interrupted()) throw Interrupted();
  return found;
}

}  // namespace zelmo::solver
