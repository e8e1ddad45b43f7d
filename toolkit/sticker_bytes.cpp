#include "sticker_bytes.h"

#include <array>

#include "batch.h"
#include "compiled_moves.h"
#include "cubies.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zelmo::detail {
namespace {

constexpr std::size_t kCentre = 4;

// For each colour code, what its stickers become; 16 entries for a byte
// shuffle, the upper 8 never used.
using Table = std::array<uint8_t, 16>;

Table table_of(uint32_t const* row, StickerBytes what) {
  Table table{};
  for (uint8_t code = 0; code < 8; ++code) table[code] = what == StickerBytes::kColourCodes ? code : 6;
  if (what == StickerBytes::kCentreFaces) {
    for (uint8_t face = 0; face < 6; ++face) table[row[kStorageSlot[face]] >> (3 * kCentre) & 7u] = face;
  }
  return table;
}

void row_bytes(uint32_t const* row, Table const& table, uint8_t* out) {
  for (std::size_t face = 0; face < 6; ++face) {
    uint32_t const word = row[kStorageSlot[face]];
    for (std::size_t index = 0; index < 9; ++index) out[9 * face + index] = table[word >> (3 * index) & 7u];
  }
}

#if defined(__x86_64__)
#define ZELMO_BYTES __attribute__((target("avx512f,avx512vl,bmi2")))

// Stickers 0..7 of each face: bit deposit into the low three bits of each
// byte, then the table by a byte shuffle, stored 8 bytes at a time in
// order (each store's last byte is the next face's first, written after);
// sticker 8 alone.
ZELMO_BYTES void row_bytes_fast(uint32_t const* row, Table const& table, uint8_t* out) {
  __m128i const lookup = _mm_loadu_si128(reinterpret_cast<__m128i const*>(table.data()));
  for (std::size_t face = 0; face < 6; ++face) {
    uint32_t const word = row[kStorageSlot[face]];
    auto const spread = static_cast<long long>(_pdep_u64(word, 0x0707070707070707u));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 9 * face),
                     _mm_shuffle_epi8(lookup, _mm_cvtsi64_si128(spread)));
    out[9 * face + 8] = table[word >> 24 & 7u];
  }
}

ZELMO_BYTES void rows_fast(std::span<uint32_t const> words, StickerBytes what, uint8_t* out) {
  for (std::size_t row = 0; row < words.size() / kRowWords; ++row, out += 54) {
    row_bytes_fast(words.data() + kRowWords * row, table_of(words.data() + kRowWords * row, what), out);
  }
}
#endif

}  // namespace

void sticker_bytes(std::span<uint32_t const> words, StickerBytes what, uint8_t* out) {
#if defined(__x86_64__)
  if (lane_kernel_runs()) return rows_fast(words, what, out);
#endif
  for (std::size_t row = 0; row < words.size() / kRowWords; ++row, out += 54) {
    row_bytes(words.data() + kRowWords * row, table_of(words.data() + kRowWords * row, what), out);
  }
}

}  // namespace zelmo::detail
