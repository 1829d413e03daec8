#include "viewer/source_stream.h"

#include <unistd.h>

#include <array>
#include <span>
#include <string_view>

#include "base/text_sink.h"
#include "compiler/compile_lines.h"
#include "compiler/compile_observer.h"
#include "compiler/compile_state.h"
#include "platform/file_system.h"
#include "platform/output_file.h"
#include "platform/text_file.h"

namespace {

// Hears of each include file as KORVA meets it, and tells apart those that
// the file system did not read because they are the output.
class IncludeListener : public CompileObserver {
 public:
  IncludeListener(SourceIncludes* includes, std::span<const FileId> outputs)
      : includes_(includes), outputs_(outputs) {}
  void IncludeBegins(std::string_view name, bool found) override {
    if (found) return includes_->IncludeFound(name);
    if (!outputs_.empty()) {
      FileId id = FindFileId(name);
      for (const FileId& output : outputs_)
        if (id == output) return includes_->IncludeIsTheOutput(name);
    }
    includes_->IncludeNotFound(name);
  }

 private:
  SourceIncludes* includes_;
  std::span<const FileId> outputs_;
};

// The line loop of both: `input` into `sink`, the includes from `files`,
// of which `outputs` were not read.
void Compile(TextReader* input, bool ansi, FileSystem* files, std::span<const FileId> outputs,
             TextSink* sink, SourceIncludes* includes, const bool* go_on) {
  TextWriter output;
  output.OpenSink(sink);
  StringSink no_console(nullptr);
  IncludeListener listener(includes, outputs);
  CompileState state;
  state.ansi_enabled = ansi;
  state.files = files;
  state.output = &output;
  state.console = &no_console;
  state.observer = &listener;
  while ((!go_on || *go_on) && !input->AtEnd()) output.EndLine(CompileNextLine(input, &state));
  output.Close();
}

}  // namespace

void CompileSource(int fd, const std::string& path, bool ansi, TextSink* sink,
                   SourceIncludes* includes, const bool* go_on) {
  TextReader input;
  // The reader closes what it reads; the file stays open for a second pass.
  input.OpenDescriptor(dup(fd), path);
  std::array<FileId, 2> outputs = RunOutputIds();
  DiskFileSystem files;
  for (const FileId& id : outputs) files.Exclude(id);
  Compile(&input, ansi, &files, outputs, sink, includes, go_on);
}

void CompileSourceText(std::string_view text, bool ansi, FileSystem* files, TextSink* sink,
                       SourceIncludes* includes, const bool* go_on) {
  TextReader input;
  input.OpenMemory(text);
  Compile(&input, ansi, files, {}, sink, includes, go_on);
}
