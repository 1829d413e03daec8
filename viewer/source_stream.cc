#include "viewer/source_stream.h"

#include <unistd.h>

#include <array>
#include <string_view>

#include "base/text_sink.h"
#include "compiler/compile_lines.h"
#include "compiler/compile_observer.h"
#include "compiler/compile_state.h"
#include "platform/file_system.h"
#include "platform/output_file.h"
#include "platform/text_file.h"

namespace {

// Hears of include files that KORVA would not find, as it would, and of
// those that the file system did not read because they are the output.
class IncludeListener : public CompileObserver {
 public:
  IncludeListener(MissingIncludes* missing, const std::array<FileId, 2>& outputs)
      : missing_(missing), outputs_(outputs) {}
  void IncludeBegins(std::string_view name, bool found) override {
    if (found) return;
    FileId id = FindFileId(name);
    for (const FileId& output : outputs_)
      if (id == output) return missing_->IncludeIsTheOutput(name);
    missing_->IncludeNotFound(name);
  }

 private:
  MissingIncludes* missing_;
  const std::array<FileId, 2>& outputs_;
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
  std::array<FileId, 2> outputs = RunOutputIds();
  IncludeListener listener(missing, outputs);
  DiskFileSystem files;
  for (const FileId& id : outputs) files.Exclude(id);
  CompileState state;
  state.ansi_enabled = ansi;
  state.files = &files;
  state.output = &output;
  state.console = &no_console;
  state.observer = &listener;
  while ((!go_on || *go_on) && !input.AtEnd()) output.EndLine(CompileNextLine(&input, &state));
  output.Close();
}
