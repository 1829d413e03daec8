#include "platform/tool_messages.h"

#include <errno.h>
#include <string.h>

#include <string>

#include "base/printable.h"
#include "platform/fatal.h"
#include "platform/write_all.h"

namespace {

// Standard error, written at once, each message in one piece.
class StandardError : public TextSink {
 public:
  void Write(std::string_view text) override {
    int ignored;
    WriteAll(2, text, &ignored);
  }
};

StandardError g_standard_error;

// The messages that end this process on an I/O failure; the handler is a
// plain function, and a failure can come from any depth.
ToolMessages* g_handling = nullptr;

// The name of the long option whose value getopt_long returns as `val`;
// each long option of the programs has a value of its own.
const char* LongName(const option* longopts, int val) {
  for (const option* o = longopts; o->name; ++o)
    if (o->val == val) return o->name;
  return "";
}

// 'TEXT', as getopt quotes.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += text;
  quoted += '\'';
  return quoted;
}

// note [option messages]
// getopt_long runs with opterr 0 and a ':' before the letters, so that it
// writes nothing and tells a missing argument (':') from the rest ('?'),
// with optopt the letter or the long option's value, or 0 for a long option
// that no name or more than one begins with. The words are getopt's own,
// in its C locale, so that for an ordinary option nothing changes:
//
//   unrecognized option '--bogus'
//   option '--no' is ambiguous; possibilities: '--no-ansi' '--no-wait'
//   option '--help' doesn't allow an argument
//   option '--columns' requires an argument
//   invalid option -- 'x'
//   option requires an argument -- 'W'
//
// A long option is named in full, as getopt names it, also when an
// abbreviation was typed; what was typed is quoted whole, made printable.

// What getopt would say of the option that getopt_long returned `c` for.
std::string OptionError(int c, char** argv, const char* shortopts, const option* longopts) {
  // A long option is read whole, so optind has passed the word that holds
  // it; a letter may stand inside a word of several, and is named alone.
  std::string_view word = argv[optind - 1];
  bool long_word = word.starts_with("--");
  bool letter = optopt > 0 && optopt < 256 && optopt != ':' && strchr(shortopts, optopt);
  std::string named = Quoted(std::string("--") + LongName(longopts, optopt));
  char byte = static_cast<char>(optopt);
  std::string typed_letter = Quoted(Printable(std::string_view(&byte, 1)));
  if (c == ':')
    return long_word ? "option " + named + " requires an argument"
                     : "option requires an argument -- " + typed_letter;
  if (optopt == 0) {
    std::string_view name = word.substr(2, word.find('=') - 2);
    std::string possibilities;
    int count = 0;
    for (const option* o = longopts; o->name; ++o) {
      if (!std::string_view(o->name).starts_with(name)) continue;
      possibilities += ' ' + Quoted(std::string("--") + o->name);
      ++count;
    }
    std::string typed = Quoted(Printable(word));
    if (count < 2) return "unrecognized option " + typed;
    return "option " + typed + " is ambiguous; possibilities:" + possibilities;
  }
  // A letter that getopt_long returns '?' for is a long option's value.
  if (letter || optopt >= 256) return "option " + named + " doesn't allow an argument";
  return "invalid option -- " + typed_letter;
}

}  // namespace

ToolMessages::ToolMessages(const char* program, TextSink* out)
    : program_(program), out_(out ? out : &g_standard_error) {}

ToolMessages::~ToolMessages() {
  if (g_handling != this) return;
  g_handling = nullptr;
  SetIoFailureHandler(nullptr);
}

void ToolMessages::Say(std::string_view text) { WriteLine(text); }

void ToolMessages::SayAbout(std::string_view file, std::string_view text) {
  std::string line = Printable(file);
  line += ": ";
  line += text;
  WriteLine(line);
}

void ToolMessages::CannotRead(std::string_view file, std::string_view reason) {
  SayAbout(file, "cannot read: " + std::string(reason));
}

void ToolMessages::CannotWrite(std::string_view file, int error) {
  SayAbout(file, std::string("cannot write: ") + strerror(error));
}

void ToolMessages::WrongUsage(std::string_view message) {
  WriteLine(message);
  out_->Write("Try '" + std::string(program_) + " --help' for more information.\n");
}

int ToolMessages::NextOption(int argc, char** argv, const char* shortopts, const option* longopts) {
  opterr = 0;
  std::string letters = std::string(":") + shortopts;
  int c = getopt_long(argc, argv, letters.c_str(), longopts, nullptr);
  if (c != ':' && c != '?') return c;
  WrongUsage(OptionError(c, argv, shortopts, longopts));
  return '?';
}

void ToolMessages::HandleIoFailures() {
  g_handling = this;
  SetIoFailureHandler(EndRunOnIoFailure);
}

void ToolMessages::EndRunOnIoFailure(const IoFailure& failure) {
  ToolMessages* messages = g_handling;
  // What the held output writes may fail in turn and come back here.
  if (HeldOutput* held = messages->held_) {
    messages->held_ = nullptr;
    held->WriteOutHeld();
  }
  if (failure.system_error != EPIPE)
    messages->out_->Write(ToolErrorText(messages->program_, failure) + "\n");
  EndRun(2);
}

void ToolMessages::WriteLine(std::string_view text) {
  std::string line = program_;
  line += ": ";
  line += text;
  line += '\n';
  out_->Write(line);
}

void MessageSink::Write(std::string_view text) {
  for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
    line_.append(text, 0, end);
    messages_->Say(line_);
    line_.clear();
  }
  line_.append(text);
}
