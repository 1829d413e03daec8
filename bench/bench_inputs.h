// Synthetic inputs for the benchmarks: BBS screens as source files and dense
// ANSI art as display files. The same seed gives the same bytes on every
// machine, so figures taken on different days compare like with like.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// splitmix64: small, fast, and defined bit for bit, unlike the standard
// library's distributions.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}

  uint64_t Next();
  // A number from `low` to `high`, both included.
  int Between(int low, int high);
  // True `percent` times in a hundred.
  bool Chance(int percent) { return Between(1, 100) <= percent; }

 private:
  uint64_t state_;
};

constexpr uint64_t kBenchSeed = 0x4B4F525641;  // "KORVA"

// An include file that source screens name in [INCLUDE name] lines.
struct IncludeFile {
  std::string name;
  std::string text;  // CR LF lines
};

// The include files, the same on every call.
std::vector<IncludeFile> SourceIncludeFiles();

// Appends one screen of source lines, each ending CR LF and none longer
// than 255 bytes: keywords of every kind, bracketed text that is no keyword,
// and now and then an [INCLUDE name] line.
void AppendSourceScreen(Random* random, std::string* out);

// Appends one screen of ANSI art as display lines, each ending CR LF and
// none longer than 255 bytes: CP437 blocks and boxes, text, colour and
// cursor sequences and letter codes. No Ctrl-Z, and no CR or LF inside a line.
void AppendArtScreen(Random* random, std::string* out);

// A screen set as a sysop edits it: a source of `lines` lines, one in
// lines / includes an [INCLUDE name] of its own include file of
// `include_lines` lines, and now and then a slip that korvacheck warns of (a
// misspelt keyword, an argument that is dropped, bracketed text in an
// include file). Lines as AppendSourceScreen makes them.
struct CheckInput {
  std::string source;
  std::vector<IncludeFile> includes;
};
CheckInput CheckInputText(uint64_t seed, int lines, int includes, int include_lines);

// Writes `bytes` into the file at `path`; false when it cannot.
bool WriteBenchFile(const std::string& path, std::string_view bytes);

// Writes the include files into `dir` and prints their names, one a line;
// false when one cannot be written.
bool WriteIncludeFiles(const std::string& dir, const std::vector<IncludeFile>& includes);

// Screens from `seed` until the text holds at least `bytes` bytes.
std::string SourceText(uint64_t seed, size_t bytes);
std::string ArtText(uint64_t seed, size_t bytes);
