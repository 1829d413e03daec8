// Times CheckSourceText, the check an editor runs on each change, on the
// checker's benchmark input (see check_input.h) in memory, includes from
// memory too, one check after the other on one core. Prints the median, the
// 90th percentile and the fastest time, the warnings heard, and the peak
// memory after the first, the tenth and the last check, which stays flat;
// then the median of as many checks without the terminal warning, which
// plays the file on two terminals and takes most of the time.
//
//   check_bench [RUNS]     RUNS checks of each kind (default 50)
//   check_bench --once     one check, for callgrind
//   check_bench --print    one check, its warnings written as korvacheck
//                          writes them, to compare builds by

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_sink.h"
#include "bench/check_input.h"
#include "checker/text_check.h"
#include "test_helpers.h"

namespace {

class CountedWarnings : public DiagnosticListener {
 public:
  void Heard(std::string_view, const Diagnostic&, bool) override { ++heard_; }
  size_t heard() const { return heard_; }

 private:
  size_t heard_ = 0;
};

long PeakRssKib() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double Percentile(std::vector<double> times, double share) {
  std::sort(times.begin(), times.end());
  size_t at = static_cast<size_t>(share * static_cast<double>(times.size() - 1) + 0.5);
  return times[at];
}

}  // namespace

int main(int argc, char** argv) {
  bool print = argc == 2 && strcmp(argv[1], "--print") == 0;
  bool once = print || (argc == 2 && strcmp(argv[1], "--once") == 0);
  long runs = once ? 1 : argc == 2 ? strtol(argv[1], nullptr, 10) : 50;
  if (argc > 2 || runs < 1) {
    fprintf(stderr, "usage: check_bench [RUNS | --once | --print]\n");
    return 2;
  }
  CheckInput input = BenchCheckInput();
  MemoryFileSystem files;
  for (const IncludeFile& include : input.includes) files.Add(include.name, include.text);
  std::vector<double> times, without_terminal;
  long rss_first = 0, rss_tenth = 0;
  size_t heard = 0;
  for (long run = 1; run <= 2 * runs; ++run) {
    bool terminal = run <= runs;
    std::string text;
    StringSink out(&text);
    Reporter reporter(print ? &out : nullptr, false);
    reporter.LimitPerKind(print ? 0 : 100);
    if (!terminal) reporter.Disable(Warning::kTerminal);
    CountedWarnings listener;
    reporter.Listen(&listener);
    std::string error;
    auto start = std::chrono::steady_clock::now();
    bool checked =
        CheckSourceText(kCheckSource, input.source, CheckOptions(), &files, &reporter, &error);
    auto end = std::chrono::steady_clock::now();
    if (!checked) {
      fprintf(stderr, "check_bench: %s\n", error.c_str());
      return 1;
    }
    double ms = std::chrono::duration<double, std::milli>(end - start).count();
    (terminal ? times : without_terminal).push_back(ms);
    if (once) {
      reporter.EndFile(kCheckSource);
      reporter.Summary(1);
      fwrite(text.data(), 1, text.size(), stdout);
      return 0;
    }
    if (!terminal) continue;
    heard = listener.heard();
    if (run == 1) rss_first = PeakRssKib();
    if (run == 10) rss_tenth = PeakRssKib();
  }
  printf("CheckSourceText on %s (%d lines, %d includes of %d lines), %ld checks\n", kCheckSource,
         kCheckLines, kCheckIncludes, kCheckIncludeLines, runs);
  printf("  median %.2f ms, 90th percentile %.2f ms, fastest %.2f ms\n", Percentile(times, 0.5),
         Percentile(times, 0.9), Percentile(times, 0));
  printf("  %zu warnings heard\n", heard);
  printf("  peak RSS %ld KiB after the first check, %ld after the tenth, %ld after the last\n",
         rss_first, rss_tenth, PeakRssKib());
  printf("  without the terminal warning (-Wno-terminal): median %.2f ms\n",
         Percentile(without_terminal, 0.5));
  return 0;
}
