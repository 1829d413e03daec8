// Writes the input of the checker's benchmarks into a directory: MAIN.SRC, a
// source of 10,000 lines that includes 500 files of 20 lines each,
// INC000.SRC to INC499.SRC, with a few slips that korvacheck warns of.
// Prints the names it wrote, one a line.
//
//   make_check_input DIR

#include <cstdio>
#include <string>
#include <string_view>

#include "bench/bench_inputs.h"
#include "bench/check_input.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_check_input DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  CheckInput input = BenchCheckInput();
  bool ok = WriteBenchFile(dir + "/" + kCheckSource, input.source);
  std::printf("%s\n", kCheckSource);
  ok = WriteIncludeFiles(dir, input.includes) && ok;
  if (!ok) {
    std::fprintf(stderr, "make_check_input: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
