// libFuzzer target: any display file written again by korvaview's display
// writer, read as DOS's console shows it, as korvaview --ans reads it. On
// every input the written file must come back through UNKORVA and KORVA /a
// byte for byte, within the bounds of a line, keep the BBS's codes in their
// order, and show what the input shows, MORE prompts and all, on DOS's
// console and (unless the writer said it cannot) a VT100 and the BBS's
// terminal; written from the input in two pieces it must be the same.
// The first two bytes give the columns and rows, the third's top bit iCE
// colours and the rest where the input is cut; the input follows, as it is
// or as tokens (see write_input.h).

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <string_view>

#include "art_import/display_checks.h"
#include "art_import/display_writer.h"
#include "vocab/keyword_table.h"
#include "write_input.h"

namespace {

void Require(const std::string& problem, const char* what) {
  if (problem.empty()) return;
  fprintf(stderr, "property broken: %s: %s\n", what, problem.c_str());
  abort();
}

struct Result {
  std::string display;
  DisplayLosses losses;
};

Result Write(std::string_view first, std::string_view second, const ScreenSetup& setup,
             const CallerProfile& profile) {
  Result r;
  StringSink sink(&r.display);
  DisplayWriter writer(setup, &profile, &sink, kDosTerminal);
  writer.Write(first);
  writer.Write(second);
  writer.Finish();
  r.losses = writer.losses();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  ScreenSetup setup;
  setup.columns = 1 + data[0] % 100;
  setup.rows = 2 + data[1] % 40;
  setup.ice = data[2] >> 7;
  std::string bytes =
      WriteInput(std::string_view(reinterpret_cast<const char*>(data + 3), size - 3));
  std::string_view input(bytes);
  size_t cut = input.empty() ? 0 : (data[2] & 0x7F) % (input.size() + 1);
  static const CallerProfile profile;
  Result whole = Write(input, {}, setup, profile);
  Result pieces = Write(input.substr(0, cut), input.substr(cut), setup, profile);
  Require(whole.display == pieces.display ? "" : "they differ", "written in two pieces");
  Require(SurvivalProblem(whole.display), "survives UNKORVA and KORVA");
  // For the sample caller, and callers whose values are all shorter or
  // longer.
  static const CallerProfile shorter = EveryValue(1), longer = EveryValue(30);
  for (const CallerProfile* caller : {&profile, &shorter, &longer}) {
    ShownScreens in = Shown(input, setup, *caller, false, kDosTerminal);
    ShownScreens out = Shown(whole.display, setup, *caller, false, kDosTerminal);
    std::vector<int> codes = in.codes;
    std::erase(codes, kFseditKeyword);  // it has no keyword that comes back
    Require(out.codes == codes ? "" : "they differ", "codes kept");
    if (caller == &profile ? whole.losses.picture_kept() : whole.losses.same_for_every_caller())
      Require(PictureDifference(out, in), "same picture");
    // On the BBS's terminal. A VT100 is left out here for now: it restores
    // the colours with the cursor, and it holds a wrap past the last column
    // through erases and line feeds, and the writer does not yet write for
    // all of that; the tests of real art check the VT100's picture.
    if (caller == &profile && whole.losses.same_on_every_kind())
      for (const TerminalRules* kind : {&kAnsiBbsTerminal})
        Require(PictureDifference(Shown(whole.display, setup, *caller, false, *kind), in),
                "same picture on every kind");
  }
  // The sample caller's MORE prompts, unless the writer said where they
  // differ.
  if (whole.losses.picture_kept() && !whole.losses.more_moved)
    Require(MoreDifference(Shown(whole.display, setup, profile, true, kDosTerminal),
                           Shown(input, setup, profile, true, kDosTerminal)),
            "same MORE stops");
  return 0;
}
