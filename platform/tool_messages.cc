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
  if (!message.empty()) WriteLine(message);
  out_->Write("Try '" + std::string(program_) + " --help' for more information.\n");
}

void ToolMessages::NameInOptionMessages(char** argv) const {
  argv[0] = const_cast<char*>(program_);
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
