// A microbenchmark of the look for the keyword a slip means, which the
// checker makes for every bracketed word that is no keyword, at each
// keystroke in an editor: words that are slips, and plain text in brackets,
// which is most of what a board's screens hold. Run under valgrind
// --tool=callgrind for its instructions a call, which do not move with the
// load.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "checker/near_keyword.h"

namespace {

const std::vector<std::string> kSlips = {
    "USRNAME", "HIGHT",  "CLSS", "REDD",  "GOTOXZ(5,10)", "BLUU",    "PAUSEE", "MOREON2",
    "YELOW",   "WHITEE", "BLAK", "CYANB", "TIMEVNT",      "LASTCAL", "DNLODS", "UP 3",
};

const std::vector<std::string> kPlainText = {
    "Continue", "Note", "Q",     "hello", "world", "Press", "yes",       "no",
    "1-9",      "?",    "Enter", "OK",    "Help",  "Back",  "Next page", "Note (see below)",
};

void LookForSlips(benchmark::State& state, const std::vector<std::string>& words) {
  for (auto _ : state)
    for (const std::string& word : words) benchmark::DoNotOptimize(NearKeywords(word));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
}

}  // namespace

BENCHMARK_CAPTURE(LookForSlips, slips, kSlips);
BENCHMARK_CAPTURE(LookForSlips, plain_text, kPlainText);

BENCHMARK_MAIN();
