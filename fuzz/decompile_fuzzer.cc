// libFuzzer target: any display file through the decompiler, then the source
// it wrote through the compiler with ANSI codes and no include files.

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view display(reinterpret_cast<const char*>(data), size);
  std::string source = CheckedDecompile(display);
  CheckDecompileHeard(display, source);
  CheckCompiled(source, CompileInMemory(source, true), true, false);
  return 0;
}
