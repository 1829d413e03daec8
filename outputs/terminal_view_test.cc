#include "outputs/terminal_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/key_source.h"
#include "base/text_sink.h"
#include "screen/player.h"
#include "test_helpers.h"

namespace {

#define ENTER ESC "[?1049h"
#define LEAVE ESC "[?1049l"
#define ROW_END "<sgr>" ESC "[K"

// Keys typed in advance: `keys` one at each prompt, `polled` one at each
// poll of a paced view, which otherwise waits out its time at once.
class TypedKeys : public KeySource {
 public:
  // Keys of a byte each.
  explicit TypedKeys(const std::string& keys, const std::string& polled = "")
      : TypedKeys(Bytes(keys), Bytes(polled)) {}
  TypedKeys(std::vector<std::string> keys, std::vector<std::string> polled)
      : keys_(std::move(keys)), polled_(std::move(polled)) {}
  bool ReadKey(std::string* key) override {
    ++read_;
    interrupt_at_read_ = interrupt_;
    stop_texts_at_read_ = stop_texts_;
    drawn_since_interrupt_text_ = out_ && out_->size() > out_at_interrupt_text_;
    return Take(&keys_, key);
  }
  bool PollKey(int timeout_ms, std::string* key) override {
    ++polls_;
    if (Take(&polled_, key)) return true;
    waited_ms_ += timeout_ms;
    return false;
  }
  void SetInterruptText(std::string_view text) override {
    interrupt_ = text;
    out_at_interrupt_text_ = out_ ? out_->size() : 0;
  }
  void SetStopTexts(std::string_view leave, std::string_view enter,
                    std::string_view redraw) override {
    stop_texts_ = {std::string(leave), std::string(enter), std::string(redraw)};
  }

  int read_ = 0;
  int polls_ = 0;
  int waited_ms_ = 0;
  std::string interrupt_ = "unset";
  std::string interrupt_at_read_;  // as it was when the view waited last
  // The console writes out what came before an interrupt text is set; what
  // is written after shows with the wait, once no key typed is echoed.
  const std::string* out_ = nullptr;
  size_t out_at_interrupt_text_ = 0;
  bool drawn_since_interrupt_text_ = false;  // when the view waited last
  // leave, enter and redraw, as they are set and as they were when the
  // view waited last
  std::vector<std::string> stop_texts_ = {"unset"}, stop_texts_at_read_;

 private:
  static std::vector<std::string> Bytes(const std::string& keys) {
    std::vector<std::string> each;
    for (char key : keys) each.emplace_back(1, key);
    return each;
  }
  static bool Take(std::vector<std::string>* keys, std::string* key) {
    if (keys->empty()) return false;
    *key = keys->front();
    keys->erase(keys->begin());
    return true;
  }
  std::vector<std::string> keys_, polled_;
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
            TerminalView::Size terminal = {80, 25}, int baud = 0, int columns = 40) {
  std::string out, notices;
  StringSink sink(&out), notice_sink(&notices);
  TerminalView view(&sink, keys, &notice_sink, terminal, baud);
  keys->out_ = &out;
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
  EXPECT_TRUE(keys.drawn_since_interrupt_text_);
  // Stopped (Ctrl-Z) at the prompt, the view leaves the alternate screen
  // with the colours reset; going on, it enters it again, blank, and draws
  // every row and the cursor as they stood. Once the file has ended, a stop
  // has nothing to do.
  ASSERT_EQ(keys.stop_texts_at_read_.size(), 3u);
  EXPECT_EQ(Readable(keys.stop_texts_at_read_[0]), "<sgr>" LEAVE);
  EXPECT_EQ(keys.stop_texts_at_read_[1], ENTER);
  EXPECT_EQ(Readable(keys.stop_texts_at_read_[2]),
            ESC "[1;1H<sgr>one" ROW_END ESC "[2;1H<sgr>twoPress any key to continue..." ROW_END ESC
                "[3;1H" ROW_END ESC "[2;32H");
  EXPECT_EQ(keys.stop_texts_, (std::vector<std::string>{"", "", ""}));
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
  EXPECT_EQ(Occurrences(out, "first"), 2u) << out;
  size_t second = out.find(ESC "[2;1H", out.find(ESC "[2;1H") + 1);
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_EQ(out.substr(second, out.find(LEAVE) - second),
            ESC "[2;1H<sgr>newPress any key to continue..." ROW_END ESC "[2;32H");
  EXPECT_EQ(Occurrences(out, ENTER), 1u) << out;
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
      {{20, 25}, "the terminal is 20 columns wide, the caller's screen 40: showing what fits\n"},
      {{80, 2}, "the terminal is 2 rows high, the caller's screen 3: showing what fits\n"},
      {{20, 2},
       "the terminal is 20 columns by 2 rows, the caller's screen 40 by 3: showing "
       "what fits\n"},
      // One of a kind is said in the singular.
      {{1, 25}, "the terminal is 1 column wide, the caller's screen 40: showing what fits\n"},
      {{80, 1}, "the terminal is 1 row high, the caller's screen 3: showing what fits\n"},
      {{1, 1},
       "the terminal is 1 column by 1 row, the caller's screen 40 by 3: showing what fits\n"},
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
    std::vector<std::string> keys, polled;
    int baud;
    bool shown_after;  // the text after the stop reaches the screen
  } cases[] = {
      {{"q"}, {}, 0, false},
      {{"Q"}, {}, 0, false},
      {{ESC}, {}, 0, false},
      {{"n"}, {}, 0, true},  // only MORE takes n for no
      {{}, {}, 0, true},     // no key left: the file goes on
      // A key that sends an escape sequence answers as any key does.
      {{ESC "[A"}, {}, 0, true},
      {{ESC "OP"}, {}, 0, true},
      {{ESC "[15~"}, {}, 0, true},
      {{ESC "q"}, {}, 0, true},  // Alt-q
      // Paced, a key read while the bytes come.
      {{" "}, {"q"}, 1200, false},
      {{" "}, {ESC}, 1200, false},
      {{" "}, {"x"}, 1200, true},
      {{" "}, {ESC "[B"}, 1200, true},
  };
  for (const auto& c : cases) {
    TypedKeys keys(c.keys, c.polled);
    std::string out = View({"a\x01"
                            "b...........after"},
                           &keys, {80, 25}, c.baud)
                          .out;
    std::string typed = c.keys.empty() ? "" : c.keys[0];
    EXPECT_EQ(out.find("after") != std::string::npos, c.shown_after)
        << Hex(typed) << " " << Hex(c.polled.empty() ? "" : c.polled[0]) << "\n"
        << out;
  }
}

TEST(TerminalView, PacedTheBytesTakeTheirTimeAndEachFrameDrawsWhatChanged) {
  // 1200 bits a second: 120 bytes, four to a frame of a thirtieth.
  TypedKeys keys("");
  const std::string row = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string out = View({"top\r\n" + row}, &keys, {80, 25}, 1200).out;
  int owed_ms = (5 + 36) * 1000 / 120;
  EXPECT_LE(keys.waited_ms_, owed_ms);
  EXPECT_GT(keys.waited_ms_, owed_ms - 34);
  // The second row grows frame by frame, with the cursor after it, and the
  // first, which does not change, is drawn once there.
  for (size_t n = 4; n <= row.size(); n += 4)
    EXPECT_NE(out.find(ESC "[2;1H<sgr>" + row.substr(0, n) + ROW_END ESC "[2;" +
                       std::to_string(n + 1) + "H"),
              std::string::npos)
        << n << "\n"
        << out;
  EXPECT_EQ(Occurrences(out.substr(0, out.find(LEAVE)), "top"), 1u) << out;
  EXPECT_EQ(out.substr(out.find(LEAVE)), LEAVE "<sgr>top" ROW_END "\n<sgr>" + row + ROW_END "\n");
}

TEST(TerminalView, PacedAKeyShowsTheRestOfTheScreenAtOnceAndThePaceGoesOn) {
  TypedKeys keys("", " ");
  const std::string first(36, 'a'), second(24, 'b');
  std::string out = View({first + "\x0c" + second}, &keys, {80, 25}, 1200).out;
  // The first frame finds the key: the rest of the first screen shows at
  // its clear, without a wait; the second takes its time.
  EXPECT_NE(out.find(ESC "[1;1H<sgr>" + first + ROW_END), std::string::npos) << out;
  EXPECT_LT(out.find(first + ROW_END), out.find("bbbb")) << out;
  int second_ms = 24 * 1000 / 120;
  EXPECT_LE(keys.waited_ms_, second_ms);
  EXPECT_GT(keys.waited_ms_, second_ms - 34);
}
