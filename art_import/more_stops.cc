#include "art_import/more_stops.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "screen/player.h"
#include "screen/presenter.h"

// One file played as the caller sees it, MORE prompts and all: its rows, each
// cell as it looks (a blank by its background alone), and where the prompts
// stopped, each kept until the other file's is there to compare with.
class MoreStops::Play : public Presenter {
 public:
  struct StopPlace {
    ScreenRowNumber at;
    int column = 0;
    bool operator==(const StopPlace&) const = default;
  };
  struct Row {
    ScreenRowNumber at;
    ScreenRow cells;
  };

  Play(const ScreenSetup& setup, const CallerProfile* profile, const TerminalRules& rules)
      : player_(profile, setup.columns, setup.rows, this, setup.ice, rules) {}

  void Played(std::string_view bytes) { player_.Play(bytes); }
  void Ended() { player_.Finish(); }

  std::deque<StopPlace> stops;
  std::deque<Row> rows;

 private:
  void FileBegins(std::string_view) override {}
  void RowScrolled(const ScreenRow& row) override { Shown(row); }
  void Marked(const Mark& mark) override {
    if (mark.kind == MarkKind::kMore) stops.push_back({{screen_, mark.row + 1}, mark.column});
  }
  bool Stop(const Screen&, StopKind) override { return true; }
  void ScreenEnds(const Screen& screen, ScreenEnd) override {
    for (int r = 0; r < screen.rows(); ++r) Shown(screen.Row(r));
    ++screen_;
    row_ = 0;
  }
  void FileEnds() override {}

  void Shown(ScreenRow row) {
    for (Cell& cell : row)
      if (IsBlankByte(cell.byte)) cell = Cell{' ', 7, cell.background, false};
    rows.push_back({{screen_, ++row_}, std::move(row)});
  }

  Player player_;
  int64_t screen_ = 1;
  int64_t row_ = 0;
};

MoreStops::MoreStops(const ScreenSetup& setup, const CallerProfile* profile,
                     const TerminalRules& rules)
    : input_(new Play(setup, profile, rules)), written_(new Play(setup, profile, rules)) {}

MoreStops::~MoreStops() = default;

void MoreStops::InputPlayed(std::string_view bytes) {
  input_->Played(bytes);
  Compared();
}

void MoreStops::WrittenPlayed(std::string_view display) {
  written_->Played(display);
  Compared();
}

// The rows and stops that both plays have come to, compared and let go, so
// that what is held stays as small as the distance between the two.
void MoreStops::Compared() {
  auto& a = input_->stops;
  auto& b = written_->stops;
  for (; !a.empty() && !b.empty(); a.pop_front(), b.pop_front()) {
    any_stop_ = true;
    if (a.front() == b.front()) continue;
    moved_.push_back(a.front().at);
    moved_.push_back(b.front().at);
  }
  auto& x = input_->rows;
  auto& y = written_->rows;
  while (!x.empty() && !y.empty()) {
    // Both come in order: the earlier of the two has no row to match.
    if (x.front().at < y.front().at) {
      differing_.push_back(x.front().at);
      x.pop_front();
    } else if (y.front().at < x.front().at) {
      differing_.push_back(y.front().at);
      y.pop_front();
    } else {
      if (x.front().cells != y.front().cells) differing_.push_back(x.front().at);
      x.pop_front();
      y.pop_front();
    }
  }
}

std::vector<ScreenRowNumber> MoreStops::Finish(bool compare_picture) {
  input_->Ended();
  written_->Ended();
  Compared();
  any_stop_ = any_stop_ || !input_->stops.empty() || !written_->stops.empty();
  std::vector<ScreenRowNumber> rows = std::move(moved_);
  for (const auto* play : {input_.get(), written_.get()})
    for (const Play::StopPlace& stop : play->stops) rows.push_back(stop.at);
  // Without prompts on either side, what is shown is what the writer's own
  // screen compares.
  if (compare_picture && any_stop_) {
    rows.insert(rows.end(), differing_.begin(), differing_.end());
    for (const auto* play : {input_.get(), written_.get()})
      for (const Play::Row& row : play->rows) rows.push_back(row.at);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}
