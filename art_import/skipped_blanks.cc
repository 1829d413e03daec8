/*
 * Collects passed-over blanks into one run, then hands it over.
 */
#include "art_import/skipped_blanks.h"

void SkippedBlanks::Skipped(int row, int column, const Cell& blank, bool plain) {
  if (run_.count == 0) {
    run_.row = row;
    run_.column = column;
  }
  // One blank that is not plain settles it for the run.
  run_.plain = run_.plain && plain;
  run_.last = blank;
  ++run_.count;
}

SkippedBlanks::Run SkippedBlanks::Taken() {
  Run run = run_;
  run_ = Run();
  return run;
}
