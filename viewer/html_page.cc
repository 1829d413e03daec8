/*
 * Builds one HTML document by appending to the caller's string while a screen is played. The
 * constructor writes the head, each file becomes a section and each screen a figure inside it, and
 * Finish closes the body. Rows that scroll off are written at once, and ScreenEnds adds those
 * still on the screen, so a figure shows the scrolled rows above the final ones. A mark has to
 * arrive before its row is written, for it waits in cells_ until WriteRow comes to that row.
 */
#include "viewer/html_page.h"

#include <stdio.h>

#include "viewer/cp437.h"
#include "vocab/colours.h"

namespace {

// Box-drawing and block characters join only in a font that has them all at
// one width and the full line height; these have, on the common systems.
const char kFonts[] =
    "\"DejaVu Sans Mono\", \"Cascadia Mono\", Consolas, \"Lucida Console\", Menlo, "
    "\"Liberation Mono\", \"Noto Sans Mono\", monospace";

// Both texts go into attributes unescaped, so they must hold no double quote or ampersand.
struct MarkText {
  const char* name;
  const char* title;
};

// By MarkKind.
const MarkText kMarkTexts[] = {
    {"PAUSE", "PAUSE: the BBS waits for a key here"},
    {"MORE", "MORE: a screenful; the BBS asks whether to go on"},
    {"BELL", "BELL: the caller's terminal beeps here"},
};

const char* MarkName(MarkKind kind) { return kMarkTexts[static_cast<int>(kind)].name; }

// Works byte by byte, which leaves UTF-8 whole: the bytes of its longer sequences are all 0x80 or
// above and match none of these four.
void AppendEscaped(std::string_view text, std::string* out) {
  for (char c : text) {
    if (c == '&')
      *out += "&amp;";
    else if (c == '<')
      *out += "&lt;";
    else if (c == '>')
      *out += "&gt;";
    else if (c == '"')
      *out += "&quot;";
    else
      *out += c;
  }
}

void AppendCharacter(unsigned char byte, std::string* out) {
  char32_t c = Cp437Character(byte);
  // A no-break space would not be copied out of the page as a blank.
  if (c == 0xA0) c = U' ';
  // Only ASCII can need escaping. Byte 0xDB, the full block U+2588, goes the other way and becomes
  // three bytes of UTF-8.
  if (c < 0x80) {
    char text = static_cast<char>(c);
    AppendEscaped(std::string_view(&text, 1), out);
  } else {
    AppendUtf8(c, out);
  }
}

std::string Style() {
  std::string css =
      "body{margin:24px;background:#1e1e1e;color:#ddd;font-family:sans-serif}"
      "h1{font-size:18px;font-weight:normal;margin:24px 0 8px}"
      "figure{margin:0 0 24px}"
      "figcaption{font-size:14px;margin-top:6px;color:#bbb}"
      // Rows one cell high, cells one character wide: the background of each
      // run fills its cells with no gap between rows.
      ".screen{display:inline-block;margin:0;padding:8px;background:#000;"
      "font-size:16px;line-height:1;font-family:";
  css += kFonts;
  css +=
      "}"
      ".screen>div{height:1em;white-space:pre}"
      ".screen span{display:inline-block;height:1em;vertical-align:top}"
      ".k{animation:blink 1s steps(1) infinite}"
      "@keyframes blink{50%{color:transparent}}"
      ".m{position:relative;outline:2px solid #ff0;outline-offset:-2px}"
      ".m::after{content:attr(data-mark);position:absolute;left:100%;top:-0.9em;z-index:1;"
      "padding:0 3px;font:bold 10px/1.3 sans-serif;color:#000;background:#ff0;white-space:nowrap}";
  // The longest rule, for a two-digit colour, takes 43 characters and the closing NUL.
  char rule[64];
  for (int i = 0; i < 16; ++i) {
    const Rgb& c = kPalette[i];
    snprintf(rule, sizeof rule, ".f%d{color:#%02x%02x%02x}.b%d{background:#%02x%02x%02x}", i, c.r,
             c.g, c.b, i, c.r, c.g, c.b);
    css += rule;
  }
  return css;
}

}  // namespace

// The string is kept by pointer and must outlive the page.
HtmlPage::HtmlPage(std::string* out, std::string_view title) : out_(out) {
  *out_ +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"generator\" content=\"korvaview\">\n<title>";
  AppendEscaped(title, out_);
  *out_ += "</title>\n<style>\n";
  *out_ += Style();
  *out_ += "\n</style>\n</head>\n<body>\n";
}

void HtmlPage::FileBegins(std::string_view name) {
  *out_ += "<section>\n<h1>";
  AppendEscaped(name, out_);
  *out_ += "</h1>\n";
  // Captions number the screens from 1 again in each file.
  screens_ = 0;
}

void HtmlPage::OpenScreen() {
  // WriteRow calls this for every row; only the first row of a screen opens the figure.
  if (screen_open_) return;
  screen_open_ = true;
  ++screens_;
  *out_ += "<figure>\n<div class=\"screen\">\n";
}

void HtmlPage::RowScrolled(const ScreenRow& row) { WriteRow(row); }

// Each run of cells in one colour is one span; a marked cell is a span of
// its own that carries the mark.
void HtmlPage::WriteRow(const ScreenRow& row) {
  OpenScreen();
  *out_ += "<div>";
  // row_ counts from the top of the figure, scrolled rows included, and a mark's row must be
  // counted the same way to be found.
  auto mark_at = [this](size_t column) -> const MarkKind* {
    auto found = cells_.find({row_, static_cast<int>(column)});
    return found == cells_.end() ? nullptr : &found->second;
  };
  size_t i = 0;
  while (i < row.size()) {
    const Cell& first = row[i];
    const MarkKind* mark = mark_at(i);
    size_t end = i + 1;
    // A marked cell stays alone, and a plain run stops before one: ten cells of one colour with a
    // mark at column 4 become three spans, columns 0 to 3, 4, and 5 to 9.
    if (!mark)
      while (end < row.size() && row[end].foreground == first.foreground &&
             row[end].background == first.background && row[end].blink == first.blink &&
             !mark_at(end))
        ++end;
    char open[48];
    snprintf(open, sizeof open, "<span class=\"f%d b%d%s%s\"", first.foreground, first.background,
             first.blink ? " k" : "", mark ? " m" : "");
    *out_ += open;
    if (mark) {
      *out_ += " data-mark=\"";
      *out_ += MarkName(*mark);
      *out_ += "\" title=\"";
      *out_ += kMarkTexts[static_cast<int>(*mark)].title;
      *out_ += "\"";
    }
    *out_ += '>';
    for (; i < end; ++i) AppendCharacter(row[i].byte, out_);
    *out_ += "</span>";
  }
  *out_ += "</div>\n";
  // Drops the marks of the row just written, from its column 0 up to the start of the next row.
  cells_.erase(cells_.lower_bound({row_, 0}), cells_.lower_bound({row_ + 1, 0}));
  ++row_;
}

// A long file without a clear screen stops at every screenful: each stop is
// marked, and the caption lists the first few.
void HtmlPage::Marked(const Mark& mark) {
  const size_t kListed = 10;
  // marks_ counts on after the list is full: 13 marks give ten in the caption and "; 3 more
  // marks".
  if (listed_.size() < kListed) listed_.push_back(mark);
  ++marks_;
  cells_.emplace(std::make_pair(mark.row, mark.column), mark.kind);
}

void HtmlPage::ScreenEnds(const Screen& screen, ScreenEnd end) {
  // Taken before the loop, because WriteRow raises row_; until then it holds only the rows that
  // RowScrolled wrote.
  int scrolled = row_;
  for (int r = 0; r < screen.rows(); ++r) WriteRow(screen.Row(r));
  *out_ += "</div>\n<figcaption>Screen ";
  *out_ += std::to_string(screens_);
  // Marks count from 0 and the caption from 1, so row 0, column 4 reads "row 1, column 5".
  for (const Mark& mark : listed_) {
    *out_ += mark.kind == MarkKind::kBell ? "; rings the bell" : "; waits for a key";
    *out_ += " at row " + std::to_string(mark.row + 1) + ", column " +
             std::to_string(mark.column + 1) + " (" + MarkName(mark.kind) + ")";
  }
  if (marks_ > listed_.size())
    *out_ += "; " + std::to_string(marks_ - listed_.size()) + " more marks";
  if (scrolled > 0) *out_ += "; " + std::to_string(scrolled) + " rows scrolled off its top";
  *out_ += end == ScreenEnd::kClear ? "; then the screen is cleared." : "; the end of the file.";
  *out_ += "</figcaption>\n</figure>\n";
  // The next screen starts afresh: its rows and marks count from 0, and its first row opens a new
  // figure.
  listed_.clear();
  marks_ = 0;
  cells_.clear();
  row_ = 0;
  screen_open_ = false;
}

void HtmlPage::FileEnds() { *out_ += "</section>\n"; }

void HtmlPage::Finish() { *out_ += "</body>\n</html>\n"; }
