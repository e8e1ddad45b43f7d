#include "solver/symmetric_table.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <stdexcept>
#include <thread>

#include "interrupt.h"
#include "solver/tables.h"
#include "thread_crew.h"

namespace zelmo::solver {
namespace {

constexpr uint8_t kUnreached = 0xff;

// The classes, numbered in the order of their smallest member, and for each
// class its representative and the symmetries that keep it (bit s).
struct Classes {
  std::vector<uint32_t> of;  // as SymmetricTable::class_of
  std::vector<uint32_t> representative;
  std::vector<uint16_t> keeping;
};

Classes classes_of(SymmetricSpace const& space) {
  Classes classes;
  classes.of.assign(space.a_values, UINT32_MAX);
  for (int a = 0; a < space.a_values; ++a) {
    if (classes.of[a] != UINT32_MAX) continue;
    uint32_t const c = static_cast<uint32_t>(classes.representative.size());
    classes.representative.push_back(static_cast<uint32_t>(a));
    Cubies pieces = solved_cubies();
    space.set_a(pieces, a);
    uint16_t keeping = 0;
    for (int s = 0; s < kUdSymmetries; ++s) {
      int const image = space.a_of(conjugate(pieces, s));
      if (image == a) keeping = static_cast<uint16_t>(keeping | 1u << s);
      if (classes.of[image] == UINT32_MAX) classes.of[image] = c << 4 | static_cast<uint32_t>(inverse_symmetry(s));
    }
    classes.keeping.push_back(keeping);
  }
  if (classes.representative.size() != static_cast<std::size_t>(space.classes)) {
    throw std::logic_error("symmetry classes miscounted");
  }
  return classes;
}

// Runs job(first, last, part) over [0, count) in chunks, on this thread
// (part 0) and threads - 1 helpers of its crew (parts 1 and up). This
// thread asks whether to stop between its chunks and stops the helpers
// too; then throws Interrupted, the work half done.
template <class Job>
void in_parallel(std::size_t count, unsigned threads, Job const& job) {
  struct Work {
    std::size_t count;
    Job const& job;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
  } work{count, job};
  detail::run_with_helpers([](void const* shared, std::size_t part) noexcept {
    constexpr std::size_t kChunk = 64;
    Work& w = *const_cast<Work*>(static_cast<Work const*>(shared));
    while (!w.stopped.load(std::memory_order_relaxed)) {
      std::size_t const first = w.next.fetch_add(kChunk);
      if (first >= w.count) break;
      w.job(first, std::min(w.count, first + kChunk), part);
      if (part == 0 && interrupt_requested()) w.stopped.store(true, std::memory_order_relaxed);
    }
  }, &work, threads - 1);
  if (work.stopped) throw Interrupted();
}

// Breadth-first distances of (class, b) entries. A class's neighbours under
// one move are one class and one renaming for all its b, so sweeps go class
// by class, move by move, over the class's b through a table of their
// images. Each level is found forwards from the last while it is small,
// then backwards from the unreached entries. Entries may be read while
// another thread sets them, always from unreached to a depth that is not
// the one looked for: relaxed atomic access keeps that well defined.
class Sweeps {
 public:
  Sweeps(SymmetricSpace const& space, Classes const& classes, std::vector<uint16_t> const& conjugate)
      : space_(space),
        classes_(classes),
        conjugate_(conjugate),
        b_(static_cast<std::size_t>(space.b_values)),
        depth_(classes.representative.size() * b_, kUnreached),
        set_now_(classes.representative.size()) {}

  std::vector<uint8_t> run(unsigned threads) {
    move_bs(threads);
    std::size_t const classes = classes_.representative.size();
    std::vector<uint32_t> at_level(classes, 0), unreached(classes, static_cast<uint32_t>(b_));
    // Each part's list of entries, made here: the parts may not throw.
    std::vector<std::vector<uint32_t>> lists(threads);
    for (std::vector<uint32_t>& list : lists) list.reserve(b_);
    std::size_t reached = set(0, 0, 0), last_level = reached;
    set_now_[0].fetch_add(static_cast<uint32_t>(reached), std::memory_order_relaxed);
    for (uint8_t d = 0; reached < depth_.size() && last_level > 0; ++d) {
      for (std::size_t c = 0; c < classes; ++c) {
        at_level[c] = set_now_[c].exchange(0, std::memory_order_relaxed);
        unreached[c] -= at_level[c];
      }
      bool const forwards = 2 * last_level < depth_.size() - reached;
      std::atomic<std::size_t> found{0};
      in_parallel(classes, threads, [&](std::size_t first, std::size_t last, std::size_t part) {
        std::vector<uint32_t>& list = lists[part];
        std::size_t n = 0;
        for (std::size_t c = first; c < last; ++c) {
          if (forwards && at_level[c] != 0) n += forward(c, d, list);
          if (!forwards && unreached[c] != 0) n += backward(c, d, list);
        }
        found += n;
      });
      last_level = found;
      reached += last_level;
    }
    return std::move(depth_);
  }

 private:
  // The class and renaming that move m takes class c to.
  std::pair<std::size_t, int> neighbour(std::size_t c, int m) const {
    uint32_t const image = classes_.of[space_.a_move(static_cast<int>(classes_.representative[c]), m)];
    return {image >> 4, static_cast<int>(image & 15)};
  }

  uint16_t const* moved(int m, int s) const { return &b_moved_[(m * kUdSymmetries + s) * b_]; }

  // b_moved_: each b after each move, renamed by each symmetry; a row
  // (move m, symmetry s) at a time, in parallel.
  void move_bs(unsigned threads) {
    b_moved_.resize(std::size_t{static_cast<std::size_t>(space_.moves)} * kUdSymmetries * b_);
    in_parallel(std::size_t{static_cast<std::size_t>(space_.moves)} * kUdSymmetries, threads,
                [&](std::size_t first, std::size_t last, std::size_t) {
      for (std::size_t row = first; row < last; ++row) {
        std::size_t const m = row / kUdSymmetries, s = row % kUdSymmetries;
        for (std::size_t b = 0; b < b_; ++b) {
          b_moved_[row * b_ + b] = conjugate_[(*space_.b_move)[b * space_.moves + m] * kUdSymmetries + s];
        }
      }
    });
  }

  uint8_t load(std::size_t entry) const {
    return std::atomic_ref<uint8_t const>(depth_[entry]).load(std::memory_order_relaxed);
  }

  // Sets an unreached entry and its twins (the same class with b renamed by
  // a symmetry keeping the class); returns how many it set, which the
  // caller adds to the class's set_now_ once for all it sets there (one
  // shared count a move rather than an entry).
  std::size_t set(std::size_t c, std::size_t b, uint8_t d) {
    std::size_t n = claim(c * b_ + b, d);
    for (unsigned keeping = classes_.keeping[c] & ~1u; keeping != 0; keeping &= keeping - 1) {
      int const s = std::countr_zero(keeping);
      n += claim(c * b_ + conjugate_[b * kUdSymmetries + s], d);
    }
    return n;
  }

  std::size_t claim(std::size_t entry, uint8_t d) {
    uint8_t expected = kUnreached;
    return std::atomic_ref<uint8_t>(depth_[entry]).compare_exchange_strong(expected, d, std::memory_order_relaxed);
  }

  // The b of class c whose entries hold `depth`, into `list` (reserved for
  // every b, so that it never allocates), while other threads may set
  // entries of c.
  void shared_entries_of(std::size_t c, uint8_t depth, std::vector<uint32_t>& list) const {
    list.clear();
    for (std::size_t b = 0; b < b_; ++b) {
      if (load(c * b_ + b) == depth) list.push_back(static_cast<uint32_t>(b));
    }
  }

  // The same while only this thread sets entries of c (backwards, each
  // class's thread sets only its own): eight entries at a time are read
  // plainly and passed over when none holds `depth`.
  void own_entries_of(std::size_t c, uint8_t depth, std::vector<uint32_t>& list) const {
    list.clear();
    uint8_t const* row = &depth_[c * b_];
    std::size_t b = 0;
    for (; b + 8 <= b_; b += 8) {
      if (!holds_byte(row + b, depth)) continue;
      for (std::size_t k = b; k < b + 8; ++k) {
        if (row[k] == depth) list.push_back(static_cast<uint32_t>(k));
      }
    }
    for (; b < b_; ++b) {
      if (row[b] == depth) list.push_back(static_cast<uint32_t>(b));
    }
  }

  std::size_t forward(std::size_t c, uint8_t d, std::vector<uint32_t>& at) {
    shared_entries_of(c, d, at);
    std::size_t n = 0;
    for (int m = 0; !at.empty() && m < space_.moves; ++m) {
      auto [to, s] = neighbour(c, m);
      uint16_t const* row = moved(m, s);
      std::size_t in_to = 0;
      for (uint32_t b : at) {
        if (load(to * b_ + row[b]) == kUnreached) in_to += set(to, row[b], static_cast<uint8_t>(d + 1));
      }
      if (in_to != 0) set_now_[to].fetch_add(static_cast<uint32_t>(in_to), std::memory_order_relaxed);
      n += in_to;
    }
    return n;
  }

  // Each move's pass looks only at the entries still unreached.
  std::size_t backward(std::size_t c, uint8_t d, std::vector<uint32_t>& open) {
    own_entries_of(c, kUnreached, open);
    std::size_t n = 0;
    for (int m = 0; !open.empty() && m < space_.moves; ++m) {
      auto [to, s] = neighbour(c, m);
      uint16_t const* row = moved(m, s);
      std::size_t kept = 0;
      for (uint32_t b : open) {
        if (load(c * b_ + b) != kUnreached) continue;  // a twin set it
        if (load(to * b_ + row[b]) == d) {
          n += set(c, b, static_cast<uint8_t>(d + 1));
        } else {
          open[kept++] = b;
        }
      }
      open.resize(kept);
    }
    if (n != 0) set_now_[c].fetch_add(static_cast<uint32_t>(n), std::memory_order_relaxed);
    return n;
  }

  SymmetricSpace const& space_;
  Classes const& classes_;
  std::vector<uint16_t> const& conjugate_;
  std::size_t b_;
  std::vector<uint16_t> b_moved_;
  std::vector<uint8_t> depth_;
  // Per class, the entries set since the level began.
  std::vector<std::atomic<uint32_t>> set_now_;
};

// Each byte the base-3 number of its five entries' distances mod 3, the
// first the lowest digit; in parallel, a page of bytes at a time.
std::vector<uint8_t> packed_mod3(std::vector<uint8_t> const& depth, unsigned threads) {
  constexpr std::size_t kPage = 4096;
  std::vector<uint8_t> packed((depth.size() + 4) / 5);
  in_parallel((packed.size() + kPage - 1) / kPage, threads, [&](std::size_t first, std::size_t last, std::size_t) {
    for (std::size_t byte = first * kPage; byte < std::min(packed.size(), last * kPage); ++byte) {
      unsigned digits = 0;
      for (std::size_t i = std::min(depth.size(), 5 * byte + 5); i-- > 5 * byte;) digits = digits * 3 + depth[i] % 3;
      packed[byte] = static_cast<uint8_t>(digits);
    }
  });
  return packed;
}

}  // namespace

std::array<std::array<uint8_t, 5>, 256> const SymmetricTable::kDigits = [] {
  std::array<std::array<uint8_t, 5>, 256> digits{};
  for (int byte = 0; byte < 256; ++byte) {
    for (int k = 0, rest = byte; k < 5; ++k, rest /= 3) digits[byte][k] = static_cast<uint8_t>(rest % 3);
  }
  return digits;
}();

std::size_t SymmetricTable::bytes() const {
  return class_of.size() * sizeof(uint32_t) + b_conjugate.size() * sizeof(uint16_t) + distance_mod3.size();
}

std::vector<uint16_t> b_conjugates(SymmetricSpace const& space) {
  std::vector<uint16_t> table(static_cast<std::size_t>(space.b_values) * kUdSymmetries);
  for (int b = 0; b < space.b_values; ++b) {
    Cubies pieces = solved_cubies();
    space.set_b(pieces, b);
    for (int s = 0; s < kUdSymmetries; ++s) table[b * kUdSymmetries + s] = static_cast<uint16_t>(space.b_of(conjugate(pieces, s)));
  }
  return table;
}

bool classes_exist(SymmetricSpace const& space, std::vector<uint32_t> const& class_of) {
  return class_of.size() == static_cast<std::size_t>(space.a_values) &&
         std::all_of(class_of.begin(), class_of.end(),
                     [&](uint32_t c) { return c >> 4 < static_cast<uint32_t>(space.classes); });
}

SymmetricTable build_symmetric_table(SymmetricSpace const& space, unsigned threads) {
  std::vector<uint8_t> depths;
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  SymmetricTable table = build_symmetric_table(space, threads, depths);
  table.distance_mod3 = packed_mod3(depths, threads);
  return table;
}

SymmetricTable build_symmetric_table(SymmetricSpace const& space, unsigned threads, std::vector<uint8_t>& depths) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  Classes const classes = classes_of(space);
  SymmetricTable table;
  table.set_b_values(static_cast<std::size_t>(space.b_values));
  table.b_conjugate = b_conjugates(space);
  table.class_of = classes.of;
  depths = Sweeps(space, classes, table.b_conjugate).run(threads);
  return table;
}

}  // namespace zelmo::solver
