#include "solver/shortest.h"

#include "interrupt.h"
#include "solver/phase1.h"
#include "solver/search.h"
#include "solver/turn_order.h"

namespace zelmo::solver {
namespace {

using Axes = std::array<Phase1, 3>;

class ShortestSearch {
 public:
  ShortestSearch(Tables const& t, ExactTables const* exact, AxisViews const& views, RuledOut const& ruled_out,
                 long nodes)
      : t_(t), exact_(exact), views_(views), ruled_out_(ruled_out), shortest_phase1_(ruled_out.shortest_phase1),
        nodes_left_(nodes) {
    // The cube's own axis that each view holds as its U/D axis: that of the
    // cube's turns that the view sees as U.
    for (std::size_t a = 0; a < held_axis_.size(); ++a) {
      for (int m = 0; m < kFaceTurns; ++m) {
        if (views_.turn_of[a][m] == 0) held_axis_[a] = axis_of(m);
      }
    }
  }

  std::optional<std::vector<int>> run(int longest) {
    int bound = fewest_turns(ruled_out_);
    for (Phase1 const& root : views_.roots) bound = std::max(bound, root_bound(root));
    for (length_ = bound; length_ <= longest && nodes_left_ > 0; ++length_) {
      if (search(views_.roots, 0, length_)) return std::vector<int>(moves_.begin(), moves_.begin() + length_);
    }
    return std::nullopt;
  }

 private:
  int root_bound(Phase1 p) const {
    return exact_ ? p.distance : std::max(slice_twist_bound(t_, p), slice_flip_near_goal_bound(t_, p));
  }

  // The largest of the axes' bounds, given the bound on each axis.
  template <class Bound>
  static int largest(Axes const& axes, Bound bound) {
    return std::max({bound(axes[0]), bound(axes[1]), bound(axes[2])});
  }

  // Whether each child of `at` that `c` tries may be solved in `togo`
  // turns: within togo of H along every axis (in H, with none to go).
  void near_children(Axes const& at, int togo, Choices const& c, std::array<Axes, kFaceTurns>& next,
                     std::array<bool, kFaceTurns>& near) const {
    std::fill(near.begin(), near.begin() + c.count, false);
    std::array<int, kFaceTurns> left;
    if (exact_ && togo > 0) {
      std::array<std::size_t, kFaceTurns> entries;
      int const kept = keep_along_axes(
          at, c, next, left, [this](int, Phase1 p) { exact_->prefetch_phase1_class(p.flip, p.slice); },
          [&](int i, Phase1 p) {
            entries[i] = exact_->phase1_index(p.twist, p.flip, p.slice);
            exact_->phase1.prefetch_entry(entries[i]);
          },
          [&](int i, Phase1& p, Phase1 from) {
            p.distance = exact_->phase1.neighbour_distance(entries[i], from.distance);
            return p.distance <= togo;
          });
      for (int i = 0; i < kept; ++i) near[left[i]] = true;
      return;
    }
    if (togo > 0 && togo <= NearGoal::kReach) {
      NearGoal const& filter = t_.near_goal;
      std::array<uint32_t, kFaceTurns> keys;
      int const kept = keep_along_axes(
          at, c, next, left,
          [&](int i, Phase1 p) {
            keys[i] = filter.key(p.twist, p.flip, p.slice);
            filter.prefetch_slot(filter.slot(keys[i]));
          },
          [](int, Phase1) {}, [&](int i, Phase1&, Phase1) { return filter.holds(keys[i]); });
      auto pair_bound = [this](Phase1 p) { return std::max(slice_twist_bound(t_, p), t_.slice_flip(p.slice, p.flip)); };
      for (int i = 0; i < kept; ++i) near[left[i]] = largest(next[left[i]], pair_bound) <= togo;
      return;
    }
    for (int k = 0; k < c.count; ++k) {
      for (std::size_t a = 0; a < at.size(); ++a) next[k][a] = phase1_after(t_, at[a], views_.turn_of[a][c.index[k]]);
    }
    if (togo == 0) {
      for (int k = 0; k < c.count; ++k) near[k] = largest(next[k], [](Phase1 p) { return !phase1_at_goal(p); }) == 0;
      return;
    }
    // Beyond the near-goal filter's reach only the pair tables can prune.
    auto slice_flip = [this](Phase1 p) { return t_.slice_flip(p.slice, p.flip); };
    for (int k = 0; k < c.count; ++k) near[k] = largest(next[k], [this](Phase1 p) { return slice_twist_bound(t_, p); }) <= togo;
    for (int k = 0; k < c.count; ++k) {
      if (near[k]) near[k] = largest(next[k], slice_flip) <= togo;
    }
  }

  // The children of `at` that `c` tries and that `keep` keeps along every
  // axis, into left[0, the count returned). An exact distance or the
  // near-goal filter turns most children away along one axis, so each axis
  // is read only for the children that the axes before it leave. Along an
  // axis `start`, then `ready`, is called for each child (by its index in
  // that axis's pass) before `keep` is asked of any, so that their reads
  // (two in turn for an exact distance) wait for memory at once.
  template <class Start, class Ready, class Keep>
  int keep_along_axes(Axes const& at, Choices const& c, std::array<Axes, kFaceTurns>& next,
                      std::array<int, kFaceTurns>& left, Start start, Ready ready, Keep keep) const {
    int count = c.count;
    for (int k = 0; k < count; ++k) left[k] = k;
    for (std::size_t a = 0; a < at.size() && count > 0; ++a) {
      for (int i = 0; i < count; ++i) {
        Phase1& p = next[left[i]][a];
        p = phase1_after(t_, at[a], views_.turn_of[a][c.index[left[i]]]);
        start(i, p);
      }
      for (int i = 0; i < count; ++i) ready(i, next[left[i]][a]);
      int kept = 0;
      for (int i = 0; i < count; ++i) {
        if (keep(i, next[left[i]][a], at[a])) left[kept++] = left[i];
      }
      count = kept;
    }
    return count;
  }

  // `at` is the cube after moves_[0, depth) along each axis, which may be
  // solved in `togo` more turns.
  bool search(Axes const& at, int depth, int togo) {
    if (togo == 0) return solves(depth);
    if (--nodes_left_ < 0) return false;
    if ((nodes_left_ & 1023) == 0 && interrupt_requested()) throw Interrupted();
    Choices c = kPhase1Choices[(depth == 0 ? -1 : face_of(moves_[depth - 1])) + 1];
    c.count = static_cast<int>(std::remove_if(c.index.begin(), c.index.begin() + c.count,
                                              [&](uint8_t m) { return !may_open(depth, m); }) - c.index.begin());
    std::array<Axes, kFaceTurns> next;
    std::array<bool, kFaceTurns> near;
    near_children(at, togo - 1, c, next, near);
    for (int k = 0; k < c.count && nodes_left_ >= 0; ++k) {
      if (!near[k]) continue;
      moves_[depth] = static_cast<int8_t>(c.index[k]);
      if (search(next[k], depth + 1, togo - 1)) return true;
    }
    return false;
  }

  // In H along every axis, which many cubes besides the solved one are.
  bool solves(int length) const {
    Cubies pieces = views_.axes[0];
    for (int i = 0; i < length; ++i) pieces = compose(pieces, face_turn_pieces()[moves_[i]]);
    return pieces == solved_cubies();
  }

  static int axis_of(int move) { return face_of(move) % 3; }
  // The axis of a quarter turn as a bit; nothing for a half turn.
  static unsigned quarter_axis(int move) { return move % 3 == 1 ? 0 : 1u << axis_of(move); }

  // The turn at `position` of a sequence of moves_[0, depth) and `move`.
  int turn_at(int position, int depth, int move) const { return position < depth ? moves_[position] : move; }

  // Whether `move` after moves_[0, depth) may still open a solution (see
  // shortest.h): for each axis, its first turns, as many as the inverse
  // view along it leaves (with the turn after them when on the same axis
  // as the last of them), holding a quarter turn off that axis. A quarter
  // turn is off two axes, so with all three still to do, two more turns
  // must fit.
  bool may_open(int depth, int move) const {
    int const placed = depth + 1;
    if (shortest_phase1_ == 0 || placed > length_ - shortest_phase1_ + 2) return true;
    int open_axes = 0, widest = 0;
    for (int a = 0; a < 3; ++a) {
      int const window = std::max(1, length_ - shortest_phase1_ + 1 - ruled_out_.inverse_axes_passed[a]);
      auto off = [&](int position) {
        int const turn = turn_at(position, depth, move);
        return quarter_axis(turn) != 0 && axis_of(turn) != held_axis_[a];
      };
      bool done = false;
      for (int i = 0; i < std::min(placed, window) && !done; ++i) done = off(i);
      // The turn after them counts when it is on the axis of the last.
      bool const after_placed = placed > window;
      if (!done && after_placed && axis_of(turn_at(window, depth, move)) == axis_of(turn_at(window - 1, depth, move))) {
        done = off(window);
      }
      if (done) continue;
      if (after_placed) return false;
      // Only the turn after them is left, on the axis of the last of them.
      if (placed == window && axis_of(turn_at(window - 1, depth, move)) == held_axis_[a]) return false;
      ++open_axes;
      widest = std::max(widest, window + 1 - placed);
    }
    return open_axes < 3 || widest >= 2;
  }

  Tables const& t_;
  ExactTables const* exact_;
  AxisViews const& views_;
  RuledOut const ruled_out_;
  int const shortest_phase1_;
  long nodes_left_;
  std::array<int, 3> held_axis_{};
  int length_ = 0;
  std::array<int8_t, kLongestSearch + 1> moves_{};
};

}  // namespace

int fewest_turns(RuledOut const& ruled_out) {
  auto all = [](std::array<bool, 3> const& passed) { return passed[0] && passed[1] && passed[2]; };
  int const more = all(ruled_out.axes_passed) || all(ruled_out.inverse_axes_passed);
  return ruled_out.shortest_phase1 == 0 ? 0 : ruled_out.shortest_phase1 + 1 + more;
}

std::optional<std::vector<int>> shortest_solution(Tables const& tables, ExactTables const* exact,
                                                  AxisViews const& views, RuledOut const& ruled_out, int longest,
                                                  long nodes) {
  return ShortestSearch(tables, exact, views, ruled_out, nodes).run(longest);
}

}  // namespace zelmo::solver
