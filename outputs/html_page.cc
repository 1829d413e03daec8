#include "outputs/html_page.h"

#include <stdio.h>

#include <algorithm>
#include <cstdint>

#include "art/cp437.h"
#include "base/base64.h"
#include "base/counted.h"
#include "base/printable.h"
#include "base/text_sink.h"
#include "vocab/colours.h"
#include "vocab/exact_colour.h"

namespace {

// Box-drawing and block characters join only in a font that has them all at
// one width and the full line height; these have, on the common systems.
const char kFonts[] =
    "\"DejaVu Sans Mono\", \"Cascadia Mono\", Consolas, \"Lucida Console\", Menlo, "
    "\"Liberation Mono\", \"Noto Sans Mono\", monospace";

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
  if (c < 0x80) {
    char text = static_cast<char>(c);
    AppendEscaped(std::string_view(&text, 1), out);
  } else {
    AppendUtf8(c, out);
  }
}

// A colour beyond the 16 is named in the span's style, over the class that
// names the nearest of them.
void AppendExactStyle(const ExactColours& exact, std::string* out) {
  std::string style;
  auto add = [&style](const char* property, const ExactColour& colour) {
    if (!colour.given()) return;
    char rule[32];
    snprintf(rule, sizeof rule, "%s%s:#%02x%02x%02x", style.empty() ? "" : ";", property,
             colour.rgb.r, colour.rgb.g, colour.rgb.b);
    style += rule;
  };
  add("color", exact.foreground());
  add("background", exact.background());
  if (!style.empty()) *out += " style=\"" + style + "\"";
}

// The rules of the cells. With the PC's font the cells are its cells, whole
// CSS pixels, so that backgrounds meet without a seam and a glyph stays in
// its row; without it, rows are one character high and cells one wide.
std::string CellStyle(const PageFont* font, int scale) {
  if (!font)
    return std::string("font-size:16px;line-height:1;font-family:") + kFonts +
           "}"
           ".screen>div{height:1em;white-space:pre}"
           ".screen span{display:inline-block;height:1em;vertical-align:top}";
  std::string height = std::to_string(font->cell_height * scale) + "px";
  std::string css = "font-size:" + std::to_string(font->pixel_size * scale) +
                    "px;line-height:" + height + ";font-family:PC";
  if (font->spacing) css += ";letter-spacing:" + std::to_string(font->spacing * scale) + "px";
  css += "}.screen>div{height:" + height + ";white-space:pre}" +
         ".screen span{display:inline-block;height:" + height + ";vertical-align:top}";
  return css;
}

std::string Style(const PageFont* font, int scale) {
  std::string css;
  if (font)
    css += "@font-face{font-family:PC;src:url(data:font/ttf;base64," + Base64(font->file) +
           ") format(\"truetype\")}";
  css +=
      "body{margin:24px;background:#1e1e1e;color:#ddd;font-family:sans-serif}"
      "h1{font-size:18px;font-weight:normal;margin:24px 0 8px}"
      ".sauce{font-size:14px;margin:0 0 8px;color:#bbb}"
      "footer{font-size:12px;color:#999}"
      "figure{margin:0 0 24px}"
      "figcaption{font-size:14px;margin-top:6px;color:#bbb}"
      ".screen{display:inline-block;margin:0;padding:8px;background:#000;";
  css += CellStyle(font, scale);
  css +=
      ".k{animation:blink 1s steps(1) infinite}"
      "@keyframes blink{50%{color:transparent}}"
      ".m{position:relative;outline:2px solid #ff0;outline-offset:-2px}"
      ".m::after{content:attr(data-mark);position:absolute;left:100%;top:-0.9em;z-index:1;"
      "padding:0 3px;font:bold 10px/1.3 sans-serif;color:#000;background:#ff0;white-space:nowrap}";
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

HtmlPage::HtmlPage(TextSink* out, std::string_view title, const PageFont* font, int scale)
    : out_(out) {
  if (font) credit_ = font->credit;
  std::string head =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"generator\" content=\"korvaview\">\n<title>";
  AppendEscaped(Printable(title), &head);
  head += "</title>\n<style>\n";
  head += Style(font, scale);
  head += "\n</style>\n</head>\n<body>\n";
  out_->Write(head);
}

void HtmlPage::FileBegins(std::string_view name) {
  std::string heading = "<section>\n<h1>";
  AppendEscaped(Printable(name), &heading);
  heading += "</h1>\n";
  out_->Write(heading);
  screens_ = 0;
}

void HtmlPage::FileInfo(const SauceRecord& record) {
  std::string byline = SauceByline(record);
  if (byline.empty()) return;
  std::string html = "<p class=\"sauce\">";
  AppendEscaped(byline, &html);
  html += "</p>\n";
  out_->Write(html);
}

void HtmlPage::OpenScreen() {
  if (screen_open_) return;
  screen_open_ = true;
  ++screens_;
  out_->Write("<figure>\n<div class=\"screen\">\n");
}

void HtmlPage::RowScrolled(const ScreenRow& row) { WriteRow(row); }

// Each run of cells in one colour is one span; a marked cell is a span of
// its own that carries the mark.
void HtmlPage::WriteRow(const ScreenRow& row) {
  OpenScreen();
  std::string html = "<div>";
  auto mark_at = [this](size_t column) -> const MarkKind* {
    auto found = cells_.find({row_, static_cast<int>(column)});
    return found == cells_.end() ? nullptr : &found->second;
  };
  size_t i = 0;
  while (i < row.size()) {
    const Cell& first = row[i];
    const MarkKind* mark = mark_at(i);
    size_t end = i + 1;
    if (!mark)
      while (end < row.size() && row[end].foreground == first.foreground &&
             row[end].background == first.background && row[end].blink == first.blink &&
             row[end].exact == first.exact && !mark_at(end))
        ++end;
    char open[48];
    snprintf(open, sizeof open, "<span class=\"f%d b%d%s%s\"", first.foreground, first.background,
             first.blink ? " k" : "", mark ? " m" : "");
    html += open;
    AppendExactStyle(first.exact, &html);
    if (mark) {
      html += " data-mark=\"";
      html += MarkName(*mark);
      html += "\" title=\"";
      html += kMarkTexts[static_cast<int>(*mark)].title;
      html += "\"";
    }
    html += '>';
    for (; i < end; ++i) AppendCharacter(row[i].byte, &html);
    html += "</span>";
  }
  html += "</div>\n";
  out_->Write(html);
  cells_.erase(cells_.lower_bound({row_, 0}), cells_.lower_bound({row_ + 1, 0}));
  ++row_;
}

// A long file without a clear screen stops at every screenful: each stop is
// marked, and the caption lists the first few.
void HtmlPage::Marked(const Mark& mark) {
  const size_t kListed = 10;
  if (listed_.size() < kListed) listed_.push_back(mark);
  ++marks_;
  cells_.emplace(std::make_pair(mark.row, mark.column), mark.kind);
}

void HtmlPage::ScreenEnds(const Screen& screen, ScreenEnd end) {
  int64_t scrolled = row_;
  // The screen, or the page that grew down to its last row that shows.
  int rows = std::max(screen.screen_rows(), screen.LastRowShown() + 1);
  for (int r = 0; r < rows; ++r) WriteRow(screen.Row(r));
  std::string caption = "</div>\n<figcaption>Screen ";
  caption += std::to_string(screens_);
  for (const Mark& mark : listed_) {
    caption += mark.kind == MarkKind::kBell ? "; rings the bell" : "; waits for a key";
    caption += " at row " + std::to_string(mark.row + 1) + ", column " +
               std::to_string(mark.column + 1) + " (" + MarkName(mark.kind) + ")";
  }
  if (marks_ > listed_.size())
    caption += "; " + Counted(static_cast<int64_t>(marks_ - listed_.size()), "more mark");
  if (scrolled > 0) caption += "; " + Counted(scrolled, "row") + " scrolled off its top";
  caption += end == ScreenEnd::kClear ? "; then the screen is cleared." : "; the end of the file.";
  caption += "</figcaption>\n</figure>\n";
  out_->Write(caption);
  listed_.clear();
  marks_ = 0;
  cells_.clear();
  row_ = 0;
  screen_open_ = false;
}

void HtmlPage::FileEnds() { out_->Write("</section>\n"); }

void HtmlPage::Finish() {
  std::string end;
  if (!credit_.empty()) {
    end += "<footer>";
    AppendEscaped(credit_, &end);
    end += "</footer>\n";
  }
  end += "</body>\n</html>\n";
  out_->Write(end);
}
