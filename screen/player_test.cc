#include "screen/player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/screen_test_helpers.h"
#include "test_helpers.h"

namespace {

// Writes down what the player shows, one line for each event, with the rows
// of a screen as text: "end clear: Hello|World".
class Recorder : public Presenter {
 public:
  std::string log;
  int stops_to_allow = 1000;

  void FileBegins(std::string_view) override {}
  void RowScrolled(const ScreenRow& row) override { scrolled_ += RowText(row) + "|"; }
  void Marked(const Mark& mark) override {
    static const char* kNames[] = {"pause", "more", "bell"};
    Add(std::string("mark ") + kNames[static_cast<int>(mark.kind)] + " " +
        std::to_string(mark.row) + "," + std::to_string(mark.column));
  }
  bool Stop(const Screen& screen, StopKind kind) override {
    Add(std::string(kind == StopKind::kPause ? "pause: " : "more: ") + Rows(screen));
    return --stops_to_allow >= 0;
  }
  void ScreenEnds(const Screen& screen, ScreenEnd end) override {
    Add(std::string(end == ScreenEnd::kClear ? "clear: " : "end: ") + scrolled_ + Rows(screen));
    scrolled_.clear();
  }
  void FileEnds() override {}

 private:
  void Add(const std::string& line) { log += (log.empty() ? "" : "\n") + line; }
  static std::string Rows(const Screen& screen) {
    std::string rows;
    for (int r = 0; r <= screen.LastRowShown(); ++r) {
      if (r > 0) rows += '|';
      rows += RowText(screen.Row(r));
    }
    return rows;
  }
  std::string scrolled_;
};

std::string Play(const std::vector<std::string>& pieces, int rows = 25,
                 const CallerProfile& profile = CallerProfile(), int stops = 1000,
                 const TerminalRules& rules = kAnsiBbsTerminal) {
  Recorder recorder;
  recorder.stops_to_allow = stops;
  Player player(&profile, 40, rows, &recorder, false, rules);
  for (const std::string& piece : pieces)
    if (!player.Play(piece)) break;
  player.Finish();
  return recorder.log;
}

}  // namespace

TEST(Player, LetterCodesAreFilledInFromTheProfile) {
  const struct {
    std::string bytes, log;
  } cases[] = {
      {"Hi \x06"
       "A!",
       "end: Hi Jane Doe!"},
      {"Hi \x06"
       "a!",
       "end: Hi Jane Doe!"},
      {"\x0b"
       "I \x0b"
       "J",
       "end: 21:47 12-20-26"},
      {"\x06"
       "1",
       "end: Yes"},  // FSEDIT
      {"[\x0b"
       "W][\x06"
       "9][\x06\x1b]",
       "end: [][][]"},          // no keyword: the pair shows nothing
      {"\x02\x03x", "end: x"},  // ABORTOFF, ABORTON
      {"a\x1a"
       "b",
       "end: a"},  // Ctrl-Z ends the file
      {"a\x06\x1a"
       "b\x01",
       "end: a"},     // also where a code's letter would come
      {"", "end: "},  // an empty file is one empty screen
  };
  for (const auto& c : cases) EXPECT_EQ(Play({c.bytes}), c.log) << Hex(c.bytes);

  CallerProfile profile;
  profile.Set("USERNAME", "Ada");
  EXPECT_EQ(Play({"Hi \x06", "A"}, 25, profile), "end: Hi Ada");  // split between two pieces
}

TEST(Player, ClearScreenEndsAScreenAndAnEmptyOneIsNotShown) {
  const struct {
    std::string bytes, log;
  } cases[] = {
      {"one\x0ctwo", "clear: one\nend: two"},
      {"one" ESC "[2Jtwo", "clear: one\nend: two"},
      {"\x0c" ESC "[2J\x0cone\x0c", "clear: one"},
      {"a\r\nb\x0c", "clear: a|b"},
      // A clear in a colour shows nothing new until something is drawn;
      // the red rows of the one screen drawn on show, though blank.
      {ESC "[41m\x0c" ESC "[2J\x0c"
           "x\x0c" ESC "[44m" ESC "[2J\x0c",
       "clear: x" + std::string(24, '|')},
      {ESC "[41m\x0c", "end: " + std::string(24, '|')},  // a file that draws nothing
      {"x\x0c   ", "clear: x"},                          // blanks on a blank screen draw nothing
  };
  for (const auto& c : cases) EXPECT_EQ(Play({c.bytes}), c.log) << Hex(c.bytes);
}

TEST(Player, PauseShowsThePromptWaitsAndTakesItAway) {
  EXPECT_EQ(Play({"Hello\r\n\x01"
                  "Bye"}),
            "mark pause 1,0\n"
            "pause: Hello|Press any key to continue...\n"
            "end: Hello|Bye");
  // The caller says no at the prompt: the rest is not shown.
  EXPECT_EQ(Play({"Hello\x01", "more"}, 25, CallerProfile(), 0),
            "mark pause 0,5\npause: HelloPress any key to continue...\nend: Hello");
}

TEST(Player, MoreComesAfterEachScreenfulWhileItIsOn) {
  std::string lines = "1\r\n2\r\n3\r\n4\r\n5\r\n";
  EXPECT_EQ(Play({lines}, 4), "mark more 3,0\nmore: 1|2|3|More (Y/n)?\nend: 1|2|3|4|5");
  // After the prompt, the next screenful.
  EXPECT_NE(Play({lines + lines}, 4).find("\nmark more 6,0\nmore: 4|5|1|More (Y/n)?\n"),
            std::string::npos);
  // Only before something more is shown.
  EXPECT_EQ(Play({"1\r\n2\r\n3\r\n"}, 4), "end: 1|2|3");
  EXPECT_EQ(Play({"\x05" + lines}, 4), "end: 1|2|3|4|5");  // MOREOFF
  CallerProfile no_more;
  no_more.Set("MORE", "No");
  EXPECT_EQ(Play({lines}, 4, no_more), "end: 1|2|3|4|5");
  EXPECT_EQ(Play({"\x04" + lines}, 4, no_more).substr(0, 13), "mark more 3,0");  // MOREON
  // A clear screen starts the count again.
  EXPECT_EQ(Play({"1\r\n2\r\n\x0c"
                  "3\r\n4\r\n5"},
                 4),
            "clear: 1|2\nend: 3|4|5");
}

// An art editor knows no BBS: its codes are drawn as their characters, no
// MORE prompt comes, and a page that grows and starts anew at ESC [2J shows
// as it stood last. Ctrl-Z still ends the file.
TEST(Player, OnACanvasTheBbsCodesAreDrawn) {
  const struct {
    std::string bytes, log;
  } cases[] = {
      {"a\x01"
       "b\x06"
       "Ac\x0b"
       "Id\x07"
       "e\x0c"
       "f\x04\x05",
       "end: a\x01"
       "b\x06"
       "Ac\x0b"
       "Id\x07"
       "e\x0c"
       "f\x04\x05"},
      {"1\n2\n3\n4\n5\n6", "end: 1|2|3|4|5|6"},
      {"one\ntwo\nthree\nfour\nfive" ESC "[2Jsix", "end: six"},
      {"a\x1a"
       "b",
       "end: a"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Play({c.bytes}, 4, CallerProfile(), 1000, kCanvas), c.log) << Hex(c.bytes);
}

TEST(Player, BellIsMarkedWhereItRings) {
  EXPECT_EQ(Play({"ab\r\ncd\x07"
                  "e"}),
            "mark bell 1,2\nend: ab|cde");
  // Rows count from the top of the screen, the scrolled ones too.
  EXPECT_EQ(Play({"\x05"
                  "1\r\n2\r\n3\r\n4\x07"},
                 2),
            "mark bell 3,1\nend: 1|2|3|4");
}

namespace {

// Paces what reaches the screen three bytes at a time, and declines the
// rest of the file once `decline_after` bytes have come.
class Pacing : public Recorder {
 public:
  size_t PaceSlice() const override { return 3; }
  bool Arrived(const Screen&, size_t bytes) override {
    EXPECT_LE(bytes, 3u);
    arrived += bytes;
    return arrived < decline_after;
  }
  size_t arrived = 0;
  size_t decline_after = 1000;
};

}  // namespace

TEST(Player, APacingPresenterHearsOfEveryByteSentAndMayStopTheFile) {
  CallerProfile profile;
  const std::string bytes =
      "Hi \x06"
      "A\r\n\x01"
      "Bye";
  {
    Pacing pacing;
    Player player(&profile, 40, 25, &pacing);
    EXPECT_TRUE(player.Play(bytes));
    player.Finish();
    // The text, the name filled in, CR LF, the prompt, the three bytes that
    // take each of its characters away, and the text.
    EXPECT_EQ(pacing.arrived, 3 + 8 + 2 + 28 + 3 * 28 + 3);
    EXPECT_EQ(pacing.log.substr(pacing.log.rfind('\n') + 1), "end: Hi Jane Doe|Bye");
  }
  // Declined on the way, the file stops there, and a prompt half shown is
  // taken away whole.
  const struct {
    size_t decline_after;
    std::string end;
  } cases[] = {
      {6, "end: Hi Jan"},
      {13 + 9, "end: Hi Jane Doe"},       // in the prompt, which never waits
      {13 + 28 + 9, "end: Hi Jane Doe"},  // in its erasing
  };
  for (const auto& c : cases) {
    Pacing pacing;
    pacing.decline_after = c.decline_after;
    Player player(&profile, 40, 25, &pacing);
    EXPECT_FALSE(player.Play(bytes)) << c.decline_after;
    player.Finish();
    EXPECT_EQ(pacing.log.substr(pacing.log.rfind('\n') + 1), c.end) << c.decline_after;
    EXPECT_EQ(pacing.log.find("pause:") != std::string::npos, c.decline_after > 13 + 28)
        << c.decline_after;
  }
}
