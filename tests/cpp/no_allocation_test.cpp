// Moves and warm apply_moves calls must never touch the heap. Global
// operator new is replaced in this executable to count allocations made
// while counting is switched on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "test_support.h"

namespace {
bool counting = false;
int allocations = 0;

void* allocate(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace zelmo_test {
namespace {

// Counts the allocations made by `body`.
template <typename Body>
int allocations_in(Body&& body) {
  allocations = 0;
  counting = true;
  body();
  counting = false;
  return allocations;
}

TEST(NoAllocationTest, CounterSeesAllocations) {
  // Direct calls of operator new, unlike new-expressions, cannot be elided.
  EXPECT_EQ(allocations_in([] { ::operator delete(::operator new(16)); }), 1);
}

TEST(NoAllocationTest, Moves) {
  Cube const cube = scrambled(3);
  for (NamedMove const& m : all_moves()) {
    Cube result;
    EXPECT_EQ(allocations_in([&] { result = (cube.*m.move)(); }), 0) << m.name;
    EXPECT_NE(raw(result), raw(cube)) << m.name;
  }
}

TEST(NoAllocationTest, ApplyMovesAfterFirstCall) {
  std::vector<std::string> const names = split_names(kTwentyMoves);
  ASSERT_EQ(names.size(), 20u);
  Cube cube = scrambled(4);
  Cube const first = cube.apply_moves(names);  // builds the move table
  Cube again;
  EXPECT_EQ(allocations_in([&] { again = cube.apply_moves(names); }), 0);
  EXPECT_EQ(raw(again), raw(first));
}

}  // namespace
}  // namespace zelmo_test
