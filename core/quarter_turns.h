// Internal to the Cube model: the clockwise quarter turns of the six faces
// and the three middle slices, each as its cycles p1 -> p2 -> p3 -> p4.
// Every other move is derived from these nine tables (see cycles.h).

#ifndef ZELMO_CORE_QUARTER_TURNS_H_
#define ZELMO_CORE_QUARTER_TURNS_H_

#include "cycles.h"

namespace zelmo::detail {

namespace positions {
// clang-format off
inline constexpr Position U0{U, 0}, U1{U, 1}, U2{U, 2}, U3{U, 3}, U4{U, 4}, U5{U, 5}, U6{U, 6}, U7{U, 7}, U8{U, 8};
inline constexpr Position F0{F, 0}, F1{F, 1}, F2{F, 2}, F3{F, 3}, F4{F, 4}, F5{F, 5}, F6{F, 6}, F7{F, 7}, F8{F, 8};
inline constexpr Position L0{L, 0}, L1{L, 1}, L2{L, 2}, L3{L, 3}, L4{L, 4}, L5{L, 5}, L6{L, 6}, L7{L, 7}, L8{L, 8};
inline constexpr Position R0{R, 0}, R1{R, 1}, R2{R, 2}, R3{R, 3}, R4{R, 4}, R5{R, 5}, R6{R, 6}, R7{R, 7}, R8{R, 8};
inline constexpr Position B0{B, 0}, B1{B, 1}, B2{B, 2}, B3{B, 3}, B4{B, 4}, B5{B, 5}, B6{B, 6}, B7{B, 7}, B8{B, 8};
inline constexpr Position D0{D, 0}, D1{D, 1}, D2{D, 2}, D3{D, 3}, D4{D, 4}, D5{D, 5}, D6{D, 6}, D7{D, 7}, D8{D, 8};
// clang-format on
}  // namespace positions

using namespace positions;

// clang-format off
// Face turns, by the three cycles along each face's border.
inline constexpr Cycles<5> kUp    = face_turn(U, {{{F0, L0, B0, R0}, {F1, L1, B1, R1}, {F2, L2, B2, R2}}});
inline constexpr Cycles<5> kDown  = face_turn(D, {{{F6, R6, B6, L6}, {F7, R7, B7, L7}, {F8, R8, B8, L8}}});
inline constexpr Cycles<5> kLeft  = face_turn(L, {{{U0, F0, D0, B8}, {U3, F3, D3, B5}, {U6, F6, D6, B2}}});
inline constexpr Cycles<5> kRight = face_turn(R, {{{U2, B6, D2, F2}, {U5, B3, D5, F5}, {U8, B0, D8, F8}}});
inline constexpr Cycles<5> kFront = face_turn(F, {{{U6, R0, D2, L8}, {U7, R3, D1, L5}, {U8, R6, D0, L2}}});
inline constexpr Cycles<5> kBack  = face_turn(B, {{{U0, L6, D8, R2}, {U1, L3, D7, R5}, {U2, L0, D6, R8}}});

// Slice moves: M turns as L, E as D, S as F.
inline constexpr Cycles<3> kMiddle   = {{{U1, F1, D1, B7}, {U4, F4, D4, B4}, {U7, F7, D7, B1}}};
inline constexpr Cycles<3> kEquator  = {{{F3, R3, B3, L3}, {F4, R4, B4, L4}, {F5, R5, B5, L5}}};
inline constexpr Cycles<3> kStanding = {{{U3, R1, D5, L7}, {U4, R4, D4, L4}, {U5, R7, D3, L1}}};
// clang-format on

}  // namespace zelmo::detail

#endif  // ZELMO_CORE_QUARTER_TURNS_H_
