// The properties that the fuzzers check on every input. A check that fails
// writes what failed and traps, so that libFuzzer keeps the input as a
// finding.
#pragma once

#include <stdio.h>

#include <string>
#include <string_view>
#include <vector>

#include "compiler/colour_merge.h"
#include "file_checks.h"
#include "test_helpers.h"

inline void Check(bool holds, const char* what, std::string_view detail = {}) {
  if (holds) return;
  fprintf(stderr, "property failed: %s %.*s\n", what, static_cast<int>(detail.size()),
          detail.data());
  __builtin_trap();
}

// How many lines a program finds in `file` when it reads it.
inline size_t CountReadLines(std::string_view file) {
  TextReader reader;
  reader.OpenMemory(file);
  Line line;
  size_t count = 0;
  for (; !reader.AtEnd(); ++count) reader.ReadLine(&line);
  return count;
}

// What compiling any `source` into `result` gives: a display file of written
// lines, one for each source line, or more when include files were served and
// a keyword spliced one in line by line. With ANSI codes every line's colour
// sequences are merged already, so a second merge changes nothing.
inline void CheckCompiled(std::string_view source, const CompileResult& result, bool ansi,
                          bool includes_served) {
  Check(result.console.ends_with("Done!\n\n"), "the compiler ends its run");
  std::string problem;
  std::vector<std::string_view> lines = WrittenLines(result.display, &problem);
  Check(problem.empty(), "display file:", problem);
  size_t source_lines = CountReadLines(source);
  Check(includes_served ? lines.size() >= source_lines : lines.size() == source_lines,
        "a display line for each source line");
  if (!ansi) return;
  for (std::string_view line : lines) {
    Line merged(line);
    MergeColourSequences(&merged);
    Check(merged == line, "a merged display line merges again to itself:", line);
  }
}

// Decompiles `display` and checks what that gives for any display file: a
// source of written lines, at least one for each display line, with no code
// left in them but the two that CodeLeftInSource allows.
inline std::string CheckedDecompile(std::string_view display) {
  DecompileResult result = DecompileInMemory(display);
  Check(result.console.ends_with("Done!\n\n"), "the decompiler ends its run");
  std::string problem;
  std::vector<std::string_view> lines = WrittenLines(result.source, &problem);
  Check(problem.empty(), "source file:", problem);
  Check(lines.size() >= CountReadLines(display), "a source line for each display line");
  Check(CodeLeftInSource(lines).empty(), "source file:", CodeLeftInSource(lines));
  return result.source;
}
