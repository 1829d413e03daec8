// Microbenchmarks of the two line translations, in memory: no disk and no
// terminal, so the figures are the compiler's and decompiler's own work per
// input byte. The inputs are those of bench/run, 1 MiB of each, and the real
// display files beside the project when they are there.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_inputs.h"
#include "compiler/compile_lines.h"
#include "decompiler/decompile_lines.h"
#include "platform/text_file.h"
#include "test_helpers.h"
#include "vocab/control_bytes.h"

namespace {

constexpr size_t kInputBytes = size_t{1} << 20;

const std::string& Source() {
  static const std::string source = SourceText(kBenchSeed, kInputBytes);
  return source;
}

const std::string& Art() {
  static const std::string art = ArtText(kBenchSeed, kInputBytes);
  return art;
}

// Each real display file as the programs read it: up to its first Ctrl-Z,
// which leaves out the SAUCE record, and ending with a line end so that the
// next file starts a line.
std::string RealArt() {
  std::vector<std::filesystem::path> paths;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(REAL_ART_DIR, error))
    if (entry.path().extension() != ".md") paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  std::string art;
  for (const auto& path : paths) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    std::string text = bytes.str();
    text.resize(std::min(text.size(), text.find(kCtrlZ)));
    if (!text.ends_with("\r\n")) text += "\r\n";
    art += text;
  }
  return art;
}

void CompileWholeText(benchmark::State& state, bool ansi) {
  const std::string& source = Source();
  MemoryFileSystem files;
  for (const IncludeFile& include : SourceIncludeFiles()) files.Add(include.name, include.text);
  // Kept across iterations, so that growing them is not measured.
  std::string display;
  std::string console_text;
  for (auto _ : state) {
    display.clear();
    console_text.clear();
    CompileText(source, ansi, &files, nullptr, &display, &console_text);
    benchmark::DoNotOptimize(display.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

// DecompileLine alone, over lines read beforehand.
void DecompileEachLine(benchmark::State& state, const std::string& display) {
  std::vector<Line> lines;
  TextReader input;
  input.OpenMemory(display);
  size_t bytes = 0;
  while (!input.AtEnd()) {
    lines.emplace_back();
    input.ReadLine(&lines.back());
    bytes += lines.back().size();
  }
  std::string source;
  for (auto _ : state) {
    source.clear();
    TextWriter output;
    output.OpenMemory(&source);
    for (const Line& line : lines) DecompileLine(line, &output);
    output.Close();
    benchmark::DoNotOptimize(source.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// DecompileLines over the whole text, reading its lines included. Its bytes
// are all the input bytes, also those that the reader drops past the 255th
// of a line (most real art has such lines), as bench/run counts them.
void DecompileWholeText(benchmark::State& state, const std::string& display) {
  std::string source;
  std::string console_text;
  for (auto _ : state) {
    source.clear();
    console_text.clear();
    DecompileText(display, &source, &console_text);
    benchmark::DoNotOptimize(source.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * display.size()));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<benchmark::internal::Benchmark*> cases = {
      benchmark::RegisterBenchmark("CompileLines/ansi", CompileWholeText, true),
      benchmark::RegisterBenchmark("CompileLines/plain", CompileWholeText, false),
      benchmark::RegisterBenchmark("DecompileLine/synthetic_art", DecompileEachLine, Art()),
      benchmark::RegisterBenchmark("DecompileLines/synthetic_art", DecompileWholeText, Art()),
  };
  const std::string real_art = RealArt();
  if (real_art.empty()) {
    std::fprintf(stderr, "No display files in %s: the real_art cases are skipped.\n", REAL_ART_DIR);
  } else {
    cases.push_back(
        benchmark::RegisterBenchmark("DecompileLine/real_art", DecompileEachLine, real_art));
    cases.push_back(
        benchmark::RegisterBenchmark("DecompileLines/real_art", DecompileWholeText, real_art));
  }
  for (benchmark::internal::Benchmark* c : cases) c->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
