// Internal to the toolkit: iterative-deepening A* (Korf, 1985) over any
// puzzle graph, for the pattern search and for anything else that needs
// shortest move sequences with an admissible bound.
//
// A Domain describes the graph; the kernel knows nothing of cubes:
//
//   struct Domain {
//     using Node = ...;                                // a state, cheap to copy
//     int moves() const;                               // moves are 0 .. moves() - 1
//     int cost(int move) const;                        // 1 or more
//     bool may_follow(int move, int previous) const;   // previous -1: at the root
//     void child(Node const& node, int move, Node& out) const;
//     int bound(Node const& node) const;               // never above the true cost to a goal
//     bool is_goal(Node const& node, std::span<int const> path) const;
//   };
//
// Searches are made with thresholds t = bound(root), t + 1, ... up to
// Limits::max_cost; pass t keeps the paths of cost exactly t, so every
// solution is found once, in the pass of its cost, and all solutions of
// one cost come before any longer one. is_goal is asked only of nodes whose
// bound is 0 at the pass's cost, with the moves from the root. may_follow
// is how a domain keeps out sequences that another, kept one, equals (two
// turns of one face in a row, commuting turns in the other order); the
// kernel keeps out nothing itself.
//
// Stopping: every 1,024 nodes the kernel checks Limits::deadline and asks
// Limits::interrupted, and stops when either says so; Outcome::stopped
// then says it did, and Outcome::proved is the last cost that was searched
// through: no solution of lower cost exists beyond those found.

#ifndef ZELMO_TOOLKIT_PATTERNS_IDA_STAR_H_
#define ZELMO_TOOLKIT_PATTERNS_IDA_STAR_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace zelmo::search {

struct Limits {
  int max_cost = 20;
  std::size_t count = 1;  // stop after this many solutions
  std::optional<std::chrono::steady_clock::time_point> deadline;
  std::function<bool()> interrupted;
};

struct Outcome {
  std::vector<std::vector<int>> paths;  // cheapest first
  int proved = -1;                      // every cost up to this one searched through
  bool stopped = false;                 // by the deadline or interrupted
  uint64_t nodes = 0;
};

template <class Domain>
class IdaStar {
 public:
  using Node = typename Domain::Node;

  IdaStar(Domain const& domain, Limits const& limits) : domain_(domain), limits_(limits) {}

  Outcome run(Node const& root) {
    int const first = domain_.bound(root);
    nodes_.assign(static_cast<std::size_t>(limits_.max_cost) + 1, root);
    path_.assign(static_cast<std::size_t>(limits_.max_cost), 0);
    outcome_.proved = first - 1;
    for (int threshold = first; threshold <= limits_.max_cost && !outcome_.stopped; ++threshold) {
      threshold_ = threshold;
      descend(0, 0, -1);
      if (outcome_.stopped) break;
      outcome_.proved = threshold;
      if (outcome_.paths.size() >= limits_.count) break;
    }
    return outcome_;
  }

 private:
  // Returns true to stop the whole search.
  bool descend(int depth, int cost, int previous) {
    Node const& node = nodes_[depth];
    if (++outcome_.nodes % 1024 == 0 && should_stop()) return outcome_.stopped = true;
    int const left = threshold_ - cost;
    if (left == 0) {
      if (domain_.bound(node) == 0 && domain_.is_goal(node, std::span<int const>(path_.data(), depth))) {
        outcome_.paths.emplace_back(path_.begin(), path_.begin() + depth);
        return outcome_.paths.size() >= limits_.count;
      }
      return false;
    }
    for (int move = 0; move < domain_.moves(); ++move) {
      int const step = domain_.cost(move);
      if (step > left || !domain_.may_follow(move, previous)) continue;
      Node& next = nodes_[depth + 1];
      domain_.child(node, move, next);
      if (domain_.bound(next) > left - step) continue;
      path_[depth] = move;
      if (descend(depth + 1, cost + step, move)) return true;
    }
    return false;
  }

  bool should_stop() const {
    if (limits_.deadline && std::chrono::steady_clock::now() >= *limits_.deadline) return true;
    return limits_.interrupted && limits_.interrupted();
  }

  Domain const& domain_;
  Limits const& limits_;
  std::vector<Node> nodes_;
  std::vector<int> path_;
  Outcome outcome_;
  int threshold_ = 0;
};

// One search: the solutions of `root` within the limits.
template <class Domain>
Outcome ida_star(Domain const& domain, typename Domain::Node const& root, Limits const& limits) {
  return IdaStar<Domain>(domain, limits).run(root);
}

}  // namespace zelmo::search

#endif  // ZELMO_TOOLKIT_PATTERNS_IDA_STAR_H_
