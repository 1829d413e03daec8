// The input of the checker's benchmarks, the same bytes on every machine.
#pragma once

#include "bench/bench_inputs.h"

constexpr char kCheckSource[] = "MAIN.SRC";
constexpr int kCheckLines = 10000;
constexpr int kCheckIncludes = 500;
constexpr int kCheckIncludeLines = 20;

inline CheckInput BenchCheckInput() {
  return CheckInputText(kBenchSeed, kCheckLines, kCheckIncludes, kCheckIncludeLines);
}
