// The time a caller's modem takes to carry the bytes to the screen: ten
// bits a byte (a start bit, eight data bits and a stop bit) at its speed in
// bits a second. What is owed is kept exactly, so that many short waits add
// up to the time of the whole.
#pragma once

#include <cstddef>
#include <cstdint>

class ModemPace {
 public:
  explicit ModemPace(int baud) : baud_(baud) {}

  // The bytes that take about a frame, a thirtieth of a second, and at least
  // one: as many as the screen takes at a time.
  size_t FrameBytes() const;

  // `bytes` more have been sent. True when the time they owe is a frame's or
  // more, which is worth drawing and waiting for.
  bool Carry(size_t bytes);

  // The whole milliseconds owed, which are no longer owed once taken.
  int TakeWait();

  // What was sent showed at once: nothing is owed.
  void Forgive() { owed_ = 0; }

 private:
  int baud_;
  int64_t owed_ = 0;  // in microseconds times the baud rate, so that nothing is rounded
};
