// korvacheck: tells the sysop what KORVA and UNKORVA will silently do to a
// file, with its line and column, before a caller sees it.

#include <errno.h>
#include <getopt.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/ascii.h"
#include "base/printable.h"
#include "checker/bring_in_hint.h"
#include "checker/checked_files.h"
#include "checker/dependency_line.h"
#include "checker/diagnostics.h"
#include "checker/display_check.h"
#include "checker/source_check.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/tool_messages.h"

namespace {

const char kProgram[] = "korvacheck";
const char kVersion[] = "korvacheck 1.00";

std::string Usage() {
  std::string text =
      "Usage: korvacheck [options] FILE...\n"
      "Reports what KORVA does silently to source files, or UNKORVA to display files.\n"
      "\n"
      "  -a, --ansi       check sources as compiled with /a, ANSI codes on (default)\n"
      "      --no-ansi    check sources as compiled without /a\n"
      "  -d, --display    the files are display files (default: source files)\n"
      "  -r, --roundtrip  also report what does not come back as written through\n"
      "                   KORVA and UNKORVA\n"
      "  -M, --deps       print a make-style dependency line for each source file\n"
      "                   (its display file: the source and the include files read)\n"
      "      --max-warnings=N\n"
      "                   write at most N warnings of one kind for each file, then a note\n"
      "                   of how many more there are (default 100; 0: all)\n"
      "  -Wno-NAME        do not report warnings of kind NAME (-WNAME: do again)\n"
      "  -Werror          report warnings as errors, which stop make as warnings do\n"
      "  -Werror=NAME     report warnings of kind NAME as errors\n"
      "  -Wno-error=NAME  report warnings of kind NAME as warnings, also with -Werror\n"
      "  -fno-caret-diagnostics\n"
      "                   do not quote each warning's line with a caret under it\n"
      "  -h, --help       show this help and exit\n"
      "  -V, --version    show the version and exit\n"
      "\n"
      "Warning kinds:";
  for (int i = 0; i < static_cast<int>(Warning::kCount); ++i) {
    text += i % 6 == 0 ? "\n  " : " ";
    text += WarningName(static_cast<Warning>(i));
  }
  text +=
      "\n\nExit status: 0 no warnings, 1 warnings, 2 a file could not be read, the output\n"
      "could not be written or the options are wrong.\n";
  return text;
}

// Long options with no letter of their own.
enum { kNoAnsi = 256, kMaxWarnings };

// Warnings of one kind written for each file unless --max-warnings says
// otherwise: enough to see what is wrong, not so many that the other kinds
// scroll away.
const size_t kMaxWarningsOfAKind = 100;

struct Run {
  CheckOptions options;
  bool deps = false;
  std::vector<std::string> files;
};

// Before korvacheck ends on a failure, the warnings it has written so far.
class HeldWarnings : public HeldOutput {
 public:
  explicit HeldWarnings(Console* out) : out_(out) {}
  void WriteOutHeld() override { out_->Finish(); }

 private:
  Console* out_;
};

// Takes -W`option` into *reporter as GCC takes it: -WNAME, -Wno-NAME,
// -Werror, -Wno-error, -Werror=NAME (which turns NAME on too) and
// -Wno-error=NAME; of those that speak of one kind, the last counts. False
// when no kind has the name.
bool TakeWarningOption(std::string_view option, Reporter* reporter) {
  bool no = option.substr(0, 3) == "no-";
  if (no) option.remove_prefix(3);
  if (option == "error") {
    reporter->SetErrors(!no);
    return true;
  }
  bool error = option.substr(0, 6) == "error=";
  if (error) option.remove_prefix(6);
  Warning warning;
  if (!FindWarning(option, &warning)) return false;
  if (error) reporter->SetError(warning, !no);
  if (no && !error)
    reporter->Disable(warning);
  else if (!no)
    reporter->Enable(warning);
  return true;
}

// Takes the options into *run. False, after their message, when the run is
// to end with *status.
bool TakeOptions(int argc, char** argv, Run* run, Reporter* reporter, TextSink* out,
                 ToolMessages* messages, int* status) {
  static const option kOptions[] = {
      {"ansi", no_argument, nullptr, 'a'},
      {"no-ansi", no_argument, nullptr, kNoAnsi},
      {"display", no_argument, nullptr, 'd'},
      {"roundtrip", no_argument, nullptr, 'r'},
      {"deps", no_argument, nullptr, 'M'},
      {"max-warnings", required_argument, nullptr, kMaxWarnings},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  *status = 2;
  int c;
  while ((c = messages->NextOption(argc, argv, "adrMhVW:f:", kOptions)) != -1) {
    switch (c) {
      case 'a': run->options.ansi = true; break;
      case kNoAnsi: run->options.ansi = false; break;
      case 'd': run->options.display = true; break;
      case 'r': run->options.roundtrip = true; break;
      case 'M': run->deps = true; break;
      case kMaxWarnings: {
        char* end;
        errno = 0;
        unsigned long long n = strtoull(optarg, &end, 10);
        if (errno != 0 || end == optarg || *end != '\0' || optarg[0] == '-') {
          messages->WrongUsage("--max-warnings wants a number, 0 for no limit");
          return false;
        }
        reporter->LimitPerKind(n);
        break;
      }
      case 'h':
        out->Write(Usage());
        *status = 0;
        return false;
      case 'V':
        out->WriteLine(kVersion);
        *status = 0;
        return false;
      case 'W':
        if (TakeWarningOption(optarg, reporter)) break;
        messages->WrongUsage("unknown warning kind '" + Printable(optarg) + "'");
        return false;
      case 'f':
        if (strcmp(optarg, "caret-diagnostics") == 0 ||
            strcmp(optarg, "no-caret-diagnostics") == 0) {
          reporter->ShowCarets(optarg[0] == 'c');
          break;
        }
        messages->WrongUsage("unrecognized option '-f" + Printable(optarg) + "'");
        return false;
      // NextOption has said what is wrong.
      default: return false;
    }
  }
  if (optind == argc) {
    messages->WrongUsage("no file given");
    return false;
  }
  run->files.assign(argv + optind, argv + argc);
  return true;
}

// "korvacheck: news.src: cannot read: Input/output error", after what
// standard output holds.
void CannotRead(const std::string& file, const std::string& reason, Console* out,
                ToolMessages* messages) {
  out->Finish();
  messages->CannotRead(file, reason);
}

// Writes the dependency line of a checked source; the warnings of names left
// out of it go to `errors`, and why there is none to `messages`, after them.
void WriteDependencyLine(const std::string& path, const SourceChecked& source, CheckedFiles* files,
                         Console* out, Console* errors, Reporter* left_out,
                         ToolMessages* messages) {
  std::string line;
  DependencyLine(path, source, files->listings(), left_out, &line);
  if (!line.empty()) out->WriteLine(line);
  errors->Finish();
  if (line.empty())
    messages->SayAbout(path,
                       "no dependency line: make cannot take the name of the source or of its "
                       "display file");
}

// Checks the files, or prints their dependency lines; the exit status.
int CheckFiles(const Run& run, Reporter* reporter, Console* out, ToolMessages* messages) {
  // Dependency lines come instead of warnings, and the warnings of names
  // left out of them go to standard error, away from the lines.
  StringSink nowhere(nullptr);
  Reporter quiet(&nowhere, false);
  for (int i = 0; i < static_cast<int>(Warning::kCount); ++i)
    quiet.Disable(static_cast<Warning>(i));
  Reporter* checks = run.deps ? &quiet : reporter;
  Console errors(2, 0);
  Reporter left_out(&errors, ColoursWanted(2));
  bool unreadable = false;
  size_t checked = 0;
  std::vector<std::string> losing;   // display files that lose part of their picture
  std::vector<std::string> parting;  // files that the two kinds of terminal show differently
  CheckedFiles files;
  auto losses = [&] {
    size_t n = 0;
    for (int i = 0; i < static_cast<int>(Warning::kCount); ++i)
      if (LosesPicture(static_cast<Warning>(i))) n += checks->count(static_cast<Warning>(i));
    return n;
  };
  for (const std::string& path : run.files) {
    std::string error;
    SourceChecked source;
    size_t lost_before = losses();
    size_t parted_before = checks->count(Warning::kTerminal);
    bool read = run.options.display
                    ? CheckDisplay(path, run.options.roundtrip, checks, &error)
                    : CheckSource(path, run.options, &files, checks, &source, &error);
    checks->EndFile(path);
    if (!read) {
      CannotRead(path, error, out, messages);
      unreadable = true;
      continue;
    }
    if (run.deps) WriteDependencyLine(path, source, &files, out, &errors, &left_out, messages);
    if (run.options.display && losses() > lost_before) losing.push_back(path);
    if (checks->count(Warning::kTerminal) > parted_before) parting.push_back(path);
    // The check went on past an include it could not read, which the
    // warnings name; a dependency line has none.
    if (!source.unread_include.empty()) {
      unreadable = true;
      if (run.deps) CannotRead(source.unread_include, source.read_error, out, messages);
    }
    ++checked;
  }
  // A name left out of a line is no failure: make, which runs this to
  // remake the lines it includes, would not read them at all.
  if (run.deps) return unreadable ? 2 : 0;
  reporter->Summary(checked);
  for (const std::string& path : losing) out->WriteLine(BringInHint(path));
  for (const std::string& path : parting) out->WriteLine(TerminalHint(path, !run.options.display));
  if (unreadable) return 2;
  return reporter->warnings() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Standard output is written through the console, whose failed write ends
  // the run as an I/O failure of standard output does.
  Console* out = Console::Process();
  Reporter reporter(out, ColoursWanted());
  reporter.LimitPerKind(kMaxWarningsOfAKind);
  ToolMessages messages(kProgram);
  HeldWarnings warnings(out);
  messages.HandleIoFailures();
  messages.HoldOutput(&warnings);
  Run run;
  int status;
  if (TakeOptions(argc, argv, &run, &reporter, out, &messages, &status))
    status = CheckFiles(run, &reporter, out, &messages);
  out->Finish();
  return status;
}
