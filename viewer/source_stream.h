// A source file compiled as KORVA compiles it, line by line, with its
// display bytes handed on as they are written, so that a source of any
// length takes little memory. Include files are found as KORVA finds them;
// one that is not found is told to the caller, and so is one that is the
// run's output, which is never read.
#pragma once

#include <string>
#include <string_view>

class TextSink;

// Hears of the include files that are not read, as the compile meets them.
class MissingIncludes {
 public:
  // KORVA would not find it.
  virtual void IncludeNotFound(std::string_view name) = 0;
  // It is the file that the run writes (see RunOutputIds): read, it would
  // be what the run wrote so far, and would grow as it is read. The run
  // cannot go on.
  virtual void IncludeIsTheOutput(std::string_view name) = 0;

 protected:
  ~MissingIncludes() = default;
};

// Compiles the source that `fd` reads (from where it stands; the
// descriptor stays open) into `sink`, with ANSI codes when `ansi`, until it
// ends or `*go_on`, when given, turns false. The file's name is `path`.
void CompileSource(int fd, const std::string& path, bool ansi, TextSink* sink,
                   MissingIncludes* missing, const bool* go_on = nullptr);
