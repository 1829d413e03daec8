// libFuzzer target: a source file and its include files through the
// compiler, then the display file it wrote through the decompiler.
//
// The input is a flags byte, then the main source, then up to three include
// files, each after a unit separator byte (1F); the source names them "A",
// "B" and "C". Flag bit 0 turns ANSI codes on; bit 1 serves the include
// files, without it every include is not found. The digits "0" to "3" are
// readable flags bytes for hand-made seeds.

#include <stddef.h>
#include <stdint.h>

#include <iterator>
#include <string>
#include <string_view>

#include "fuzz/fuzz_checks.h"

namespace {

constexpr char kUnitSeparator = 0x1f;
const char* const kIncludeNames[] = {"A", "B", "C"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bool ansi = data[0] & 1;
  bool serve_includes = data[0] & 2;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  // The main source, then the include files; the last part keeps any further
  // separators as its bytes.
  std::string_view parts[1 + std::size(kIncludeNames)];
  size_t count = 0;
  for (;;) {
    size_t end = count + 1 < std::size(parts) ? input.find(kUnitSeparator) : input.npos;
    parts[count++] = input.substr(0, end);
    if (end == input.npos) break;
    input.remove_prefix(end + 1);
  }
  MemoryFileSystem files;
  if (serve_includes)
    for (size_t i = 1; i < count; ++i) files.Add(kIncludeNames[i - 1], std::string(parts[i]));

  CompileResult result = CompileInMemory(parts[0], ansi, &files);
  CheckCompiled(parts[0], result, ansi, serve_includes && count > 1);
  CheckingCompileObserver observer;
  CompileResult heard = CompileInMemory(parts[0], ansi, &files, &observer);
  Check(heard.display == result.display && heard.console == result.console,
        "an observer changes nothing in a compile");
  CheckDecompileHeard(result.display, CheckedDecompile(result.display));
  return 0;
}
