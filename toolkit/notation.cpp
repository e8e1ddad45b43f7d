#include "notation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "text.h"

namespace zelmo {
namespace {

// A move as the parser holds it: one of the 18 layers below, turned 1..3
// quarter turns clockwise (0 only while simplify adds amounts up).
struct Turn {
  uint8_t layer;
  uint8_t amount;
};
using Turns = std::vector<Turn>;

// A letter's position is its layer number, so the tables below depend on this order: R is 3, and
// its wide turn r is 3 + 6 = 9.
constexpr std::string_view kLayers = "UDLRFBudlrfbMESXYZ";
// One past the last layer, so it must be ruled out before it indexes kLayers or kAxisOf.
constexpr uint8_t kNoLayer = static_cast<uint8_t>(kLayers.size());
constexpr uint8_t kFirstWide = 6;  // U..B plus 6 is u..b

// The axis each layer turns about: 0 for U D, 1 for R L, 2 for F B.
constexpr std::array<uint8_t, kLayers.size()> kAxisOf{0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2,
                                                      1, 0, 2, 1, 0, 2};

// Bytes are looked up as unsigned values, so those above 127 find kNoLayer instead of a negative
// index. The aliases x y z copy entries that the loop must have filled first.
constexpr std::array<uint8_t, 256> kLayerOfByte = [] {
  std::array<uint8_t, 256> layer_of{};
  layer_of.fill(kNoLayer);
  for (uint8_t i = 0; i < kLayers.size(); ++i) layer_of[static_cast<uint8_t>(kLayers[i])] = i;
  layer_of['x'] = layer_of['X'];
  layer_of['y'] = layer_of['Y'];
  layer_of['z'] = layer_of['Z'];
  return layer_of;
}();

// The outer modulo keeps 0 at 0; otherwise 1 becomes 3, 2 stays 2 and 3 becomes 1.
uint8_t inverse_amount(uint8_t amount) { return static_cast<uint8_t>((4 - amount) % 4); }

Turns inverted(Turns turns) {
  std::reverse(turns.begin(), turns.end());
  for (Turn& turn : turns) turn.amount = inverse_amount(turn.amount);
  return turns;
}

// The amount must be 1..3: a 0 would come out as a plain quarter turn, so zero amounts are dropped
// before this point.
std::string name_of(Turn turn) {
  std::string name(1, kLayers[turn.layer]);
  if (turn.amount == 2) name += '2';
  if (turn.amount == 3) name += '\'';
  return name;
}

std::vector<std::string> names_of(Turns const& turns) {
  std::vector<std::string> names;
  names.reserve(turns.size());
  for (Turn turn : turns) names.push_back(name_of(turn));
  return names;
}

// The turn a move name stands for, or no layer when it is not one of the 54.
Turn turn_named(std::string_view name) {
  Turn turn{kNoLayer, 1};
  if (name.empty() || name.size() > 2) return turn;
  uint8_t const layer = kLayerOfByte[static_cast<uint8_t>(name[0])];
  // The table sends x to the layer of X, whose letter differs from the one given, so the alias is
  // refused here though the parser takes it.
  if (layer == kNoLayer || name[0] != kLayers[layer]) return turn;  // x y z are no names
  if (name.size() == 2 && name[1] != '2' && name[1] != '\'') return turn;
  turn.layer = layer;
  if (name.size() == 2) turn.amount = name[1] == '2' ? 2 : 3;
  return turn;
}

Turns turns_of(std::vector<std::string> const& moves) {
  Turns turns;
  turns.reserve(moves.size());
  for (std::size_t i = 0; i < moves.size(); ++i) {
    Turn const turn = turn_named(moves[i]);
    if (turn.layer == kNoLayer) {
      throw std::invalid_argument("invalid move name '" + moves[i] + "' at index " +
                                  std::to_string(i));
    }
    turns.push_back(turn);
  }
  return turns;
}

// ----- Parsing ---------------------------------------------------------------

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Turns parse_all() {
    Turns turns;
    turns.reserve(text_.size());
    sequence(turns, 0);
    // At depth 0 sequence stops early only at a closer or separator, which has no open bracket to
    // belong to.
    if (pos_ < text_.size()) {
      char const c = text_[pos_];
      fail_unexpected(c == ')' ? "(no '(' is open)" : c == ']' ? "(no '[' is open)" : "(outside [ ])");
    }
    return turns;
  }

 private:
  // Items up to the end or to a closing bracket or separator, left unread.
  void sequence(Turns& out, int depth) {
    while (skip_space()) {
      char const c = text_[pos_];
      if (c == ')' || c == ']' || c == ',' || c == ':') return;
      if (c == '(' || c == '[') {
        // Bounds the recursion: the bracket at depth 99 is the hundredth and passes, the next one
        // fails.
        if (depth >= kMaxNesting) fail(pos_, "brackets nested deeper than " + std::to_string(kMaxNesting));
        c == '(' ? group(out, depth + 1) : bracket(out, depth + 1);
      } else {
        move(out);
      }
    }
  }

  // Skips white space and comments; false at the end of the text.
  bool skip_space() {
    while (pos_ < text_.size()) {
      if (is_space(text_[pos_])) {
        ++pos_;
      } else if (text_.substr(pos_, 2) == "//") {
        std::size_t const end = text_.find('\n', pos_);
        // Stops on the line break itself, which the next round skips as white space.
        pos_ = end == std::string_view::npos ? text_.size() : end;
      } else {
        return true;
      }
    }
    return false;
  }

  void move(Turns& out) {
    uint8_t layer = kLayerOfByte[static_cast<uint8_t>(text_[pos_])];
    if (layer == kNoLayer) fail_unexpected(hint_for(text_[pos_]));
    ++pos_;
    // Only the six face letters take a w. In "rw" it is left unread, and the next item fails on
    // it.
    if (layer < kFirstWide && pos_ < text_.size() && text_[pos_] == 'w') {
      layer += kFirstWide;
      ++pos_;
    }
    uint8_t amount = 1;
    if (pos_ < text_.size() && is_digit(text_[pos_])) {
      amount = 0;
      for (; pos_ < text_.size() && is_digit(text_[pos_]); ++pos_) {
        // Reducing at every digit keeps a number of any length within range. For R13 the amount
        // goes 1, then 13 % 4 = 1, which is R.
        amount = static_cast<uint8_t>((amount * 10 + (text_[pos_] - '0')) % 4);
      }
    }
    if (read_mark()) amount = inverse_amount(amount);
    if (amount != 0) {
      if (out.size() >= kMaxParsedMoves) fail(pos_ - 1, too_long());
      out.push_back({layer, amount});
    }
  }

  void group(Turns& out, int depth) {
    std::size_t const open = pos_++;
    Turns body;
    sequence(body, depth);
    expect_closer(')', open);
    repeat(out, body, open);
  }

  // [A, B] is A B A' B' and [A: B] is A B A'.
  void bracket(Turns& out, int depth) {
    std::size_t const open = pos_++;
    Turns first, second;
    sequence(first, depth);
    if (pos_ == text_.size()) fail(open, "'[' is never closed");
    char const separator = text_[pos_];
    if (separator != ',' && separator != ':') {
      fail_unexpected("(the '[' at column " + std::to_string(column(open)) + " has no ',' or ':')");
    }
    ++pos_;
    sequence(second, depth);
    if (pos_ < text_.size() && (text_[pos_] == ',' || text_[pos_] == ':')) {
      fail_unexpected("(the '[' at column " + std::to_string(column(open)) + " has its separator already)");
    }
    expect_closer(']', open);
    // Tested before the parts are joined, so an oversized expansion is refused before it is built.
    if (2 * (first.size() + second.size()) > kMaxParsedMoves) fail(open, too_long());
    // The parts are copied here because inverting them below moves them away. [R U: F] grows from
    // R U F to R U F U' R'.
    Turns body = first;
    body.insert(body.end(), second.begin(), second.end());
    Turns const undo_first = inverted(std::move(first));
    body.insert(body.end(), undo_first.begin(), undo_first.end());
    if (separator == ',') {
      Turns const undo_second = inverted(std::move(second));
      body.insert(body.end(), undo_second.begin(), undo_second.end());
    }
    repeat(out, body, open);
  }

  // Reads the closer of the bracket opened at `open`, or fails.
  void expect_closer(char closer, std::size_t open) {
    // The end of the text shows nothing to point at, so the error names the opening bracket.
    if (pos_ == text_.size()) fail(open, std::string("'") + text_[open] + "' is never closed");
    if (text_[pos_] != closer) {
      fail_unexpected(std::string("(the '") + text_[open] + "' at column " +
                      std::to_string(column(open)) + " is still open)");
    }
    ++pos_;
  }

  // A group's optional amount and mark, then the group that many times.
  void repeat(Turns& out, Turns body, std::size_t open) {
    std::size_t count = 1;
    if (pos_ < text_.size() && is_digit(text_[pos_])) {
      count = 0;
      for (; pos_ < text_.size() && is_digit(text_[pos_]); ++pos_) {
        count = std::min<std::size_t>(count * 10 + (text_[pos_] - '0'), kMaxParsedMoves + 1);
      }
    }
    if (read_mark()) body = inverted(std::move(body));
    // An empty body stays empty however often it repeats: no loop over the
    // count, which would make "()99999" cost as much as 99999 moves.
    if (body.empty()) return;
    if (count > (kMaxParsedMoves - out.size()) / body.size()) fail(open, too_long());
    for (std::size_t i = 0; i < count; ++i) out.insert(out.end(), body.begin(), body.end());
  }

  // Reads one inverse mark if there is one.
  bool read_mark() {
    std::size_t const length = mark_length(pos_);
    pos_ += length;
    return length != 0;
  }

  std::size_t mark_length(std::size_t at) const {
    if (at < text_.size() && text_[at] == '\'') return 1;
    std::string_view const rest = text_.substr(at, 3);
    // The typographic marks take three bytes in UTF-8; a shorter remainder simply compares
    // unequal.
    return rest == "\u2019" || rest == "\u2032" ? 3 : 0;
  }

  // Expects c to be the character at pos_, because a mark can span several bytes and is looked up
  // there. "R 2" gets the digit hint, since the space parts the amount from its move.
  std::string hint_for(char c) const {
    if (is_digit(c)) return "(an amount follows its move or group directly)";
    if (mark_length(pos_) != 0) return "(a mark follows a move, its amount or a group, once)";
    if (c == 'w') return "(w follows one of U D L R F B)";
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return "(no move has this letter)";
    return "";
  }

  static std::string too_long() {
    return "the algorithm grows beyond " + std::to_string(kMaxParsedMoves) + " moves";
  }

  // 1-based, in characters.
  std::size_t column(std::size_t at) const { return 1 + detail::char_count(text_.substr(0, at)); }

  [[noreturn]] void fail_unexpected(std::string const& hint) const {
    fail(pos_, "unexpected " + detail::describe_char(text_.substr(pos_)) + (hint.empty() ? "" : " " + hint));
  }

  [[noreturn]] void fail(std::size_t at, std::string const& what) const {
    throw std::invalid_argument("column " + std::to_string(column(at)) + ": " + what);
  }

  std::string_view text_;
  // Byte offset of the next unread character, at most text_.size(); it becomes a character column
  // only in messages.
  std::size_t pos_ = 0;
};

Turns parsed(std::string_view text) { return Parser(text).parse_all(); }

// ----- Simplifying -----------------------------------------------------------

// The runs of one axis in `turns`, each letter once, as simplify describes.
// A run ends when a move of another axis comes; its zero amounts go then,
// and when nothing is left of it, the run before it takes the next moves.
Turns simplified(Turns const& turns) {
  // Holds the runs end to end, with run_starts giving the index where each begins. Every listed
  // run has at least one entry, and neighbouring runs differ in axis.
  Turns out;
  std::vector<std::size_t> run_starts;
  // Needs an open run. Zero amounts stay until now so that a letter keeps its first place and the
  // run's axis can still be read from its first entry.
  auto close_last_run = [&] {
    out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(run_starts.back()),
                             out.end(), [](Turn turn) { return turn.amount == 0; }),
              out.end());
    if (out.size() == run_starts.back()) run_starts.pop_back();
  };
  auto last_axis = [&] { return kAxisOf[out[run_starts.back()].layer]; };
  for (Turn turn : turns) {
    uint8_t const axis = kAxisOf[turn.layer];
    // Closing may uncover the run before, so the axis is tested again below. In R U U' R' the U
    // run vanishes when R' comes, R' then joins the R run, and 1 + 3 = 4 leaves 0.
    if (!run_starts.empty() && last_axis() != axis) close_last_run();
    if (run_starts.empty() || last_axis() != axis) {
      run_starts.push_back(out.size());
      out.push_back(turn);
      continue;
    }
    auto const same = std::find_if(out.begin() + static_cast<std::ptrdiff_t>(run_starts.back()),
                                   out.end(), [&](Turn t) { return t.layer == turn.layer; });
    if (same == out.end()) {
      out.push_back(turn);
    } else {
      same->amount = static_cast<uint8_t>((same->amount + turn.amount) % 4);
    }
  }
  // The last run has met no move of another axis, so its zero amounts are still there.
  if (!run_starts.empty()) close_last_run();
  return out;
}

}  // namespace

std::vector<std::string> parse(std::string_view text) { return names_of(parsed(text)); }

std::string to_text(std::vector<std::string> const& moves) {
  turns_of(moves);  // throws for a name that is no move
  std::string text;
  for (std::string const& name : moves) {
    // An empty text marks the first name, which works because the check above refuses empty names.
    if (!text.empty()) text += ' ';
    text += name;
  }
  return text;
}

// Rewrites text in the standard spelling: "(Rw x)2" gives "r X r X".
std::string to_text(std::string_view text) { return to_text(parse(text)); }

std::vector<std::string> invert(std::vector<std::string> const& moves) {
  return names_of(inverted(turns_of(moves)));
}

std::vector<std::string> invert(std::string_view text) { return names_of(inverted(parsed(text))); }

std::vector<std::string> simplify(std::vector<std::string> const& moves) {
  return names_of(simplified(turns_of(moves)));
}

std::vector<std::string> simplify(std::string_view text) { return names_of(simplified(parsed(text))); }

Cube apply(Cube const& cube, std::vector<std::string> const& moves) {
  // The whole list is checked first, so a bad name late in it throws before any move is made.
  turns_of(moves);  // throws for a name that is no move
  Cube start = cube;
  return start.apply_moves(moves);
}

Cube apply(Cube const& cube, std::string_view text) {
  Cube start = cube;
  return start.apply_moves(parse(text));
}

}  // namespace zelmo
