// Writes the inputs of bench/run into a directory: SOURCE.SRC, a source file
// of BBS screens, and DISPLAY.ANS, a display file of ANSI art, each of at
// least the given number of MiB in whole screens, and the include files that
// SOURCE.SRC names. Prints the names it wrote, one a line.
//
//   make_inputs DIR MIB

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "bench/bench_inputs.h"

namespace {

// Screens are made in memory this many bytes at a time, so the inputs can
// be far larger than the memory the generator uses.
constexpr size_t kChunk = size_t{1} << 20;

using AppendScreen = void (*)(Random*, std::string*);

// The same bytes as SourceText or ArtText give for kBenchSeed and `bytes`.
bool WriteScreens(const std::string& path, AppendScreen append, uint64_t bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  Random random(kBenchSeed);
  std::string chunk;
  uint64_t written = 0;
  while (file && written < bytes) {
    chunk.clear();
    while (chunk.size() < kChunk && written + chunk.size() < bytes) append(&random, &chunk);
    file.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    written += chunk.size();
  }
  file.close();
  return !file.fail();
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t mib = 0;
  std::string_view size_arg = argc == 3 ? argv[2] : "";
  auto [end, error] = std::from_chars(size_arg.data(), size_arg.data() + size_arg.size(), mib);
  if (argc != 3 || error != std::errc() || end != size_arg.data() + size_arg.size() || mib == 0) {
    std::fprintf(stderr, "usage: make_inputs DIR MIB\n");
    return 2;
  }
  const std::string dir = argv[1];
  const uint64_t bytes = mib << 20;

  bool ok = WriteScreens(dir + "/SOURCE.SRC", AppendSourceScreen, bytes) &&
            WriteScreens(dir + "/DISPLAY.ANS", AppendArtScreen, bytes);
  std::printf("SOURCE.SRC\nDISPLAY.ANS\n");
  ok = WriteIncludeFiles(dir, SourceIncludeFiles()) && ok;
  if (!ok) {
    std::fprintf(stderr, "make_inputs: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
