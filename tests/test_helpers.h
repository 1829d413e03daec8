// Helpers shared by the unit tests and the fuzzers: readable bytes, files in
// memory, and compile and decompile runs that need no disk. No GoogleTest
// here, so that the fuzzers can use it too.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_lines.h"
#include "compiler/compile_observer.h"
#include "compiler/compile_state.h"
#include "decompiler/decompile_lines.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/text_file.h"

#define ESC "\x1b"
#define CRLF "\r\n"

// "48 69 1B" for the bytes "Hi\x1b": expectations read as in a hex dump.
inline std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// How many times `part` stands in `text`, overlapping ones too.
inline size_t Occurrences(std::string_view text, std::string_view part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// All the bytes of a file, or none when it cannot be read.
// The SAUCE record of an ANSi character file, 128 bytes to follow a Ctrl-Z:
// `date` as CCYYMMDD, `flags` as the record's TFlags (1 iCE colours, 4 the
// 9-pixel letter spacing), and `font` its TInfoS.
struct SauceFields {
  std::string_view title, author, group;
  std::string_view date = "20261220";
  uint16_t width = 80, lines = 1;
  uint8_t flags = 0;
  std::string_view font;
};
inline std::string SauceRecordBytes(const SauceFields& f) {
  auto padded = [](std::string_view text, size_t size, char pad) {
    return std::string(text) + std::string(size - text.size(), pad);
  };
  std::string r = "SAUCE00" + padded(f.title, 35, ' ') + padded(f.author, 20, ' ') +
                  padded(f.group, 20, ' ') + std::string(f.date) + std::string(4, '\0');
  r += "\x01\x01";  // a character file, ANSi
  for (uint16_t n : {f.width, f.lines}) {
    r += static_cast<char>(n & 0xFF);
    r += static_cast<char>(n >> 8);
  }
  r += std::string(4, '\0');
  r += '\0';  // no comments
  r += static_cast<char>(f.flags);
  return r + padded(f.font, 22, '\0');
}

// Up to `max_pieces` pieces drawn from `pieces`, one in `run_every` of them
// a run of fewer than `max_run` x's instead; a piece "\x00" is a NUL byte.
template <size_t N>
std::string RandomPieces(std::mt19937* random, const char* const (&pieces)[N], int max_pieces,
                         unsigned run_every, unsigned max_run) {
  std::string text;
  int n = std::uniform_int_distribution<int>(0, max_pieces)(*random);
  for (int i = 0; i < n; ++i) {
    if ((*random)() % run_every == 0) {
      text.append((*random)() % max_run, 'x');
    } else {
      const char* piece = pieces[(*random)() % N];
      text += *piece == '\0' ? std::string(1, '\0') : std::string(piece);
    }
  }
  return text;
}

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

#ifdef REAL_ART_DIR
// The real display files beside the project, sorted; none when the folder
// is missing.
inline std::vector<std::string> RealArtFiles() {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(REAL_ART_DIR, error))
    if (entry.path().extension() != ".md") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// Declares `files`, the real display files, and skips the test when there
// are none; with KORVA_REQUIRE_REAL_ART set, as CI sets it, it fails.
#define REAL_ART_FILES_OR_SKIP(files)                                            \
  std::vector<std::string> files = RealArtFiles();                               \
  if (files.empty()) {                                                           \
    if (getenv("KORVA_REQUIRE_REAL_ART")) FAIL() << "no files in " REAL_ART_DIR; \
    GTEST_SKIP() << "no files in " REAL_ART_DIR;                                 \
  }
#endif

// A directory of its own for one test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/korva-test-XXXXXX";
    if (mkdtemp(tmpl)) path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream f(*this / name, std::ios::binary);
    f << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream f(*this / name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  bool Exists(const std::string& name) const {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(*this / name, ignored));
  }
  // The names in the directory, or in its folder `sub`, sorted.
  std::vector<std::string> List(const std::string& sub = "") const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(sub.empty() ? path_ : *this / sub))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

// The working directory moved to `dir` while this lives, for code that finds
// names from where it runs.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const TempDir& dir)
      : moved_(getcwd(old_, sizeof old_) == old_ && chdir(dir.path().c_str()) == 0) {}
  ~WorkingDirectory() {
    if (moved_ && chdir(old_) != 0) abort();
  }
  bool moved() const { return moved_; }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  char old_[4096];
  bool moved_;
};

// Include files served from memory, by exact name.
class MemoryFileSystem : public FileSystem {
 public:
  void Add(const std::string& name, const std::string& bytes) { files_[name] = bytes; }
  bool OpenForReading(std::string_view name, TextReader* reader) override {
    auto it = files_.find(std::string(name));
    if (it == files_.end()) return false;
    reader->OpenMemory(it->second);
    return true;
  }

 private:
  std::map<std::string, std::string> files_;
};

// The display file and console text of compiling `source`.
struct CompileResult {
  std::string display;
  std::string console;
};

inline CompileResult CompileInMemory(std::string_view source, bool ansi,
                                     FileSystem* files = nullptr,
                                     CompileObserver* observer = nullptr) {
  CompileResult result;
  CompileText(source, ansi, files, observer, &result.display, &result.console);
  return result;
}

// The same, piece by piece: with an observer, even one that hears nothing,
// the compiler cuts each line with ConsumePiece, the plain form of the
// line pass that it otherwise runs, and gives the same bytes.
inline CompileResult CompilePieceByPiece(std::string_view source, bool ansi,
                                         FileSystem* files = nullptr) {
  CompileObserver silent;
  return CompileInMemory(source, ansi, files, &silent);
}

// The display bytes of one source line, without the line end.
inline std::string CompileOneLine(std::string_view line, bool ansi) {
  std::string display = CompileInMemory(line, ansi).display;
  if (display.size() >= 2) display.resize(display.size() - 2);
  return display;
}

// "[NAME]" or "[NAME(args)]": a keyword as a source writes it.
inline std::string Bracketed(std::string_view keyword, std::string_view arguments = {}) {
  std::string text(1, '[');
  text += keyword;
  text += arguments;
  text += ']';
  return text;
}

// The source file and console text of decompiling `display`.
struct DecompileResult {
  std::string source;
  std::string console;
};

inline DecompileResult DecompileInMemory(std::string_view display) {
  DecompileResult result;
  DecompileText(display, &result.source, &result.console);
  return result;
}

// The source text of one display line, without the line end; a break shows
// as CR LF inside it.
inline std::string DecompileOneLine(std::string_view line) {
  std::string source = DecompileInMemory(line).source;
  if (source.size() >= 2) source.resize(source.size() - 2);
  return source;
}
