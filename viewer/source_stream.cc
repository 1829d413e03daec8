#include "viewer/source_stream.h"

#include <unistd.h>

#include <string_view>

#include "base/text_sink.h"
#include "compiler/compile_lines.h"
#include "compiler/compile_observer.h"
#include "compiler/compile_state.h"
#include "platform/file_system.h"
#include "platform/text_file.h"

namespace {

// Hears of include files that KORVA would not find, as it would.
class IncludeListener : public CompileObserver {
 public:
  explicit IncludeListener(MissingIncludes* missing) : missing_(missing) {}
  void IncludeBegins(std::string_view name, bool found) override {
    if (!found) missing_->IncludeNotFound(name);
  }

 private:
  MissingIncludes* missing_;
};

}  // namespace

void CompileSource(int fd, const std::string& path, bool ansi, TextSink* sink,
                   MissingIncludes* missing, const bool* go_on) {
  TextReader input;
  // The reader closes what it reads; the file stays open for a second pass.
  input.OpenDescriptor(dup(fd), path);
  TextWriter output;
  output.OpenSink(sink);
  StringSink no_console(nullptr);
  IncludeListener listener(missing);
  DiskFileSystem files;
  CompileState state;
  state.ansi_enabled = ansi;
  state.files = &files;
  state.output = &output;
  state.console = &no_console;
  state.observer = &listener;
  while ((!go_on || *go_on) && !input.AtEnd()) output.EndLine(CompileNextLine(&input, &state));
  output.Close();
}
