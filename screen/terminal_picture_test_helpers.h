// Pictures of a file on one kind of terminal, for the tests that compare
// two kinds: what the file shows when each kind plays it on its own.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/sauce.h"
#include "screen/player.h"
#include "screen/presenter.h"
#include "screen/screen_setup.h"
#include "screen/terminal_difference.h"

// A picture as korvaview's pages show it: each screen's rows, those that
// scrolled off its top first, up to its last row that shows anything.
using Picture = std::vector<std::vector<ScreenRow>>;

class PictureTaker : public Presenter {
 public:
  void FileBegins(std::string_view) override {}
  void RowScrolled(const ScreenRow& row) override { rows_.push_back(row); }
  void Marked(const Mark&) override {}
  bool Stop(const Screen&, StopKind) override { return true; }
  void ScreenEnds(const Screen& screen, ScreenEnd) override {
    for (int r = 0; r <= screen.LastRowShown(); ++r) rows_.push_back(screen.Row(r));
    picture.push_back(std::move(rows_));
    rows_.clear();
  }
  void FileEnds() override {}

  Picture picture;

 private:
  std::vector<ScreenRow> rows_;
};

// The file played whole on a screen of `rules`, each kind on its own.
inline Picture PictureOf(std::string_view bytes, const TerminalRules& rules,
                         const ScreenSetup& setup = ScreenSetup()) {
  CallerProfile profile;
  PictureTaker taker;
  Player player(&profile, setup.columns, setup.rows, &taker, setup.ice, rules);
  player.Play(bytes);
  player.Finish();
  return taker.picture;
}

// The first cell where two pictures look different, a row one lacks
// looking blank; false when there is none.
inline bool FirstDifference(const Picture& a, const Picture& b, TerminalDifference* at) {
  for (size_t s = 0; s < std::max(a.size(), b.size()); ++s) {
    at->screen = static_cast<int64_t>(s) + 1;
    at->row = at->column = 1;
    if (s >= a.size() || s >= b.size()) return true;
    for (size_t r = 0; r < std::max(a[s].size(), b[s].size()); ++r) {
      size_t columns =
          std::max(r < a[s].size() ? a[s][r].size() : 0, r < b[s].size() ? b[s][r].size() : 0);
      for (size_t c = 0; c < columns; ++c) {
        Cell x = r < a[s].size() ? a[s][r][c] : Cell();
        Cell y = r < b[s].size() ? b[s][r][c] : Cell();
        if (LookAlike(x, y)) continue;
        at->row = static_cast<int64_t>(r) + 1;
        at->column = static_cast<int>(c) + 1;
        return true;
      }
    }
  }
  return false;
}

// How korvaview shows a real file: in its SAUCE record's width.
inline ScreenSetup SetupOf(std::string_view bytes) {
  SauceRecord record;
  std::string reason;
  std::string_view tail =
      bytes.substr(bytes.size() > kSauceTailSize ? bytes.size() - kSauceTailSize : 0);
  bool has_record = ReadSauce(tail, bytes.size(), &record, &reason) == SauceStatus::kRecord;
  return SetupFor(SetupChoices(), has_record ? &record : nullptr);
}
