// Internal to the toolkit: rows of face words as one byte a sticker, in
// facelet order (faces U R F D L B, stickers 0..8), for the learners'
// encodings (learn.cpp). Not installed.
//
// Where the lane kernel runs (compiled_moves.h), a face's first eight
// stickers are spread into eight bytes by one bit deposit and translated
// by one byte shuffle; elsewhere sticker by sticker.

#ifndef ZELMO_TOOLKIT_STICKER_BYTES_H_
#define ZELMO_TOOLKIT_STICKER_BYTES_H_

#include <cstdint>
#include <span>

namespace zelmo::detail {

// What each sticker becomes: its colour code (0..7), or the facelet face
// (0..5) whose centre carries its colour, 6 when none does.
enum class StickerBytes { kColourCodes, kCentreFaces };

// Row r's 54 stickers to out[54 r] ... out[54 r + 53]; `words` holds whole
// rows and `out` room for all of them.
void sticker_bytes(std::span<uint32_t const> words, StickerBytes what, uint8_t* out);

}  // namespace zelmo::detail

#endif  // ZELMO_TOOLKIT_STICKER_BYTES_H_
