#include "viewer/terminal_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/key_source.h"
#include "base/text_sink.h"
#include "test_helpers.h"
#include "viewer/player.h"

namespace {

#define ENTER ESC "[?1049h"
#define LEAVE ESC "[?1049l"
#define ROW_END "<sgr>" ESC "[K"

// Keys typed in advance, one at each prompt.
class TypedKeys : public KeySource {
 public:
  explicit TypedKeys(std::string keys) : keys_(std::move(keys)) {}
  bool ReadKey(char* key) override {
    ++read_;
    interrupt_at_read_ = interrupt_;
    return Take(&keys_, key);
  }
  bool PollKey(int, char*) override { return false; }
  void SetInterruptText(std::string_view text) override { interrupt_ = text; }

  int read_ = 0;
  std::string interrupt_ = "unset";
  std::string interrupt_at_read_;  // as it was when the view waited last

 private:
  static bool Take(std::string* keys, char* key) {
    if (keys->empty()) return false;
    *key = (*keys)[0];
    keys->erase(0, 1);
    return true;
  }
  std::string keys_;
};

// SGR sequences as <sgr>, the rest as it is.
std::string Readable(const std::string& out) {
  std::string shown;
  for (size_t i = 0; i < out.size();) {
    size_t m = out.find('m', i);
    if (out.compare(i, 2, ESC "[") == 0 && m != std::string::npos &&
        out.find_first_not_of("0123456789;", i + 2) == m) {
      shown += "<sgr>";
      i = m + 1;
    } else {
      shown += out[i++];
    }
  }
  return shown;
}

struct Viewed {
  std::string out;      // readable
  std::string notices;  // as written
};

// What the view writes for the files `files` on a caller's screen of
// `columns` and 3 rows, with MORE off.
Viewed View(const std::vector<std::string>& files, TypedKeys* keys,
            TerminalView::Size terminal = {80, 25}, int columns = 40) {
  std::string out, notices;
  StringSink sink(&out), notice_sink(&notices);
  TerminalView view(&sink, keys, &notice_sink, terminal);
  CallerProfile profile;
  profile.Set("MORE", "No");
  for (const std::string& bytes : files) {
    view.FileBegins("in");
    Player player(&profile, columns, 3, &view);
    player.Play(bytes);
    player.Finish();
    view.FileEnds();
  }
  view.Finish();
  return {Readable(out), notices};
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(TerminalView, AStopDrawsInPlaceAndTheEndLeavesTheScreenOnTheNormalScreen) {
  TypedKeys keys(" ");
  std::string out = View({"one\r\ntwo\x01three"}, &keys).out;
  EXPECT_EQ(keys.read_, 1);
  // At the stop: the alternate screen, each row at its place, and the cursor
  // where the caller's waits, after the prompt. At the end: the normal
  // screen again, and the screen as it stood last on it, with the prompt
  // taken away, a line each.
  EXPECT_EQ(out, ENTER ESC "[1;1H<sgr>one" ROW_END ESC
                           "[2;1H<sgr>twoPress any key to continue..." ROW_END ESC "[2;32H" LEAVE
                           "<sgr>one" ROW_END "\n<sgr>twothree" ROW_END "\n");
  // Ended by a signal or a failure at the stop, the run would leave the
  // screen as it stood on the normal screen; ended from now on, there is
  // nothing left to do.
  EXPECT_EQ(Readable(keys.interrupt_at_read_),
            LEAVE "<sgr>one" ROW_END "\n<sgr>twoPress any key to continue..." ROW_END "\n");
  EXPECT_EQ(keys.interrupt_, "");
}

TEST(TerminalView, EachDrawingWritesOnlyTheRowsThatChanged) {
  TypedKeys keys("  ");
  std::string out = View({"first\r\nsecond\x01\x0c"
                          "first\r\nnew\x01"},
                         &keys)
                        .out;
  EXPECT_EQ(keys.read_, 2);
  // The second screen's first row is the first's: it is drawn once on the
  // alternate screen and once on the normal one. The second row is drawn
  // over what the clear left, and the cursor goes after the prompt.
  EXPECT_EQ(Count(out, "first"), 2u) << out;
  size_t second = out.find(ESC "[2;1H", out.find(ESC "[2;1H") + 1);
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_EQ(out.substr(second, out.find(LEAVE) - second),
            ESC "[2;1H<sgr>newPress any key to continue..." ROW_END ESC "[2;32H");
  EXPECT_EQ(Count(out, ENTER), 1u) << out;
  EXPECT_GT(out.find('\n'), out.find(LEAVE)) << out;  // no line end on the alternate screen
}

TEST(TerminalView, AFileThatNeverWaitsIsOnlyLeftOnTheNormalScreen) {
  TypedKeys keys("");
  // Two files: the last screen of each, the second below a rule.
  std::string out = View({"a\x0c"
                          "b",
                          "c"},
                         &keys)
                        .out;
  std::string rule;
  for (int i = 0; i < 40; ++i) rule += "\u2500";
  EXPECT_EQ(out, "<sgr>b" ROW_END "\n<sgr>" + rule + "<sgr>\n<sgr>c" ROW_END "\n");
}

TEST(TerminalView, OnASmallTerminalWhatFitsFromTheTopLeftAndANoticeOnce) {
  const struct {
    TerminalView::Size terminal;
    std::string notice;
  } cases[] = {
      {{40, 3}, ""},
      {{20, 25},
       "korvaview: the terminal is 20 columns wide, the caller's screen 40: showing what fits\n"},
      {{80, 2},
       "korvaview: the terminal is 2 rows high, the caller's screen 3: showing what fits\n"},
      {{20, 2},
       "korvaview: the terminal is 20 columns by 2 rows, the caller's screen 40 by 3: showing "
       "what fits\n"},
  };
  const std::string wide = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";  // all 40 columns
  for (const auto& c : cases) {
    TypedKeys keys("  ");
    // Two files of the same screen: one notice.
    Viewed viewed = View({wide + "second\r\nthird\x01", wide + "x\x01"}, &keys, c.terminal);
    std::string what = std::to_string(c.terminal.columns) + "x" + std::to_string(c.terminal.rows);
    EXPECT_EQ(viewed.notices, c.notice) << what;
    EXPECT_EQ(keys.read_, 2) << what;
    // The characters between two cursor moves or line ends, and the rows the
    // cursor goes to.
    std::string out = viewed.out;
    size_t longest = 0;
    int lowest = 0;
    for (size_t at = 0; at < out.size();) {
      size_t next = out.find_first_of("\n" ESC, at);
      std::string piece = out.substr(at, next - at);
      for (size_t sgr; (sgr = piece.find("<sgr>")) != std::string::npos;) piece.erase(sgr, 5);
      longest = std::max(longest,
                         static_cast<size_t>(std::count_if(piece.begin(), piece.end(), [](char b) {
                           return (static_cast<unsigned char>(b) & 0xC0) != 0x80;
                         })));
      if (next == std::string::npos) break;
      if (out[next] == '\n') {
        at = next + 1;
        continue;
      }
      size_t end = out.find_first_not_of("0123456789;?", next + 2);
      ASSERT_NE(end, std::string::npos) << what << "\n" << out;
      if (out[end] == 'H') lowest = std::max(lowest, atoi(out.c_str() + next + 2));
      at = end + 1;
    }
    EXPECT_LE(longest, static_cast<size_t>(c.terminal.columns)) << what << "\n" << out;
    EXPECT_LE(lowest, c.terminal.rows) << what << "\n" << out;
    // What fits of the top row, and no erase after a row as wide as the
    // terminal, where it would take the last cell.
    std::string top = "<sgr>" + wide.substr(0, std::min(40, c.terminal.columns)) + "<sgr>";
    EXPECT_NE(out.find(ESC "[1;1H" + top + (c.terminal.columns > 40 ? ESC "[K" : "") + ESC "["),
              std::string::npos)
        << what << "\n"
        << out;
  }
}

TEST(TerminalView, KeysThatStopTheFile) {
  const struct {
    std::string keys;
    bool shown_after;  // the text after the stop reaches the screen
  } cases[] = {
      {"q", false},
      {"\x1b", false},
      {"n", true},  // only MORE takes n for no
      {"", true},   // no key left: the file goes on
  };
  for (const auto& c : cases) {
    TypedKeys keys(c.keys);
    std::string out = View({"a\x01"
                            "after"},
                           &keys)
                          .out;
    EXPECT_EQ(out.find("after") != std::string::npos, c.shown_after) << Hex(c.keys) << "\n" << out;
  }
}
