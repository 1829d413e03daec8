// A source file compiled as KORVA compiles it, line by line, with its
// display bytes handed on as they are written, so that a source of any
// length takes little memory. Include files are found as KORVA finds them;
// one that is not found is told to the caller.
#pragma once

#include <string>
#include <string_view>

class TextSink;

// Hears of the include files that KORVA would not find, as the compile
// meets them.
class MissingIncludes {
 public:
  virtual void IncludeNotFound(std::string_view name) = 0;

 protected:
  ~MissingIncludes() = default;
};

// Compiles the source that `fd` reads (from where it stands; the
// descriptor stays open) into `sink`, with ANSI codes when `ansi`, until it
// ends or `*go_on`, when given, turns false. The file's name is `path`.
void CompileSource(int fd, const std::string& path, bool ansi, TextSink* sink,
                   MissingIncludes* missing, const bool* go_on = nullptr);
