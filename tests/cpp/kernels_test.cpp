// Both kernels of every move, called directly whichever of them the methods
// use here: each must give the method's result, word for word, on real
// cubes, on cubes with stray codes and high bits, and on random words.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "move_kernels.h"
#include "test_support.h"

namespace zelmo_test {
namespace {

using zelmo::detail::MoveKernel;

struct MoveKernels {
  char const* name;
  Move method;
  MoveKernel sse2;
  MoveKernel avx512;
};

namespace kernels = zelmo::detail::kernels;
#define ZELMO_KERNEL_ROWS(L)                                                  \
  {#L, &Cube::L, &kernels::L##_sse2, &kernels::L##_avx512},                   \
      {#L "'", &Cube::L##_prime, &kernels::L##_prime_sse2, &kernels::L##_prime_avx512}, \
      {#L "2", &Cube::L##2, &kernels::L##2_sse2, &kernels::L##2_avx512},
constexpr MoveKernels kMoves[] = {ZELMO_MOVE_LETTERS(ZELMO_KERNEL_ROWS)};
#undef ZELMO_KERNEL_ROWS

// Words no move can make: every bit of every word drawn at random.
std::vector<Cube> random_words() {
  std::mt19937 bits(20261218);
  std::vector<Cube> cubes(64);
  for (Cube& cube : cubes) {
    for (uint32_t& word : zelmo::detail::FaceAccess::words(cube)) word = bits();
  }
  return cubes;
}

enum class Kernel { kSse2, kAvx512 };

class KernelTest : public testing::TestWithParam<Kernel> {};

INSTANTIATE_TEST_SUITE_P(BothKernels, KernelTest, testing::Values(Kernel::kSse2, Kernel::kAvx512),
                         [](testing::TestParamInfo<Kernel> const& info) {
                           return std::string(info.param == Kernel::kSse2 ? "Sse2" : "Avx512");
                         });

TEST_P(KernelTest, AgreesWithTheMethodOnEveryState) {
  bool const avx512 = GetParam() == Kernel::kAvx512;
  if (avx512 && !zelmo::detail::avx512_runs()) GTEST_SKIP() << "no AVX-512F/VL here";
  std::vector<Cube> states = sample_cubes();
  for (Cube const& cube : random_words()) states.push_back(cube);
  for (MoveKernels const& move : kMoves) {
    MoveKernel const kernel = avx512 ? move.avx512 : move.sse2;
    for (Cube const& cube : states) {
      ASSERT_EQ(raw(kernel(cube)), raw((cube.*move.method)()))
          << move.name << " on " << testing::PrintToString(raw(cube));
    }
  }
}

}  // namespace
}  // namespace zelmo_test
