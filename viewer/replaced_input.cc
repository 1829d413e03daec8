#include "viewer/replaced_input.h"

#include <string>
#include <vector>

#include "base/printable.h"
#include "base/text_sink.h"
#include "platform/file_system.h"
#include "platform/output_file.h"
#include "platform/tool_messages.h"
#include "viewer/file_notices.h"
#include "viewer/input_file.h"
#include "viewer/source_stream.h"

namespace {

// A file that the run reads.
struct FileRead {
  std::string_view name;  // as given; "-" for standard input
  const char* kind;       // "input file" or "font file"
  std::string what;       // as a message of the output file names it
  bool by_name;           // an output of the same name is the file, found or not
};

std::vector<FileRead> FilesRead(const PreviewOptions& options, std::string_view font) {
  std::vector<FileRead> files;
  for (const std::string& input : options.files) {
    // "-" names no file: the message says which file it is.
    if (input == "-")
      files.push_back({input, "input file", "the file read from standard input", false});
    else
      files.push_back({input, "input file", "the file " + Printable(input), true});
  }
  if (!font.empty()) files.push_back({font, "font file", "the font file " + Printable(font), true});
  return files;
}

FileId IdOfFileRead(const FileRead& file) {
  return file.by_name ? FindFileId(file.name) : DescriptorFileId(0);
}

// What the format writes, when it is not for a terminal.
const char* NotForATerminal(PreviewFormat format) {
  switch (format) {
    case PreviewFormat::kPng: return "--png writes an image, not for a terminal: give -o FILE";
    case PreviewFormat::kAns:
      return "--ans writes a display file's raw bytes, not for a terminal: give -o FILE, or "
             "--terminal to see it";
    case PreviewFormat::kSrc:
      return "--src writes a source with raw control bytes, not for a terminal: give -o FILE";
    default: return nullptr;
  }
}

// Hears only of an include that is the output, which ends the run; the
// others are told when the file is shown.
class OutputInclude : public SourceIncludes {
 public:
  explicit OutputInclude(FileNotices* notices) : notices_(notices) {}
  void IncludeNotFound(std::string_view) override {}
  void IncludeIsTheOutput(std::string_view name) override { notices_->IncludeIsTheOutput(name); }

 private:
  FileNotices* notices_;
};

// Compiles each source to nowhere, so that an include that is standard
// output ends the run before anything is written into it; see note [an
// include that is the output]. Standard input, which cannot be read twice,
// is checked as it is shown.
void CheckIncludesBeforeWriting(const PreviewOptions& options, ToolMessages* messages) {
  for (const std::string& path : options.files) {
    InputFile input;
    std::string error;
    if (path == "-" || !input.Open(path, false, options.max_spool, &error)) continue;
    FileNotices notices(messages, path);
    OutputInclude check(&notices);
    StringSink nowhere(nullptr);
    CompileSource(input.fd(), path, options.ansi, &nowhere, &check);
  }
}

}  // namespace

// note [an include that is the output]
// The includes of a source are known only as it is compiled, and the
// compile never reads one that is the output (RunOutputIds): the run ends
// there. An output file is written under a temporary name until then and
// goes with the failed run, so the old file stays as it was. Standard
// output cannot take back what it was given: when it is a regular file, the
// sources are compiled once to nowhere first, and the run ends before it
// writes a byte. An output file written in place (one with two names) was
// emptied when it was opened, and is not read either.

bool OutputSuitsTheFormat(const PreviewOptions& options, bool to_terminal, ToolMessages* messages) {
  const char* refusal = NotForATerminal(options.format);
  if (!refusal) return true;
  if (options.output) {
    if (!OutputIsATerminal(options.output)) return true;
    messages->SayAbout(options.output, refusal);
    return false;
  }
  if (!to_terminal) return true;
  messages->Say(refusal);
  return false;
}

bool OutputReplacesNoFileRead(const PreviewOptions& options, std::string_view font,
                              ToolMessages* messages) {
  FileId output = options.output ? FindFileId(options.output) : StandardOutputFileId();
  for (const FileRead& file : FilesRead(options, font)) {
    bool same_name = options.output && file.by_name && file.name == options.output;
    if (!same_name && !(output == IdOfFileRead(file))) continue;
    if (options.output)
      messages->SayAbout(options.output, "the output would replace " + file.what);
    else
      messages->SayAbout(file.name, std::string(file.kind) + " is output file");
    return false;
  }
  if (!options.output && options.source && output.valid)
    CheckIncludesBeforeWriting(options, messages);
  return true;
}
