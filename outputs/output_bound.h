// The most bytes that a run's page may have: a short file can clear a wide
// screen thousands of times, and each clear is a screen of page, so that a
// file of a few kilobytes would give gigabytes. Every page and view of
// korvaview is written through one bound; an image is bounded by its pixels
// instead.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/text_sink.h"

// Told when the page would grow past its bound; ends the run.
class OutputBoundPassed {
 public:
  [[noreturn]] virtual void OutputTooLarge(uint64_t bound) = 0;

 protected:
  ~OutputBoundPassed() = default;
};

// Passes the bytes on to `out` up to `bound` of them in all; the write that
// would pass it is not written, and `passed` is told.
class BoundedSink : public TextSink {
 public:
  BoundedSink(TextSink* out, uint64_t bound, OutputBoundPassed* passed)
      : out_(out), bound_(bound), passed_(passed) {}

  void Write(std::string_view text) override;

 private:
  TextSink* out_;
  uint64_t bound_;
  uint64_t written_ = 0;
  OutputBoundPassed* passed_;
};
