// The properties that the fuzzers check on every input. A check that fails
// writes what failed and traps, so that libFuzzer keeps the input as a
// finding.
#pragma once

#include <stdio.h>

#include <string>
#include <string_view>
#include <vector>

#include "compiler/colour_merge.h"
#include "compiler/compile_observer.h"
#include "decompiler/decompile_observer.h"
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

// Listens to a compile as the checker does and checks that what it hears is
// well formed.
class CheckingCompileObserver : public CompileObserver {
 public:
  void MainLine(std::string_view, size_t) override {
    Check(depth_ == 0, "a main line outside includes");
  }
  void Token(size_t column, std::string_view token, bool) override {
    Check(token.size() >= 2 && token.front() == '[' && token.back() == ']',
          "a token in brackets:", token);
    Check(column + token.size() <= Line::kMax, "a token inside its line");
  }
  void OutputCut(size_t column, size_t lost) override {
    Check(lost > 0 && column < Line::kMax, "a cut inside the line that loses bytes");
  }
  void IncludeBegins(std::string_view, bool) override {
    Check(++depth_ == 1, "includes do not nest");
  }
  void IncludedLine(std::string_view, size_t) override {
    Check(depth_ == 1, "an included line inside");
  }
  void IncludeEnds() override { Check(depth_-- == 1, "an include ends once"); }

 private:
  int depth_ = 0;
};

// The same for a decompile.
class CheckingDecompileObserver : public DecompileObserver {
 public:
  explicit CheckingDecompileObserver(const Line* line) : line_(line) {}
  void Code(size_t start, size_t end, std::string_view) override {
    Check(start < end && end <= line_->size(), "a code inside its line");
  }
  void SourceCut(size_t at, size_t lost) override {
    Check(lost > 0 && at < line_->size(), "a cut at a byte of the line that loses bytes");
  }
  void LineBroken(size_t at) override {
    Check(at < line_->size(), "a break after a byte of the line");
  }

 private:
  const Line* line_;
};

// Decompiling with an observer gives what decompiling without one gives.
inline void CheckDecompileHeard(std::string_view display, const std::string& source) {
  std::string heard;
  TextReader input;
  input.OpenMemory(display);
  TextWriter output;
  output.OpenMemory(&heard);
  Line line;
  CheckingDecompileObserver observer(&line);
  while (!input.AtEnd()) {
    input.ReadLine(&line);
    DecompileLine(line, &output, &observer);
  }
  output.Close();
  Check(heard == source, "an observer changes nothing in a decompile");
}
