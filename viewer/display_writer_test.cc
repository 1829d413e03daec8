#include "viewer/display_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_checks.h"
#include "test_helpers.h"

namespace {

struct Written {
  std::string display;
  DisplayLosses losses;
  int64_t copied = 0, anew = 0;
};

Written Write(std::string_view input, const ScreenSetup& setup = ScreenSetup(),
              const CallerProfile& profile = CallerProfile()) {
  Written w;
  StringSink sink(&w.display);
  DisplayWriter writer(setup, &profile, &sink);
  // In pieces, as a file is read.
  for (size_t i = 0; i < input.size(); i += 700) writer.Write(input.substr(i, 700));
  writer.Finish();
  w.losses = writer.losses();
  w.copied = writer.lines_copied();
  w.anew = writer.lines_written_anew();
  return w;
}

// A profile with every value `length` long.
CallerProfile EveryValue(size_t length) {
  CallerProfile profile;
  for (int n = 1; n <= kLastDisplayKeyword; ++n)
    if (IsLetterCodeKeyword(n)) profile.Set(KeywordSpelling(n), std::string(length, 'v'));
  return profile;
}

// What must hold for any input: it survives, shows the same (unless the
// writer said it cannot), and keeps the BBS's codes in their order, for the
// sample caller and for callers whose values are all shorter or longer.
std::string Problems(std::string_view input, const ScreenSetup& setup = ScreenSetup()) {
  std::string problems;
  Written w = Write(input, setup);
  std::string survival = SurvivalProblem(w.display);
  if (!survival.empty()) problems += "survives: " + survival + "\n";
  for (const CallerProfile& profile : {CallerProfile(), EveryValue(1), EveryValue(30)}) {
    ShownScreens in = Shown(input, setup, profile), out = Shown(w.display, setup, profile);
    if (w.losses.picture_kept() && !w.losses.fixed_column) {
      std::string difference = PictureDifference(out, in);
      if (!difference.empty()) problems += "same picture: " + difference + "\n";
    }
    std::vector<int> codes = in.codes;
    std::erase(codes, 34);  // FSEDIT, which has no keyword that comes back
    if (out.codes != codes) problems += "codes kept: they differ\n";
  }
  return problems;
}

}  // namespace

TEST(DisplayWriter, RealArtSurvivesAndShowsTheSame) {
  std::vector<std::string> files = RealArtFiles();
  if (files.empty()) GTEST_SKIP() << "no files in " REAL_ART_DIR;
  for (const std::string& path : files) {
    std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(Problems(bytes), "") << path;
  }
}
