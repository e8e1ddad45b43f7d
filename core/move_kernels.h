// Internal to the Cube model: the two kernels of every move, and the choice
// between them, made once per move and process.
//
// Each of the 54 moves has an SSE2 kernel (lane_turns.h), which runs on
// every x86-64 processor, and an AVX-512 kernel (round_turns.h), about half
// the instructions, which runs where the processor and the operating system
// support AVX-512F and VL. The method of Cube is one indirect jump through
// a pointer to the kernel in use: the pointer starts at a function that
// picks the kernel, stores it and runs it, so the first call of each move
// decides, and no static initialiser has to run before a move can be used.
// Every thread that decides stores the same pointer, atomically.
//
// Other processors run each move's word steps as plain code (word_steps.h),
// proved against the cycles the same way.

#ifndef ZELMO_CORE_MOVE_KERNELS_H_
#define ZELMO_CORE_MOVE_KERNELS_H_

#include "cube.h"
#include "cycles.h"

#if defined(__SSE2__)

#include <atomic>

#include "lane_turns.h"
#include "round_turns.h"

namespace zelmo::detail {

using MoveKernel = Cube (*)(Cube const&);

// True when this processor and its operating system run AVX-512F and
// AVX-512VL code (the compiler's CPU check reads the OS's saved state too).
inline bool avx512_runs() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
}

template <MoveKernel Sse2, MoveKernel Avx512>
Cube first_call(Cube const& cube);

template <MoveKernel Sse2, MoveKernel Avx512>
inline std::atomic<MoveKernel> kernel_in_use{&first_call<Sse2, Avx512>};

template <MoveKernel Sse2, MoveKernel Avx512>
Cube first_call(Cube const& cube) {
  MoveKernel const chosen = avx512_runs() ? Avx512 : Sse2;
  kernel_in_use<Sse2, Avx512>.store(chosen, std::memory_order_relaxed);
  return chosen(cube);
}

// The move by whichever kernel runs here.
template <MoveKernel Sse2, MoveKernel Avx512>
inline Cube dispatched(Cube const& cube) {
  return kernel_in_use<Sse2, Avx512>.load(std::memory_order_relaxed)(cube);
}

// The kernels by name: NAME_sse2 and NAME_avx512 for each move, NAME as the
// method is spelled (U, U_prime, U2, ...). Tests call both directly.
namespace kernels {
#define ZELMO_DECLARE_KERNELS(NAME)                                        \
  Cube NAME##_sse2(Cube const&);                                           \
  Cube NAME##_avx512(Cube const&);                                         \
  Cube NAME##_prime_sse2(Cube const&);                                     \
  Cube NAME##_prime_avx512(Cube const&);                                   \
  Cube NAME##2_sse2(Cube const&);                                          \
  Cube NAME##2_avx512(Cube const&);
// clang-format off
#define ZELMO_MOVE_LETTERS(APPLY) \
  APPLY(U) APPLY(D) APPLY(L) APPLY(R) APPLY(F) APPLY(B) APPLY(u) APPLY(d) APPLY(l) APPLY(r) \
  APPLY(f) APPLY(b) APPLY(M) APPLY(E) APPLY(S) APPLY(X) APPLY(Y) APPLY(Z)
// clang-format on
ZELMO_MOVE_LETTERS(ZELMO_DECLARE_KERNELS)
#undef ZELMO_DECLARE_KERNELS
}  // namespace kernels

}  // namespace zelmo::detail

// Defines the two kernels of the move METHOD of Cube from the table TABLE,
// and the method.
#define ZELMO_DEFINE_MOVE(METHOD, TABLE)                                        \
  Cube zelmo::detail::kernels::METHOD##_sse2(Cube const& cube) {                \
    return turned_sse2<TABLE>(cube);                                            \
  }                                                                             \
  ZELMO_AVX512 Cube zelmo::detail::kernels::METHOD##_avx512(Cube const& cube) { \
    return turned_avx512<TABLE>(cube);                                          \
  }                                                                             \
  Cube Cube::METHOD() const {                                                   \
    return ::zelmo::detail::dispatched<&::zelmo::detail::kernels::METHOD##_sse2, \
                                       &::zelmo::detail::kernels::METHOD##_avx512>(*this); \
  }

#define ZELMO_PROVE_PLANS(TABLE)                                  \
  static_assert(::zelmo::detail::plan_matches_cycles<TABLE>());  \
  static_assert(::zelmo::detail::rounds_match_cycles<TABLE>());

#else  // no SSE2

#include "stickers.h"
#include "word_steps.h"

#define ZELMO_DEFINE_MOVE(METHOD, TABLE)                                                 \
  Cube Cube::METHOD() const {                                                            \
    Cube result = *this;                                                                 \
    ::zelmo::detail::FaceAccess::words(result) =                                         \
        ::zelmo::detail::moved_words<TABLE>(::zelmo::detail::FaceAccess::words(*this));  \
    return result;                                                                       \
  }

#define ZELMO_PROVE_PLANS(TABLE) \
  static_assert(::zelmo::detail::agrees_with_cycles<TABLE>(&::zelmo::detail::moved_words<TABLE>));

#endif  // __SSE2__

// Defines NAME, NAME_prime and NAME2 of Cube from the quarter-turn table
// QUARTER, after proving at compile time that its cycles are disjoint and
// that the plans of each of the three do what their cycles say.
#define ZELMO_DEFINE_TURNS(NAME, QUARTER)                                       \
  ZELMO_PROVE_PLANS(QUARTER)                                                    \
  ZELMO_PROVE_PLANS(::zelmo::detail::reversed(QUARTER))                         \
  ZELMO_PROVE_PLANS(::zelmo::detail::halved(QUARTER))                           \
  static_assert(::zelmo::detail::disjoint(QUARTER));                            \
  ZELMO_DEFINE_MOVE(NAME, QUARTER)                                              \
  ZELMO_DEFINE_MOVE(NAME##_prime, ::zelmo::detail::reversed(QUARTER))           \
  ZELMO_DEFINE_MOVE(NAME##2, ::zelmo::detail::halved(QUARTER))

#endif  // ZELMO_CORE_MOVE_KERNELS_H_
