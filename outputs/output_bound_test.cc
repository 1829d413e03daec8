// The bound of a page: bytes pass up to it, and the write that would pass
// it is told and not written.

#include "outputs/output_bound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Passed {
  uint64_t bound;
};

// Ends the run as a test may: by throwing.
class ThrowingBound : public OutputBoundPassed {
 public:
  [[noreturn]] void OutputTooLarge(uint64_t bound) override { throw Passed{bound}; }
};

}  // namespace

TEST(OutputBound, BytesPassUpToTheBoundAndNoFurther) {
  const struct {
    uint64_t bound;
    std::vector<std::string> writes;
    std::string written;
    bool passed;
  } cases[] = {
      {10, {"12345", "12345"}, "1234512345", false},  // exactly the bound
      {10, {"12345", "123456"}, "12345", true},       // one byte past it
      {10, {"", "1234567890", ""}, "1234567890", false},
      {10, {"1234567890", "x"}, "1234567890", true},
      {0, {""}, "", false},
      {0, {"x"}, "", true},
  };
  for (const auto& c : cases) {
    std::string written;
    StringSink out(&written);
    ThrowingBound bound;
    BoundedSink sink(&out, c.bound, &bound);
    bool passed = false;
    try {
      for (const std::string& text : c.writes) sink.Write(text);
    } catch (const Passed& p) {
      passed = true;
      EXPECT_EQ(p.bound, c.bound);
    }
    EXPECT_EQ(passed, c.passed) << c.bound << " " << c.written;
    EXPECT_EQ(written, c.written) << c.bound;
  }
}
