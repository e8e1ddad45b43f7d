#include "states.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "cubies.h"
#include "stickers.h"
#include "text.h"

namespace zelmo {
namespace {

using detail::char_length;
using detail::describe_char;

constexpr std::string_view kFaceLetters = "URFDLB";

// How text names each colour code: a letter for each, '?' for 0 and 7.
using Letters = std::array<char, 8>;
constexpr Letters kColourLetterOf{'?', 'W', 'Y', 'G', 'B', 'R', 'O', '?'};
// The face letter of each colour, as the standard holding puts it.
constexpr Letters kFaceLetterOf{'?', 'U', 'D', 'F', 'B', 'R', 'L', '?'};

// Every place in facelet order: face f's sticker i is place 9 f + i.
constexpr Facelet place_of(std::size_t position) {
  return {static_cast<uint8_t>(position / 9), static_cast<uint8_t>(position % 9)};
}

// The colour code of sticker `index` in a face word.
constexpr uint8_t colour_in(uint32_t word, std::size_t index) { return (word >> (3 * index)) & 7u; }

// For each colour code, the letter of the face whose centre carries it now.
Letters face_letters_by_centre(Cube const& cube) {
  Letters letter_of;
  letter_of.fill('?');
  for (uint8_t face = 0; face < 6; ++face) {
    letter_of[colour_in(detail::FaceAccess::words(cube)[kStorageSlot[face]], 4)] = kFaceLetters[face];
  }
  return letter_of;
}

// The 54 stickers in facelet order, each as the letter of its colour code.
std::string letters_of(Cube const& cube, Letters const& letter_of) {
  std::string text(54, '?');
  for (std::size_t face = 0; face < 6; ++face) {
    uint32_t const word = detail::FaceAccess::words(cube)[kStorageSlot[face]];
    for (std::size_t index = 0; index < 9; ++index) text[9 * face + index] = letter_of[colour_in(word, index)];
  }
  return text;
}

// ----- Validation, shared by every reader ------------------------------------

constexpr std::size_t kPlaces = 54;
using Colours = std::array<uint8_t, kPlaces>;  // colour codes in facelet order

// The face each colour's centre has in the standard holding, and the
// opposite of each face, both in facelet order.
constexpr std::array<uint8_t, 8> kStandardFaceOf{6, kU, kD, kF, kB, kR, kL, 6};
constexpr std::array<uint8_t, 6> kOppositeFace{kD, kL, kB, kU, kR, kF};

[[noreturn]] void reject(std::string const& what) { throw std::invalid_argument(what); }

// Appends a word, after a space unless it is the first.
void append_word(std::string& text, std::string_view word) {
  if (!text.empty()) text += ' ';
  text += word;
}

std::string place_name(Facelet place) {
  return std::string(1, kFaceLetters[place.face]) + static_cast<char>('0' + place.index);
}

template <std::size_t N>
std::string place_names(std::array<Facelet, N> const& places) {
  std::string names;
  for (Facelet place : places) append_word(names, place_name(place));
  return names;
}

std::string quoted(char letter) { return std::string("'") + letter + "'"; }

template <std::size_t N>
std::string quoted_colours(Colours const& colours, std::array<Facelet, N> const& places,
                           Letters const& letters) {
  std::string text;
  for (Facelet place : places) {
    append_word(text, quoted(letters[colours[9 * place.face + place.index]]));
  }
  return text;
}

// Step 2: nine stickers of each colour, the colours taken in the order of
// the reader's alphabet.
void check_counts(Colours const& colours, Letters const& letters, std::string_view alphabet) {
  std::array<int, 8> count{};
  for (uint8_t colour : colours) ++count[colour];
  for (char letter : alphabet) {
    uint8_t const colour = static_cast<uint8_t>(std::find(letters.begin(), letters.end(), letter) - letters.begin());
    if (count[colour] != 9) {
      reject(std::to_string(count[colour]) + " stickers are " + quoted(letter) + ", not 9");
    }
  }
}

uint8_t centre_colour(Colours const& colours, uint8_t face) { return colours[9 * face + 4]; }

// Step 3 for colours: opposite centres of opposite colours, and U R F going
// round the way a real corner's colours do. The face of each colour follows.
std::array<uint8_t, 8> faces_of_centres(Colours const& colours, Letters const& letters) {
  for (uint8_t face : {kU, kR, kF}) {
    uint8_t const opposite = kOppositeFace[face];
    if (kOppositeFace[kStandardFaceOf[centre_colour(colours, face)]] !=
        kStandardFaceOf[centre_colour(colours, opposite)]) {
      reject("centres " + place_name({face, 4}) + " and " + place_name({opposite, 4}) + " are " +
             quoted(letters[centre_colour(colours, face)]) + " and " +
             quoted(letters[centre_colour(colours, opposite)]) + ", not opposite colours");
    }
  }
  std::array<uint8_t, 3> const standard{kStandardFaceOf[centre_colour(colours, kU)],
                                        kStandardFaceOf[centre_colour(colours, kR)],
                                        kStandardFaceOf[centre_colour(colours, kF)]};
  if (corner_reading(standard).piece == kNoPiece) {
    // Faces in facelet order lie on axis face mod 3: three axes and still no
    // corner is a corner read the wrong way round.
    bool const mirrored = standard[0] % 3 != standard[1] % 3 && standard[1] % 3 != standard[2] % 3 &&
                          standard[0] % 3 != standard[2] % 3;
    std::array<Facelet, 3> const centres{{{kU, 4}, {kR, 4}, {kF, 4}}};
    reject("centres " + place_names(centres) + " are " + quoted_colours(colours, centres, letters) +
           ", which no holding of the cube shows" + (mirrored ? " (a mirror image)" : ""));
  }
  std::array<uint8_t, 8> face_of;
  face_of.fill(6);
  for (uint8_t face = 0; face < 6; ++face) face_of[centre_colour(colours, face)] = face;
  return face_of;
}

// Step 3 for facelets: each centre its own face's letter.
std::array<uint8_t, 8> standard_faces(Colours const& colours, Letters const& letters) {
  for (uint8_t face = 0; face < 6; ++face) {
    if (centre_colour(colours, face) != kStandardColours[face]) {
      reject("centre " + place_name({face, 4}) + " is " + quoted(letters[centre_colour(colours, face)]) +
             ", not " + quoted(kFaceLetters[face]));
    }
  }
  return kStandardFaceOf;
}

// Step 4 for one kind of piece: the piece and its turn at every place, or
// the first place whose stickers form no piece or one seen before.
template <std::size_t N, std::size_t Count, class Reading>
void read_places(Colours const& colours, std::array<uint8_t, 8> const& face_of, Letters const& letters,
                 std::array<std::array<Facelet, N>, Count> const& places, char const* kind,
                 Reading reading, std::array<uint8_t, Count>& piece_at, std::array<uint8_t, Count>& turn_at) {
  std::array<int, Count> seen_at;
  seen_at.fill(-1);
  for (std::size_t place = 0; place < Count; ++place) {
    std::array<uint8_t, N> faces;
    for (std::size_t j = 0; j < N; ++j) {
      faces[j] = face_of[colours[9 * places[place][j].face + places[place][j].index]];
    }
    PieceAt const found = reading(faces);
    if (found.piece == kNoPiece) {
      reject(std::string(kind) + " " + place_names(places[place]) + " is " +
             quoted_colours(colours, places[place], letters) + ", no " + kind + " of the cube");
    }
    if (seen_at[found.piece] >= 0) {
      reject(std::string(kind) + " " + place_names(places[place]) + " holds the same " + kind + " as " +
             place_names(places[seen_at[found.piece]]));
    }
    seen_at[found.piece] = static_cast<int>(place);
    piece_at[place] = found.piece;
    turn_at[place] = found.turn;
  }
}

template <std::size_t Count>
bool odd_permutation(std::array<uint8_t, Count> const& piece_at) {
  bool odd = false;
  for (std::size_t i = 0; i < Count; ++i) {
    for (std::size_t j = i + 1; j < Count; ++j) odd ^= piece_at[i] > piece_at[j];
  }
  return odd;
}

// Steps 4 and 5.
void check_pieces(Colours const& colours, std::array<uint8_t, 8> const& face_of, Letters const& letters) {
  Cubies pieces;
  read_places(colours, face_of, letters, kCornerFacelets, "corner", corner_reading, pieces.corner,
              pieces.twist);
  read_places(colours, face_of, letters, kEdgeFacelets, "edge", edge_reading, pieces.edge, pieces.flip);
  int const twist = std::accumulate(pieces.twist.begin(), pieces.twist.end(), 0) % 3;
  if (twist != 0) reject("a corner is twisted: the twists add up to " + std::to_string(twist) + " mod 3");
  if (std::accumulate(pieces.flip.begin(), pieces.flip.end(), 0) % 2 != 0) {
    reject("an edge is flipped: the flips add up to an odd number");
  }
  if (odd_permutation(pieces.corner) != odd_permutation(pieces.edge)) {
    reject("two pieces are swapped: the corners and the edges are permuted with different parity");
  }
}

// Steps 2 to 5, then the cube with these colours.
Cube checked_cube(Colours const& colours, Letters const& letters, std::string_view alphabet,
                  bool standard_holding) {
  check_counts(colours, letters, alphabet);
  check_pieces(colours, standard_holding ? standard_faces(colours, letters) : faces_of_centres(colours, letters),
               letters);
  Cube cube;
  for (std::size_t face = 0; face < 6; ++face) {
    uint32_t word = 0;
    for (std::size_t index = 0; index < 9; ++index) word |= uint32_t{colours[9 * face + index]} << (3 * index);
    detail::FaceAccess::words(cube)[kStorageSlot[face]] = word;
  }
  return cube;
}

// ----- Reading text -------------------------------------------------------------

// The colour code of each byte in a reader's alphabet, 0 for any other.
constexpr std::array<uint8_t, 256> colour_of_byte(Letters const& letters) {
  std::array<uint8_t, 256> colour_of{};
  for (uint8_t colour = White; colour <= Orange; ++colour) colour_of[static_cast<uint8_t>(letters[colour])] = colour;
  return colour_of;
}

// Step 1 for a 54-letter string: each letter's colour, or the first fault.
Colours letter_colours(std::string_view text, Letters const& letters, std::string_view alphabet) {
  std::array<uint8_t, 256> const colour_of = colour_of_byte(letters);
  Colours colours{};
  std::size_t count = 0, first_unknown = kPlaces, unknown_at = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    uint8_t const byte = static_cast<uint8_t>(text[at]);
    std::size_t const length = byte < 0x80 ? 1 : char_length(text.substr(at));
    uint8_t const colour = length == 1 ? colour_of[byte] : 0;
    if (count < kPlaces) {
      colours[count] = colour;
      if (colour == 0 && first_unknown == kPlaces) first_unknown = count, unknown_at = at;
    }
    at += length;
  }
  if (count != kPlaces) reject("expected 54 letters, got " + std::to_string(count));
  if (first_unknown != kPlaces) {
    std::string names;
    for (char c : alphabet) append_word(names, std::string_view(&c, 1));
    reject("sticker " + place_name(place_of(first_unknown)) + " is " + describe_char(text.substr(unknown_at)) +
           ", not one of " + names);
  }
  return colours;
}

// Step 1 for a net: its layout, glyph by glyph, as Cube::toString draws it.
class NetReader {
 public:
  explicit NetReader(std::string_view net) : net_(net) {}

  Colours read() {
    literal("\n");
    // The first sticker follows the newline and the indent of six spaces.
    emoji_ = net_.size() > 7 && static_cast<uint8_t>(net_[7]) >= 0x80;
    for (uint8_t row = 0; row < 3; ++row) lone_row(kU, row);
    for (uint8_t row = 0; row < 3; ++row) {
      for (uint8_t face : {kL, kF, kR, kB}) glyphs({face, static_cast<uint8_t>(3 * row)});
      literal("\n");
    }
    for (uint8_t row = 0; row < 3; ++row) lone_row(kD, row);
    if (at_ < net_.size()) fail("expected the end of the net, found " + found());
    return colours_;
  }

 private:
  static constexpr std::string_view kIndent = "      ";
  static constexpr std::array<std::string_view, 8> kEmoji{
      "", "\u2B1C", "\U0001F7E8", "\U0001F7E9", "\U0001F7E6", "\U0001F7E5", "\U0001F7E7", ""};

  // U or D: indented under F, padded to the band's width.
  void lone_row(uint8_t face, uint8_t row) {
    literal(kIndent);
    glyphs({face, static_cast<uint8_t>(3 * row)});
    literal(kIndent);
    literal(kIndent);
    literal("\n");
  }

  // Three stickers of a row from `first`, each followed by a space in the
  // letter net.
  void glyphs(Facelet first) {
    for (uint8_t column = 0; column < 3; ++column) {
      Facelet const place{first.face, static_cast<uint8_t>(first.index + column)};
      colours_[9 * place.face + place.index] = glyph();
      if (!emoji_) literal(" ");
    }
  }

  uint8_t glyph() {
    if (at_ == net_.size()) fail("expected a sticker, found the end of the text");
    std::string_view const rest = net_.substr(at_);
    for (uint8_t colour = White; colour <= Orange; ++colour) {
      std::string_view const drawn =
          emoji_ ? kEmoji[colour] : std::string_view(&kColourLetterOf[colour], 1);
      if (rest.substr(0, drawn.size()) == drawn) {
        advance(drawn.size());
        return colour;
      }
    }
    fail(found() + (emoji_ ? " is no sticker of an emoji net" : " is no sticker of a letter net (W Y G B R O)"));
  }

  void literal(std::string_view expected) {
    for (char c : expected) {
      if (at_ < net_.size() && net_[at_] == c) {
        advance(1);
        continue;
      }
      fail(std::string("expected ") + (c == '\n' ? "a newline" : "a space") + ", found " +
           (at_ == net_.size() ? "the end of the text" : found()));
    }
  }

  // What is at the reading position (not the end).
  std::string found() const {
    if (net_[at_] == '\n') return "a newline";
    if (net_[at_] == ' ') return "a space";
    return describe_char(net_.substr(at_));
  }

  void advance(std::size_t bytes) {
    if (net_[at_] == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    at_ += bytes;
  }

  [[noreturn]] void fail(std::string const& what) const {
    reject("line " + std::to_string(line_) + ", column " + std::to_string(column_) + ": " + what);
  }

  std::string_view net_;
  bool emoji_ = false;
  std::size_t at_ = 0;
  std::size_t line_ = 1, column_ = 1;
  Colours colours_{};
};

// Step 1 for face words: nothing above the nine stickers, and every sticker
// a colour.
Colours word_colours(std::array<uint32_t, 6> const& words) {
  constexpr std::string_view kStorageLetters = "UFLRBD";
  for (std::size_t slot = 0; slot < words.size(); ++slot) {
    if (words[slot] >> 27 != 0) {
      reject("face word " + std::string(1, kStorageLetters[slot]) + " (index " + std::to_string(slot) +
             ") is " + std::to_string(words[slot]) + ", which has bits above its nine stickers");
    }
  }
  Colours colours;
  for (std::size_t position = 0; position < kPlaces; ++position) {
    colours[position] = colour_in(words[kStorageSlot[position / 9]], position % 9);
    if (colours[position] < White || colours[position] > Orange) {
      reject("sticker " + place_name(place_of(position)) + " is colour code " +
             std::to_string(colours[position]) + ", no colour");
    }
  }
  return colours;
}

constexpr std::string_view kColourAlphabet = "WYGBRO";
}  // namespace

std::string to_facelets(Cube const& cube) { return letters_of(cube, face_letters_by_centre(cube)); }

std::string to_colors(Cube const& cube) { return letters_of(cube, kColourLetterOf); }

std::array<uint32_t, 6> faces(Cube const& cube) { return detail::FaceAccess::words(cube); }

std::array<uint32_t, 6> state(Cube const& cube) { return cube.state_array(); }

Cube from_facelets(std::string_view facelets) {
  return checked_cube(letter_colours(facelets, kFaceLetterOf, kFaceLetters), kFaceLetterOf, kFaceLetters,
                      true);
}

Cube from_colors(std::string_view colors) {
  return checked_cube(letter_colours(colors, kColourLetterOf, kColourAlphabet), kColourLetterOf,
                      kColourAlphabet, false);
}

Cube from_net(std::string_view net) {
  return checked_cube(NetReader(net).read(), kColourLetterOf, kColourAlphabet, false);
}

Cube from_faces(std::array<uint32_t, 6> const& words) {
  return checked_cube(word_colours(words), kColourLetterOf, kColourAlphabet, false);
}

}  // namespace zelmo
