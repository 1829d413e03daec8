// Colour sequence merging: two short colour sequences in a row, such as
// ESC "[31m" ESC "[44m", become one, ESC "[31;44m".
#pragma once

#include <cstddef>
#include <string_view>

#include "base/bounded_string.h"
#include "base/line_builder.h"

// Rewrites `line` in place; each merge makes it two bytes shorter.
void MergeColourSequences(Line* line);
// The same for the `size` bytes of a line at `bytes`, built in place:
// gives their size after the merges.
size_t MergeColourSequences(char* bytes, size_t size);

// Merges when the line loops do: with ANSI codes on, and an ESC in the line.
void MergeIfAnsi(bool ansi_enabled, Line* line);

// The length of the short colour sequence at s[p], ESC "[", one or two
// digits and "m": 4 or 5, or 0 when none stands there.
size_t ShortColourAt(std::string_view s, size_t p);

// Whether the code of keyword `number` (0 for none) in the keyword table is
// a short colour sequence. The codes that UP..LEFT and GOTOXY make with
// their arguments are never short, as their table codes are not.
bool IsShortColourKeyword(int number);

// A display line appended to piece by piece, cut at 255 bytes as appends
// to a Line are, and with `merge` its colour sequences merged as they are
// written. When no ESC comes with the text, so that each ESC begins a code
// appended as a whole, the line is then the one that the same appends and
// MergeColourSequences after them give: see note [merging as written].
// Every token appends, so the appends are inline. With kMayReachMax false
// the appends are known never to reach 255 bytes, and are not cut.
template <bool kMayReachMax>
class MergingLineOf {
 public:
  // Appends to the line that `out` builds, after what it holds.
  MergingLineOf(LineBuilder out, bool merge) : out_(out), written_(out.size()), merge_(merge) {}

  // The n bytes at p, which have kSlack readable bytes past them. Between
  // two tokens there is often no text, as often as some: an empty text is
  // appended like any other, without a branch.
  void AppendText(const char* p, size_t n) {
    // Merges only shorten the line, so it holds at most written_ bytes, and
    // the cut at written_ keeps it within its maximum.
    size_t take = Take(n);
    out_.AppendRunWithin(p, take);
    written_ += take;
  }

  // A token's code, which has kSlack readable bytes past its end, and
  // whether it is a short colour sequence. An empty code changes nothing.
  void AppendCode(std::string_view code, bool short_colour) {
    size_t n = code.size();
    size_t take = Take(n);
    written_ += take;
    bool colour = merge_ & short_colour & (take == n);
    // Joined to the short colour sequence before it, the code loses its
    // ESC "[" and that sequence's "m" becomes ";". Which of the two comes
    // follows no pattern, so both are written alike, without a branch: the
    // byte at `last` is ";" when joined, else the code's own first byte
    // (or, for an empty code, a byte past the end of the line).
    bool join = colour & (out_.size() == colour_end_);
    size_t last = out_.size() - join;
    out_.AppendWideWithin(code.data() + 2 * join, take - 2 * join);
    out_.bytes()[last] = static_cast<char>(code[0] + join * (';' - code[0]));
    // A joined sequence is not short: no end, npos, for it.
    colour_end_ = colour ? out_.size() | (0 - static_cast<size_t>(join)) : colour_end_;
  }

  size_t size() const { return out_.size(); }

  // Gives the line its size.
  void Finish() { out_.Finish(); }

 private:
  size_t Take(size_t n) const {
    if (!kMayReachMax) return n;
    return n < Line::kMax - written_ ? n : Line::kMax - written_;
  }

  LineBuilder out_;
  size_t written_;  // bytes appended, counted as if none were merged
  bool merge_;
  // Where the last short colour sequence not merged ends. The line ends
  // there when nothing came after it but empty texts and codes: every other
  // append makes the line longer, and none makes it shorter.
  size_t colour_end_ = Line::npos;
};

using MergingLine = MergingLineOf<true>;
