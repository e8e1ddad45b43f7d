#include "patterns/plan.h"

#include <algorithm>

#include "patterns/pieces.h"

namespace zelmo::patterns {
namespace {

constexpr int kPiecesPerCoordinate = 4;
constexpr std::size_t kMostTables = 6;

Kind kind_of(bool edges) { return edges ? kEdges : kCorners; }

// The pieces each place admits in the standard frame, and whether it
// admits every piece in every turn.
struct Places {
  std::array<std::vector<int>, 12> candidates;
  std::array<bool, 12> constrained{};
};

Places places_of(Allowed const& allowed, bool edges) {
  Places places;
  Kind const kind = kind_of(edges);
  for (int place = 0; place < kind.places; ++place) {
    for (int piece = 0; piece < kind.places; ++piece) {
      bool any = false;
      for (int turn = 0; turn < kind.stickers; ++turn) {
        bool const ok = allowed(0, edges, place, piece, turn);
        any |= ok;
        places.constrained[place] |= !ok;
      }
      if (any) places.candidates[place].push_back(piece);
    }
  }
  return places;
}

CoordinateLayout spec_of(bool edges) {
  CoordinateLayout layout;
  layout.edges = edges;
  return layout;
}

// Pinned pieces, four to a coordinate in piece order, each its own label.
void add_pinned(Allowed const& allowed, bool edges, Places const& places, Plan& plan) {
  Kind const kind = kind_of(edges);
  std::vector<std::pair<int, int>> pinned;  // piece, place
  for (int place = 0; place < kind.places; ++place) {
    if (places.candidates[place].size() == 1) pinned.emplace_back(places.candidates[place][0], place);
  }
  std::sort(pinned.begin(), pinned.end());
  for (std::size_t first = 0; first < pinned.size(); first += kPiecesPerCoordinate) {
    CoordinateLayout layout = spec_of(edges);
    for (std::size_t i = first; i < std::min(pinned.size(), first + kPiecesPerCoordinate); ++i) {
      auto const [piece, place] = pinned[i];
      layout.label[piece] = static_cast<int8_t>(layout.labels);
      for (int turn = 0; turn < kind.stickers; ++turn) {
        if (!allowed(0, edges, place, piece, turn)) layout.oriented |= 1u << layout.labels;
      }
      ++layout.labels;
    }
    plan.coordinates.push_back(layout);
  }
}

bool pinned(Places const& places, int place) { return places.candidates[place].size() == 1; }

// The orientation of every piece in the convention that rules out the most
// orientations at the unpinned places; false when none rules any out.
bool add_orientation(Allowed const& allowed, bool edges, Places const& places, Plan& plan) {
  Kind const kind = kind_of(edges);
  int best = 0;
  int best_convention = -1;
  for (int convention = 0; convention < kConventions; ++convention) {
    int ruled_out = 0;
    for (int place = 0; place < kind.places; ++place) {
      if (pinned(places, place) || !places.constrained[place]) continue;
      for (int o = 0; o < kind.stickers; ++o) {
        bool possible = false;
        for (int piece = 0; piece < kind.places && !possible; ++piece) {
          possible = allowed(0, edges, place, piece, cubies_turn(edges, piece, place, o, convention));
        }
        ruled_out += !possible;
      }
    }
    if (ruled_out > best) best = ruled_out, best_convention = convention;
  }
  if (best_convention < 0) return false;
  CoordinateLayout layout = spec_of(edges);
  layout.label.fill(0);
  layout.labels = 1;
  layout.oriented = 1;
  layout.convention = best_convention;
  plan.coordinates.push_back(layout);
  return true;
}

// Sets of pieces that exactly as many unpinned places admit, and only them.
void add_groups(Allowed const& allowed, bool edges, Places const& places, bool oriented_elsewhere, Plan& plan) {
  Kind const kind = kind_of(edges);
  std::vector<std::vector<int>> seen;
  for (int place = 0; place < kind.places; ++place) {
    auto const& set = places.candidates[place];
    if (pinned(places, place) || !places.constrained[place] || set.empty() ||
        static_cast<int>(set.size()) == kind.places || std::find(seen.begin(), seen.end(), set) != seen.end()) {
      continue;
    }
    seen.push_back(set);
    std::vector<int> group_places;
    for (int p = 0; p < kind.places; ++p) {
      if (places.candidates[p] == set) group_places.push_back(p);
    }
    if (group_places.size() != set.size() || set.size() > kPiecesPerCoordinate) continue;
    CoordinateLayout layout = spec_of(edges);
    for (int piece : set) layout.label[piece] = 0;
    layout.labels = 1;
    for (int p : group_places) {
      for (int piece : set) {
        for (int turn = 0; turn < kind.stickers; ++turn) {
          if (!oriented_elsewhere && !allowed(0, edges, p, piece, turn)) layout.oriented = 1;
        }
      }
    }
    plan.coordinates.push_back(layout);
  }
}

// A place no piece may fill: a coordinate of one value, which no matching
// state shows, so that the search knows at once.
void add_impossible(bool edges, Places const& places, Plan& plan) {
  for (int place = 0; place < kind_of(edges).places; ++place) {
    if (!places.candidates[place].empty()) continue;
    CoordinateLayout layout = spec_of(edges);
    layout.label.fill(0);
    layout.labels = 1;
    plan.coordinates.push_back(layout);
    return;
  }
}

void add_tables(MoveSet const& moves, Plan& plan) {
  std::vector<std::size_t> sizes;
  for (CoordinateLayout const& layout : plan.coordinates) sizes.push_back(Coordinate(layout).size());
  std::size_t const frames = static_cast<std::size_t>(moves.frame_count());
  struct Pair {
    std::size_t values;
    int a, b;
  };
  std::vector<Pair> pairs;
  for (int a = 0; a < static_cast<int>(sizes.size()); ++a) {
    for (int b = a + 1; b < static_cast<int>(sizes.size()); ++b) {
      std::size_t const values = sizes[a] * sizes[b] * frames;
      if (values <= kTableValues) pairs.push_back({values, a, b});
    }
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](Pair const& x, Pair const& y) { return x.values > y.values; });
  std::vector<bool> covered(sizes.size());
  for (Pair const& pair : pairs) {
    bool const adds = !covered[pair.a] || !covered[pair.b];
    if (plan.tables.size() >= kMostTables || (!adds && pair.values * 8 < pairs[0].values)) continue;
    plan.tables.push_back({pair.a, pair.b});
    covered[pair.a] = covered[pair.b] = true;
  }
  for (int c = 0; c < static_cast<int>(sizes.size()); ++c) {
    if (!covered[c]) plan.tables.push_back({c});
  }
}

}  // namespace

Allowed::Allowed(Pattern::Stickers const& stickers, int frames) : ok_(static_cast<std::size_t>(frames) * 2 * 12 * 12 * 3) {
  for (int frame = 0; frame < frames; ++frame) {
    // The slot showing each face's colour in this frame.
    std::array<int, 6> slot_of{};
    for (int slot = 0; slot < 6; ++slot) slot_of[patterns::frames()[frame].centre[slot]] = slot;
    for (bool edges : {false, true}) {
      Kind const kind = kind_of(edges);
      for (int place = 0; place < kind.places; ++place) {
        for (int piece = 0; piece < kind.places; ++piece) {
          for (int turn = 0; turn < kind.stickers; ++turn) {
            bool ok = true;
            for (int j = 0; j < kind.stickers; ++j) {
              int const shown = slot_of[sticker_face(edges, piece, j)];
              ok &= (stickers[sticker_place(edges, place, (turn + j) % kind.stickers)] >> shown & 1) != 0;
            }
            ok_[(((static_cast<std::size_t>(frame) * 2 + edges) * 12 + place) * 12 + piece) * 3 + turn] = ok;
          }
        }
      }
    }
  }
}

Plan plan_for(Allowed const& allowed, MoveSet const& moves) {
  Plan plan;
  for (bool edges : {false, true}) {
    Places const places = places_of(allowed, edges);
    add_impossible(edges, places, plan);
    add_pinned(allowed, edges, places, plan);
    bool const oriented = add_orientation(allowed, edges, places, plan);
    add_groups(allowed, edges, places, oriented, plan);
  }
  add_tables(moves, plan);
  return plan;
}

bool same_constraints(Pattern::Stickers const& a, Pattern::Stickers const& b) {
  return Allowed(a, 1) == Allowed(b, 1);
}

GoalValues goal_values(Coordinate const& coordinate, Allowed const& allowed, int frames) {
  CoordinateLayout const& layout = coordinate.layout();
  Kind const kind = kind_of(layout.edges);
  GoalValues goals(frames, std::vector<bool>(coordinate.size()));
  for (uint32_t value = 0; value < coordinate.size(); ++value) {
    std::array<Slot, 12> const slots = coordinate.decode(value);
    for (int frame = 0; frame < frames; ++frame) {
      bool goal = true;
      for (int place = 0; place < kind.places && goal; ++place) {
        // An unlabelled slot holds one of the unlabelled pieces, in any turn.
        Slot const slot = slots[place];
        bool const followed = slot.label != kUnlabelled && (layout.oriented >> slot.label & 1);
        bool possible = false;
        for (int piece = 0; piece < kind.places && !possible; ++piece) {
          if (layout.label[piece] != slot.label) continue;
          for (int turn = 0; turn < kind.stickers && !possible; ++turn) {
            if (followed && turn != cubies_turn(layout.edges, piece, place, slot.orientation, layout.convention)) continue;
            possible = allowed(frame, layout.edges, place, piece, turn);
          }
        }
        goal = possible;
      }
      goals[frame][value] = goal;
    }
  }
  return goals;
}

}  // namespace zelmo::patterns
