// The messages of a GNU-style tool, korvacheck or korvaview: each one line
// on standard error that begins with the program's name, which is known
// here once.
//
//   korvaview: art.ans: cannot read: Input/output error
//   korvaview: --png writes an image, not for a terminal: give -o FILE
//
// A wrong command line gets one line that says what is wrong and one that
// says where to read more, and exit status 2, not the whole usage text:
//
//   korvacheck: unrecognized option '--bogus'
//   Try 'korvacheck --help' for more information.
//
// The messages of a wrong option are getopt's own words, written here and
// not by getopt, so that what was typed is made printable in them as a
// file's name is: a name that begins with "--" is taken for an option.
//
// An I/O failure that a reader or writer reports from anywhere ends the run
// here: what the run holds for its output is written first, then one line
// that names the file ("korvacheck: news.src: cannot read: Input/output
// error"), and exit status 2. A reader that closed the pipe, such as head,
// has seen enough: that failure is not worth a line.
#pragma once

#include <getopt.h>

#include <string>
#include <string_view>

#include "base/text_sink.h"
#include "platform/io_failure.h"

// What a run holds for its output and writes out before it ends on a
// failure, so that the output shows how far the run came.
class HeldOutput {
 public:
  virtual void WriteOutHeld() = 0;

 protected:
  ~HeldOutput() = default;
};

class ToolMessages {
 public:
  // The messages of `program`, into `out`; on standard error without.
  explicit ToolMessages(const char* program, TextSink* out = nullptr);
  ~ToolMessages();
  ToolMessages(const ToolMessages&) = delete;
  ToolMessages& operator=(const ToolMessages&) = delete;

  // "PROGRAM: TEXT"
  void Say(std::string_view text);

  // "PROGRAM: FILE: TEXT", with the file's name made printable.
  void SayAbout(std::string_view file, std::string_view text);

  // "PROGRAM: FILE: cannot read: REASON"
  void CannotRead(std::string_view file, std::string_view reason);

  // "PROGRAM: FILE: cannot write: " and what the errno value `error` means.
  void CannotWrite(std::string_view file, int error);

  // "PROGRAM: MESSAGE" and the line that points to --help. What the user
  // typed is to be made printable in `message`.
  void WrongUsage(std::string_view message);

  // The next option of `argv` as getopt_long reads it by `shortopts` and
  // `longopts`, with optarg and optind set; -1 after the last. '?' for a
  // wrong option, after its message.
  int NextOption(int argc, char** argv, const char* shortopts, const option* longopts);

  // Makes these messages the way this process ends on an I/O failure, for
  // as long as they live.
  void HandleIoFailures();

  // `held` is written out, once, before the run ends on an I/O failure,
  // until it is released. One at a time.
  void HoldOutput(HeldOutput* held) { held_ = held; }
  void ReleaseOutput(HeldOutput* held) {
    if (held_ == held) held_ = nullptr;
  }

 private:
  [[noreturn]] static void EndRunOnIoFailure(const IoFailure& failure);
  // "PROGRAM: TEXT" and the line's end, in one piece.
  void WriteLine(std::string_view text);

  const char* program_;
  TextSink* out_;
  HeldOutput* held_ = nullptr;
};

// Text that a part writes through a sink, such as the notices of a view,
// said as messages, one for each line.
class MessageSink : public TextSink {
 public:
  explicit MessageSink(ToolMessages* messages) : messages_(messages) {}
  void Write(std::string_view text) override;

 private:
  ToolMessages* messages_;
  std::string line_;  // the start of a line still to end
};
