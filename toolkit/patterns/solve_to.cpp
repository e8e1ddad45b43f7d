// solve_to: the search domain over the alternatives of a goal and their
// tables, for the kernel of ida_star.h.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "cubies.h"
#include "interrupt.h"
#include "move_names.h"
#include "pattern.h"
#include "patterns/dr_bound.h"
#include "patterns/goal_search.h"
#include "patterns/ida_star.h"
#include "patterns/pieces.h"
#include "patterns/plan.h"
#include "solver.h"
#include "solver/pieces.h"
#include "states.h"

namespace zelmo {
namespace {

using patterns::AlternativeTables;
using patterns::MoveSet;
using patterns::MoveTable;
using Stickers = Pattern::Stickers;

// The most coordinates a search follows at once, over all alternatives.
constexpr std::size_t kMostViews = 192;

// The most alternatives of a search that are no rotation of another's
// (with slices in the move set, every alternative and holding).
constexpr std::size_t kMostBases = 24;

// The most exact distances to dr a search follows: one per holding.
constexpr std::size_t kMostDrViews = 24;

// Longer bounds are searched as this one: the tables hold costs up to it,
// and the search keeps a node per cost.
constexpr int kLongestSearch = patterns::kUnreachable - 1;

Cube apply_turns(Cube cube, std::vector<int> const& list) {
  for (int move : list) cube = (cube.*detail::move_named(patterns::turns()[move].name))();
  return cube;
}

// A whole-cube rotation (a holding, pieces.h) as what it does to stickers.
struct Rotation {
  std::vector<int> turns;
  patterns::StickerMap source;   // the place each sticker comes from
  std::array<int, 6> slot_after;  // where the centre of each slot goes
};

std::vector<Rotation> const& rotations() {
  static std::vector<Rotation> const list = [] {
    std::vector<Rotation> all;
    for (std::vector<int> const& holding : patterns::holdings()) {
      Rotation r{holding, {}, {}};
      for (int x = 0; x < patterns::kStickers; ++x) r.source[x] = static_cast<uint8_t>(x);
      for (int move : holding) {
        patterns::StickerMap next;
        for (int x = 0; x < patterns::kStickers; ++x) next[x] = r.source[patterns::turns()[move].source[x]];
        r.source = next;
      }
      for (int slot = 0; slot < 6; ++slot) r.slot_after[r.source[slot * 9 + 4] / 9] = slot;
      all.push_back(r);
    }
    return all;
  }();
  return list;
}

// The stickers that a cube matches exactly when the cube turned by the
// rotation matches `stickers`.
Stickers pulled_back(Stickers const& stickers, Rotation const& r) {
  Stickers back{};
  for (int x = 0; x < patterns::kStickers; ++x) {
    uint8_t mask = 0;
    for (int slot = 0; slot < 6; ++slot) {
      if (stickers[x] >> r.slot_after[slot] & 1) mask |= static_cast<uint8_t>(1u << slot);
    }
    back[r.source[x]] = mask;
  }
  return back;
}

// For each move of the set, the move of the set it becomes when the cube is
// seen turned by the rotation; empty when some move has none.
std::vector<uint8_t> conjugated_moves(MoveSet const& moves, Rotation const& r) {
  std::vector<uint8_t> map;
  for (int m = 0; m < moves.size(); ++m) {
    Cubies const target = cubies_of(apply_turns(apply_turns(Cube(), {moves.turns[m]}), r.turns));
    int found = -1;
    for (int n = 0; n < moves.size() && found < 0; ++n) {
      if (moves.cost[n] == moves.cost[m] &&
          cubies_of(apply_turns(apply_turns(Cube(), r.turns), {moves.turns[n]})) == target) {
        found = n;
      }
    }
    if (found < 0) return {};
    map.push_back(static_cast<uint8_t>(found));
  }
  return map;
}

// What every search for one goal under one move set shares: the
// coordinates it follows (views: a coordinate's move table, seen through a
// rotation), the bound of each alternative and the order of the moves.
// An alternative gets the solver's exact distance to dr when it has one
// (dr_bound.h), else pruning tables of its own.
class SearchPlan {
 public:
  SearchPlan(std::vector<Stickers> const& alternatives, MoveSet const& moves, std::optional<patterns::DrBound> dr)
      : alternatives_(alternatives), moves_(moves), dr_(dr) {
    for (std::size_t r = 0; r < rotations().size(); ++r) maps_.push_back(conjugated_moves(moves, rotations()[r]));
    std::vector<std::pair<Stickers, int>> seen;
    std::vector<Stickers> bases;
    for (Stickers const& stickers : alternatives) {
      if (dr_ && use_dr(stickers)) continue;
      seen.push_back(canonical(stickers));
      if (std::find(bases.begin(), bases.end(), seen.back().first) == bases.end()) bases.push_back(seen.back().first);
    }
    // Each base gets tables of its own: refused before any is built.
    if (bases.size() > kMostBases) {
      throw std::invalid_argument("the goal has " + std::to_string(bases.size()) +
                                  " alternatives with tables of their own; at most " + std::to_string(kMostBases) +
                                  " are searched");
    }
    // A base's tables take up to about a second: Ctrl-C is answered between
    // them (interrupt.h).
    for (auto const& [base, rotation] : seen) {
      if (interrupt_requested()) throw Interrupted();
      use(patterns::tables_for(base, moves), rotation);
    }
    follows_.assign(moves.size() * (moves.size() + 1), false);
    for (int m = 0; m < moves.size(); ++m) {
      for (int previous = -1; previous < moves.size(); ++previous) {
        follows_[m * (moves.size() + 1) + previous + 1] = may_follow_turn(m, previous);
      }
    }
  }

  struct View {
    MoveTable const* table;
    std::vector<uint8_t> moves;  // the move of the table's set for each move of the search
    int rotation;
  };
  struct Use {
    std::shared_ptr<AlternativeTables const> tables;
    std::vector<int> views;  // per coordinate of the tables
  };
  // The exact distance to dr of the cube seen turned by the rotation.
  struct DrView {
    std::vector<uint8_t> moves;  // the face turn of the view for each move of the search
    int rotation;
  };

  std::vector<Stickers> const& alternatives() const { return alternatives_; }
  MoveSet const& moves() const { return moves_; }
  std::vector<View> const& views() const { return views_; }
  std::vector<Use> const& uses() const { return uses_; }
  std::optional<patterns::DrBound> const& dr() const { return dr_; }
  std::vector<DrView> const& dr_views() const { return dr_views_; }
  bool may_follow(int move, int previous) const { return follows_[move * (moves_.size() + 1) + previous + 1]; }

 private:
  // The tables of an alternative serve every rotation of it that the move
  // set looks the same from (not with moves that turn middle layers: their
  // tables follow the frame, which a rotation would change). So each
  // alternative is searched as the least, byte by byte, of its rotations,
  // seen turned: the four f2l_k and the 24 holdings share one set.
  std::pair<Stickers, int> canonical(Stickers const& stickers) const {
    if (moves_.frames) return {stickers, 0};
    Stickers base = stickers;
    for (std::size_t q = 0; q < rotations().size(); ++q) {
      if (!maps_[q].empty()) base = std::min(base, pulled_back(stickers, rotations()[q]));
    }
    for (std::size_t r = 0; r < rotations().size(); ++r) {
      if (!maps_[r].empty() && pulled_back(base, rotations()[r]) == stickers) return {base, static_cast<int>(r)};
    }
    return {stickers, 0};
  }

  // True when the alternative is dr seen through a rotation: a cube matches
  // it when the cube turned by the rotation matches dr.
  bool use_dr(Stickers const& stickers) {
    static Stickers const dr = Pattern::named("dr").alternatives()[0];
    for (std::size_t r = 0; r < rotations().size(); ++r) {
      if (!patterns::same_constraints(stickers, pulled_back(dr, rotations()[r]))) continue;
      auto same = [&](DrView const& v) { return v.rotation == static_cast<int>(r); };
      if (std::none_of(dr_views_.begin(), dr_views_.end(), same)) dr_views_.push_back({maps_[r], static_cast<int>(r)});
      return true;
    }
    return false;
  }

  void use(std::shared_ptr<AlternativeTables const> tables, int rotation) {
    Use u{tables, {}};
    for (auto const& coordinate : tables->coordinates) {
      auto same = [&](View const& v) { return v.table == coordinate.get() && v.rotation == rotation; };
      auto found = std::find_if(views_.begin(), views_.end(), same);
      if (found == views_.end()) {
        if (views_.size() == kMostViews) throw std::invalid_argument("the goal has too many alternatives to search");
        views_.push_back({coordinate.get(), maps_[rotation], rotation});
        found = views_.end() - 1;
      }
      u.views.push_back(static_cast<int>(found - views_.begin()));
    }
    uses_.push_back(u);
  }

  // Turns of one axis in a row go in rising order of their layers, each
  // layer set once: every sequence equals one that does so, and none is
  // searched twice.
  bool may_follow_turn(int move, int previous) const {
    if (previous < 0) return true;
    patterns::Turn const& a = patterns::turns()[moves_.turns[move]];
    patterns::Turn const& b = patterns::turns()[moves_.turns[previous]];
    return a.axis != b.axis || a.layers > b.layers;
  }

  std::vector<Stickers> alternatives_;
  MoveSet moves_;
  std::vector<std::vector<uint8_t>> maps_;  // per rotation, conjugated_moves
  std::vector<View> views_;
  std::vector<Use> uses_;
  std::optional<patterns::DrBound> dr_;
  std::vector<DrView> dr_views_;
  std::vector<bool> follows_;
};

struct Node {
  std::array<uint32_t, kMostViews> values;
  std::array<patterns::DrAt, kMostDrViews> dr;
  uint8_t frame;
};

// The domain of ida_star.h: one search from one cube.
class GoalDomain {
 public:
  using Node = zelmo::Node;

  GoalDomain(Cube const& start, SearchPlan const& plan) : start_(start), plan_(plan) {}

  Node root() const {
    Node node{};
    std::vector<Cubies> seen(rotations().size());
    std::vector<bool> read(rotations().size());
    for (std::size_t v = 0; v < plan_.views().size(); ++v) {
      SearchPlan::View const& view = plan_.views()[v];
      if (!read[view.rotation]) seen[view.rotation] = cubies_of(apply_turns(start_, rotations()[view.rotation].turns));
      read[view.rotation] = true;
      node.values[v] = view.table->coordinate().value_of(seen[view.rotation]);
    }
    for (std::size_t v = 0; v < plan_.dr_views().size(); ++v) {
      int const r = plan_.dr_views()[v].rotation;
      node.dr[v] = plan_.dr()->at(cubies_of(apply_turns(start_, rotations()[r].turns)));
    }
    node.frame = 0;
    return node;
  }

  int moves() const { return plan_.moves().size(); }
  int cost(int move) const { return plan_.moves().cost[move]; }
  bool may_follow(int move, int previous) const { return plan_.may_follow(move, previous); }

  void child(Node const& node, int move, Node& out) const {
    auto const& views = plan_.views();
    for (std::size_t v = 0; v < views.size(); ++v) out.values[v] = views[v].table->next(node.values[v], views[v].moves[move]);
    auto const& dr_views = plan_.dr_views();
    for (std::size_t v = 0; v < dr_views.size(); ++v) out.dr[v] = plan_.dr()->after(node.dr[v], dr_views[v].moves[move]);
    out.frame = plan_.moves().frames ? static_cast<uint8_t>(patterns::frame_after(node.frame, plan_.moves().turns[move])) : 0;
  }

  // The least over the alternatives of their exact distance or the most
  // of their tables.
  int bound(Node const& node) const {
    int best = patterns::kUnreachable;
    for (std::size_t v = 0; v < plan_.dr_views().size(); ++v) best = std::min<int>(best, node.dr[v].distance);
    for (SearchPlan::Use const& use : plan_.uses()) {
      int worst = 0;
      for (std::size_t t = 0; t < use.tables->tables.size() && worst < best; ++t) {
        std::array<uint32_t, 8> values;
        std::vector<int> const& members = use.tables->table_coordinates[t];
        for (std::size_t c = 0; c < members.size(); ++c) values[c] = node.values[use.views[members[c]]];
        auto const& table = *use.tables->tables[t];
        worst = std::max<int>(worst, table.at(table.index(std::span<uint32_t const>(values.data(), members.size()), node.frame)));
      }
      best = std::min(best, worst);
      if (best == 0) break;
    }
    return best;
  }

  bool is_goal(Node const&, std::span<int const> path) const {
    Cube cube = start_;
    for (int move : path) cube = (cube.*detail::move_named(name(move)))();
    std::string const facelets = to_facelets(cube);
    return std::any_of(plan_.alternatives().begin(), plan_.alternatives().end(),
                       [&](Stickers const& s) { return patterns::shows(facelets, s); });
  }

  std::string const& name(int move) const { return patterns::turns()[plan_.moves().turns[move]].name; }

 private:
  Cube start_;
  SearchPlan const& plan_;
};

std::vector<Stickers> in_every_holding(std::vector<Stickers> const& alternatives) {
  std::vector<Stickers> all;
  for (Stickers const& s : alternatives) {
    for (Rotation const& r : rotations()) {
      Stickers const back = pulled_back(s, r);
      if (std::find(all.begin(), all.end(), back) == all.end()) all.push_back(back);
    }
  }
  return all;
}

void check(GoalOptions const& options) {
  if (options.max_length < 0) throw std::invalid_argument("max_length must be 0 or more");
  if (options.count < 1) throw std::invalid_argument("count must be 1 or more");
  if (options.timeout && !(options.timeout->count() >= 0)) throw std::invalid_argument("timeout must be 0 or more");
}

char const* metric_name(Metric metric) {
  switch (metric) {
    case Metric::htm: return "htm";
    case Metric::qtm: return "qtm";
    default: return "stm";
  }
}

std::vector<std::vector<std::string>> search_goal(Cube const& start, std::vector<Stickers> alternatives,
                                             GoalOptions const& options, MoveSet const& moves) {
  static patterns::OnceCache<SearchPlan> plans;
  // Once prepare(cache_file) has loaded the exact tables, plans are made
  // anew to use them.
  std::optional<patterns::DrBound> const dr = patterns::DrBound::loaded(moves);
  std::string key = patterns::key_of(moves) + (options.any_orientation ? "*" : "") + (dr ? "E" : "");
  for (Stickers const& s : alternatives) key.append(s.begin(), s.end());
  auto const plan = plans.get(key, [&] {
    return std::make_shared<SearchPlan const>(
        options.any_orientation ? in_every_holding(alternatives) : alternatives, moves, dr);
  });
  GoalDomain const domain(start, *plan);
  // The caller's test, and the thread's poll (interrupt.h), which a
  // Python caller's Ctrl-C answers.
  search::Limits limits{std::min(options.max_length, kLongestSearch), options.count, std::nullopt,
                        [&options] { return (options.interrupted && options.interrupted()) || interrupt_requested(); }};
  if (options.timeout) {
    limits.deadline = std::chrono::steady_clock::now() +
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::min(*options.timeout, std::chrono::duration<double>(1e9)));
  }
  search::Outcome const outcome = search::ida_star(domain, domain.root(), limits);
  if (outcome.stopped && interrupt_requested()) throw Interrupted();
  if (outcome.paths.empty()) {
    std::string const within = std::to_string(options.max_length) + " (" + metric_name(options.metric) + ")";
    if (outcome.stopped) {
      throw NoSolution("no sequence of at most " + within + " found before the search was stopped (proved none of at most " +
                       std::to_string(std::min(outcome.proved, options.max_length)) + ")");
    }
    throw NoSolution("no sequence of at most " + within + " moves reaches the goal");
  }
  std::vector<std::vector<std::string>> answers;
  for (std::vector<int> const& path : outcome.paths) {
    std::vector<std::string> names;
    for (int move : path) names.push_back(domain.name(move));
    answers.push_back(std::move(names));
  }
  return answers;
}

// The cube recoloured as held the standard way: moves see the same pieces.
Cube standard(Cube const& cube) {
  Cubies const pieces = cubies_of(cube);
  if (!solver::is_reachable(pieces)) throw std::invalid_argument("solve_to: a cube no moves reach");
  return cube_of(pieces);
}

}  // namespace

std::vector<std::vector<std::string>> solve_to(Cube const& cube, Pattern const& goal, GoalOptions const& options) {
  check(options);
  MoveSet const moves = patterns::move_set(options.moves, options.metric);
  return search_goal(standard(cube), goal.alternatives(), options, moves);
}

std::vector<std::vector<std::string>> solve_to(Cube const& cube, Cube const& goal, GoalOptions const& options) {
  check(options);
  MoveSet const moves = patterns::move_set(options.moves, options.metric);
  Cube const start = standard(cube);
  Cube const target = standard(goal);
  // With face turns alone, reaching the goal from the cube is reaching the
  // solved cube from the goal's inverse composed with it: the solved
  // pattern's tables serve every goal cube.
  if (!moves.frames) return search_goal(compose(inverse(target), start), Pattern::named("solved").alternatives(), options, moves);
  return search_goal(start, Pattern::of(target).alternatives(), options, moves);
}

}  // namespace zelmo
