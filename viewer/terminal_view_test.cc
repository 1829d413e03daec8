#include "viewer/terminal_view.h"

#include <gtest/gtest.h>

#include <string>

#include "base/key_source.h"
#include "base/text_sink.h"
#include "test_helpers.h"
#include "viewer/player.h"

namespace {

// Keys typed in advance, as a caller would at each prompt.
class TypedKeys : public KeySource {
 public:
  explicit TypedKeys(std::string keys) : keys_(std::move(keys)) {}
  bool ReadKey(char* key) override {
    if (keys_.empty()) return false;
    *key = keys_[0];
    keys_.erase(0, 1);
    ++read_;
    return true;
  }
  bool PollKey(int, char*) override { return false; }
  void SetInterruptText(std::string_view text) override { interrupt_ = text; }
  int read_ = 0;
  std::string interrupt_ = "unset";

 private:
  std::string keys_;
};

// What the view writes for `bytes` on a screen of 40 columns and 3 rows,
// with SGR sequences shown as <sgr> and the rest as it is.
std::string View(std::string_view bytes, KeySource* keys, bool redraw) {
  std::string out;
  StringSink sink(&out);
  TerminalView view(&sink, keys, redraw);
  CallerProfile profile;
  profile.Set("MORE", "No");
  Player player(&profile, 40, 3, &view);
  player.Play(bytes);
  player.Finish();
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

}  // namespace

TEST(TerminalView, AStopDrawsTheScreenAndTheEndDrawsItAgainOverIt) {
  TypedKeys keys(" ");
  std::string shown = View(
      "one\r\ntwo\x01"
      "three",
      &keys, /*redraw=*/true);
  EXPECT_EQ(keys.read_, 1);
  // At the stop: both rows, the prompt on the second, then the cursor up
  // to where the caller's waits, after the prompt.
  const std::string row_end = "<sgr>" ESC "[K\n";
  std::string at_stop = "<sgr>one" + row_end + "<sgr>twoPress any key to continue..." + row_end +
                        ESC "[1A" ESC "[32G";
  ASSERT_EQ(shown.substr(0, at_stop.size()), at_stop) << shown;
  // At the end: back to the first line of the drawing, the screen with the
  // prompt taken away, and what was left of the longer drawing erased.
  EXPECT_EQ(shown.substr(at_stop.size()),
            "\r" ESC "[1A<sgr>one" + row_end + "<sgr>twothree" + row_end + ESC "[J");
  // Interrupted at the prompt, the shell's prompt would come below.
  EXPECT_EQ(keys.interrupt_, "");
}

TEST(TerminalView, WithoutRoomToRedrawEachDrawingFollowsTheLast) {
  TypedKeys keys(" ");
  std::string shown = View(
      "a\x01"
      "b",
      &keys, /*redraw=*/false);
  EXPECT_EQ(shown.find('\r'), std::string::npos) << shown;
  EXPECT_EQ(shown.find(ESC "[J"), std::string::npos) << shown;
  EXPECT_EQ(keys.read_, 1);
}

TEST(TerminalView, KeysThatStopTheFile) {
  const struct {
    std::string bytes, keys;
    bool shown_after;  // the text after the stop reaches the screen
  } cases[] = {
      {"a\x01"
       "after",
       "q", false},
      {"a\x01"
       "after",
       "\x1b", false},
      {"a\x01"
       "after",
       "n", true},  // only MORE takes n for no
      {"a\x01"
       "after",
       "", true},  // no key left: the file goes on
  };
  for (const auto& c : cases) {
    TypedKeys keys(c.keys);
    std::string shown = View(c.bytes, &keys, true);
    EXPECT_EQ(shown.find("after") != std::string::npos, c.shown_after) << Hex(c.keys);
  }
}

TEST(TerminalView, WithoutKeysNothingWaits) {
  std::string shown = View(
      "a\x01"
      "b\x0c"
      "c",
      nullptr, true);
  // The stop draws nothing; each screen is drawn once, the second below a
  // rule.
  EXPECT_EQ(shown.find("Press"), std::string::npos) << shown;
  EXPECT_NE(shown.find("ab"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\u2500\u2500\u2500"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\r'), std::string::npos) << shown;
}
