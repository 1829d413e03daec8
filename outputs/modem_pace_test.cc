#include "outputs/modem_pace.h"

#include <gtest/gtest.h>

TEST(ModemPace, ManyShortWaitsAddUpToTheTimeOfTheWhole) {
  const struct {
    int baud;
    size_t bytes;
    size_t frame_bytes;
    int ms;  // ten bits a byte
  } cases[] = {
      {300, 3, 1, 100},        {2400, 7, 8, 29},           {9600, 960, 32, 1000},
      {33600, 1000, 112, 297}, {115200, 11520, 384, 1000},
  };
  for (const auto& c : cases) {
    ModemPace pace(c.baud);
    EXPECT_EQ(pace.FrameBytes(), c.frame_bytes) << c.baud;
    // A byte at a time, waited for whenever a frame's worth is owed.
    int waited = 0;
    for (size_t i = 0; i < c.bytes; ++i)
      if (pace.Carry(1)) {
        int wait = pace.TakeWait();
        EXPECT_GE(wait, 33) << c.baud;
        waited += wait;
      }
    waited += pace.TakeWait();
    EXPECT_EQ(waited, c.ms) << c.baud;
  }
}

TEST(ModemPace, WhatShowedAtOnceIsNotWaitedFor) {
  ModemPace pace(9600);
  EXPECT_FALSE(pace.Carry(31));  // under a frame
  EXPECT_TRUE(pace.Carry(1));
  pace.Forgive();
  EXPECT_EQ(pace.TakeWait(), 0);
  EXPECT_FALSE(pace.Carry(31));
}
