/*
 * Keeps the time owed as an integer that Carry adds to and TakeWait draws down.
 */
#include "outputs/modem_pace.h"

namespace {

constexpr int kBitsPerByte = 10;
constexpr int64_t kFramesPerSecond = 30;
constexpr int64_t kMicrosecondsPerSecond = 1000000;

}  // namespace

size_t ModemPace::FrameBytes() const {
  int64_t bytes = baud_ / (kBitsPerByte * kFramesPerSecond);
  return bytes > 0 ? static_cast<size_t>(bytes) : 1;
}

bool ModemPace::Carry(size_t bytes) {
  owed_ += static_cast<int64_t>(bytes) * kBitsPerByte * kMicrosecondsPerSecond;
  // At 9600 baud a frame is 33333 * 9600 = 319,996,800, which 32 bytes at 10,000,000 each just
  // reach.
  return owed_ >= kMicrosecondsPerSecond / kFramesPerSecond * baud_;
}

int ModemPace::TakeWait() {
  int64_t per_millisecond = int64_t{1000} * baud_;
  int64_t wait = owed_ / per_millisecond;
  // The fraction of a millisecond stays owed.
  owed_ -= wait * per_millisecond;
  return static_cast<int>(wait);
}
