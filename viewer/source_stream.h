// A source file compiled as KORVA compiles it, line by line, with its
// display bytes handed on as they are written, so that a source of any
// length takes little memory. Include files are found as KORVA finds them;
// each is told to the caller as the compile meets it, and so is one that is
// not found, or that is the run's output, which is never read.
#pragma once

#include <string>
#include <string_view>

class FileSystem;
class TextSink;

// Hears of the include files, as the compile meets them.
class SourceIncludes {
 public:
  // KORVA read it.
  virtual void IncludeFound(std::string_view /*name*/) {}
  // KORVA would not find it.
  virtual void IncludeNotFound(std::string_view name) = 0;
  // It is the file that the run writes (see RunOutputIds): read, it would
  // be what the run wrote so far, and would grow as it is read. The run
  // cannot go on.
  virtual void IncludeIsTheOutput(std::string_view name) = 0;

 protected:
  ~SourceIncludes() = default;
};

// Compiles the source that `fd` reads (from where it stands; the
// descriptor stays open) into `sink`, with ANSI codes when `ansi`, until it
// ends or `*go_on`, when given, turns false. The file's name is `path`. The
// includes come from the disk, never from the run's output.
void CompileSource(int fd, const std::string& path, bool ansi, TextSink* sink,
                   SourceIncludes* includes, const bool* go_on = nullptr);

// The same for the source `text`, held in memory, with its includes from
// `files`, such as an editor's unsaved ones.
void CompileSourceText(std::string_view text, bool ansi, FileSystem* files, TextSink* sink,
                       SourceIncludes* includes, const bool* go_on = nullptr);
