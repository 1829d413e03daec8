// libFuzzer target: any display file played on the previewer's screen and
// shown in the outputs that need no font, the terminal that waits among them
// (on a terminal smaller than many of the screens, and with no keys to
// come). The first two bytes give the columns and rows;
// the third, where the rest is cut in two pieces, which must show the same
// as the whole.

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <string_view>

#include "base/key_source.h"
#include "base/text_sink.h"
#include "viewer/html_page.h"
#include "viewer/player.h"
#include "viewer/terminal_page.h"
#include "viewer/terminal_view.h"
#include "viewer/text_page.h"

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "property broken: %s\n", what);
  abort();
}

// A terminal at which nobody types.
class NoKeys : public KeySource {
 public:
  bool ReadKey(char*) override { return false; }
  bool PollKey(int, char*) override { return false; }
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
  void CheckScreen(const Screen& screen) {
    Require(screen.columns() == columns_ && screen.rows() == rows_, "the screen keeps its size");
    Require(screen.cursor_row() >= 0 && screen.cursor_row() < rows_, "the cursor is in a row");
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
  std::string page, text, terminal, view;
};

Shown Show(std::string_view first, std::string_view second, int columns, int rows) {
  CallerProfile profile;
  Checking checking(columns, rows);
  checking.FileBegins("in");
  Player player(&profile, columns, rows, &checking);
  if (player.Play(first)) player.Play(second);
  player.Finish();
  checking.FileEnds();
  checking.Finish();
  return {checking.page, checking.text, checking.terminal, checking.view};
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
  int columns = 1 + data[0] % 100;
  int rows = 2 + data[1] % 40;
  std::string_view display(reinterpret_cast<const char*>(data + 3), size - 3);
  size_t cut = display.empty() ? 0 : data[2] % (display.size() + 1);
  Shown whole = Show(display, {}, columns, rows);
  Shown pieces = Show(display.substr(0, cut), display.substr(cut), columns, rows);
  Require(whole.page == pieces.page && whole.text == pieces.text &&
              whole.terminal == pieces.terminal && whole.view == pieces.view,
          "a file cut in two pieces shows as the whole");
  Require(IsUtf8(whole.text), "the text is UTF-8");
  return 0;
}
