// libFuzzer target: any display file played on the previewer's screen and
// shown in all its outputs, the image in the PC's font and the terminal
// that waits among them (on a terminal smaller than many of the screens,
// and with no keys to come). The first two bytes give the columns and rows,
// and the second above them the terminal's kind; the third's top bit iCE
// colours, and the rest of it where the file is cut in two pieces, which
// must show the same as the whole. A SAUCE record at the file's end sets the
// screen, as in the program.

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <string_view>

#include "art/sauce.h"
#include "base/key_source.h"
#include "base/text_sink.h"
#include "outputs/html_page.h"
#include "outputs/pc_font.h"
#include "outputs/png_page.h"
#include "outputs/terminal_page.h"
#include "outputs/terminal_view.h"
#include "outputs/text_page.h"
#include "screen/player.h"
#include "screen/screen_setup.h"
#include "screen/terminal_rules.h"

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "property broken: %s\n", what);
  abort();
}

// A terminal at which nobody types.
class NoKeys : public KeySource {
 public:
  bool ReadKey(std::string*) override { return false; }
  bool PollKey(int, std::string*) override { return false; }
  void SetInterruptText(std::string_view) override {}
};

// Every output at once, and what must hold for whatever the file holds.
class Checking : public Presenter {
 public:
  Checking(int columns, int rows) : columns_(columns), rows_(rows) {}
  std::string page, text, terminal, view;

  void FileBegins(std::string_view name) override {
    Each([&](Presenter* p) { p->FileBegins(name); });
  }
  void RowScrolled(const ScreenRow& row) override {
    Require(static_cast<int>(row.size()) == columns_, "a scrolled row is as wide as the screen");
    ++scrolled_;
    Each([&](Presenter* p) { p->RowScrolled(row); });
  }
  void Marked(const Mark& mark) override {
    Require(mark.row >= scrolled_ && mark.row < scrolled_ + rows_, "a mark is on the screen");
    Require(mark.column >= 0 && mark.column < columns_, "a mark is in a column");
    Each([&](Presenter* p) { p->Marked(mark); });
  }
  bool Stop(const Screen& screen, StopKind kind) override {
    CheckScreen(screen);
    Each([&](Presenter* p) { p->Stop(screen, kind); });
    return true;
  }
  void ScreenEnds(const Screen& screen, ScreenEnd end) override {
    CheckScreen(screen);
    scrolled_ = 0;
    Each([&](Presenter* p) { p->ScreenEnds(screen, end); });
  }
  void FileEnds() override {
    Each([&](Presenter* p) { p->FileEnds(); });
  }
  void Finish() override { html_.Finish(); }

 private:
  template <typename F>
  void Each(F f) {
    f(&html_);
    f(&text_page_);
    f(&terminal_page_);
    f(&terminal_view_);
  }
  // A canvas's page grows, as far as its bound.
  void CheckScreen(const Screen& screen) {
    Require(screen.columns() == columns_ && screen.screen_rows() == rows_,
            "the screen keeps its size");
    Require(screen.rows() >= rows_ &&
                (screen.rows() == rows_ || int64_t{screen.rows()} * columns_ <= kMaxPageCells),
            "a page grows no further than its bound");
    Require(screen.cursor_row() >= 0 && screen.cursor_row() < screen.rows(),
            "the cursor is in a row");
    Require(screen.cursor_column() >= 0 && screen.cursor_column() < columns_,
            "the cursor is in a column");
  }

  int columns_, rows_;
  int64_t scrolled_ = 0;
  StringSink page_sink_{&page};
  StringSink text_sink_{&text};
  HtmlPage html_{&page_sink_, "fuzz"};
  TextPage text_page_{&text_sink_};
  StringSink terminal_sink_{&terminal};
  TerminalPage terminal_page_{&terminal_sink_};
  StringSink view_sink_{&view};
  NoKeys no_keys_;
  TerminalView terminal_view_{&view_sink_, &no_keys_, &view_sink_, {60, 20}};
};

struct Shown {
  std::string page, text, terminal, view, image;
};

// The installed VGA font, loaded once; none when fonts-pc is missing, and
// then the image is not drawn.
const PcFont* Font() {
  static PcFont font;
  static bool loaded = [] {
    std::string path, error;
    return FindPcFont(PcFontKind::kVga8x16, PcFontFolders(), &path, &error) &&
           font.Load(path, false, &error);
  }();
  return loaded ? &font : nullptr;
}

void Play(std::string_view first, std::string_view second, const ScreenSetup& setup,
          const TerminalRules& rules, Presenter* presenter) {
  CallerProfile profile;
  presenter->FileBegins("in");
  Player player(&profile, setup.columns, setup.rows, presenter, setup.ice, rules);
  if (player.Play(first)) player.Play(second);
  player.Finish();
  presenter->FileEnds();
}

// The image in the program's two passes: the rows counted are the rows drawn.
std::string Image(std::string_view first, std::string_view second, const ScreenSetup& setup,
                  const TerminalRules& rules) {
  std::string png;
  if (!Font()) return png;
  PngRowCounter counter;
  Play(first, second, setup, rules, &counter);
  StringPngSink sink(&png);
  PngPage page(Font(), 1, "fuzz", &sink);
  std::string error;
  Require(page.Begin(counter.columns(), counter.rows(), counter.exact_colours(), &error),
          "the image can begin");
  Play(first, second, setup, rules, &page);
  Require(page.End(&error), "the image has the rows counted");
  return png;
}

Shown Show(std::string_view first, std::string_view second, const ScreenSetup& setup,
           const TerminalRules& rules) {
  Checking checking(setup.columns, setup.rows);
  Play(first, second, setup, rules, &checking);
  checking.Finish();
  return {checking.page, checking.text, checking.terminal, checking.view,
          Image(first, second, setup, rules)};
}

// The kinds of terminal, the BBS caller's first.
const TerminalRules* const kKinds[] = {&kAnsiBbsTerminal, &kDosTerminal, &kVt100Terminal, &kCanvas};

// The screen as the program sets it up: the record at the file's end, when
// there is one, sets what the fuzzer's first bytes leave open.
ScreenSetup SetupOf(std::string_view display, SetupChoices choices) {
  size_t tail = display.size() < kSauceTailSize ? display.size() : kSauceTailSize;
  SauceRecord record;
  std::string reason;
  if (ReadSauce(display.substr(display.size() - tail), display.size(), &record, &reason) !=
      SauceStatus::kRecord)
    return SetupFor(choices, nullptr);
  Require(record.art_size <= display.size(), "the art ends inside the file");
  choices.columns = 0;  // as the record says, if it says
  ScreenSetup setup = SetupFor(choices, &record);
  Require(setup.columns >= 1 && setup.columns <= 1000, "a record's width fits a screen");
  Require(setup.rows >= 2 && setup.rows <= 1000, "a record's font has rows a screen can have");
  return setup;
}

// Plain text is UTF-8 through and through.
bool IsUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  SetupChoices choices;
  choices.columns = 1 + data[0] % 100;
  choices.rows = 2 + data[1] % 40;
  const TerminalRules& rules = *kKinds[data[1] / 40 % 4];
  choices.ice = data[2] >> 7;
  std::string_view display(reinterpret_cast<const char*>(data + 3), size - 3);
  ScreenSetup setup = SetupOf(display, choices);
  size_t cut = display.empty() ? 0 : (data[2] & 0x7F) % (display.size() + 1);
  Shown whole = Show(display, {}, setup, rules);
  Shown pieces = Show(display.substr(0, cut), display.substr(cut), setup, rules);
  Require(whole.page == pieces.page && whole.text == pieces.text &&
              whole.terminal == pieces.terminal && whole.view == pieces.view &&
              whole.image == pieces.image,
          "a file cut in two pieces shows as the whole");
  Require(IsUtf8(whole.text), "the text is UTF-8");
  return 0;
}
