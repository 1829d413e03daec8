// What the line translation does to a source, told to a listener that asks.
// The compiler itself runs without one; the checker listens, so that what it
// reports is what the compiler does, by the compiler's own code. A listener
// overrides what it wants to hear of.
#pragma once

#include <cstddef>
#include <string_view>

class CompileObserver {
 public:
  virtual ~CompileObserver() = default;

  // A line of the main source file is compiled next; `dropped` bytes beyond
  // 255 were not read into it.
  virtual void MainLine(std::string_view /*line*/, size_t /*dropped*/) {}

  // A bracketed token, "[" to "]", at byte `column` (from 0) of the line
  // being compiled. `recognised`: replaced by its translation (which may be
  // nothing); otherwise copied as text.
  virtual void Token(size_t /*column*/, std::string_view /*token*/, bool /*recognised*/) {}

  // `lost` bytes of display text at byte `column` did not fit in the output
  // line of 255 bytes.
  virtual void OutputCut(size_t /*column*/, size_t /*lost*/) {}

  // The include file `name` begins, or could not be opened (`found` false).
  virtual void IncludeBegins(std::string_view /*name*/, bool /*found*/) {}
  // A line of the include file is compiled next; `dropped` bytes beyond 255
  // were not read into it.
  virtual void IncludedLine(std::string_view /*line*/, size_t /*dropped*/) {}
  virtual void IncludeEnds() {}
};
