#include "checker/bring_in_hint.h"

#include "base/ascii.h"
#include "base/printable.h"
#include "platform/file_system.h"

namespace {

// `name` as one word of a shell's command line.
std::string ShellWord(std::string_view name) {
  bool plain = !name.empty();
  for (char c : name)
    plain = plain && (IsDigit(c) || IsLetter(c) || c == '.' || c == '/' || c == '_' || c == '-');
  if (plain) return std::string(name);
  std::string word = "'";
  for (char c : name) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// ART.ANS gives ART.SRC, art.ans art.src, and a name without an
// extension gets one. A source of that name may be the one the display
// file was compiled from: the command must not write over it, and the
// name takes a number.
std::string SourceName(std::string_view path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  bool extension = dot != std::string_view::npos && dot > 0 &&
                   (slash == std::string_view::npos || dot > slash + 1);
  std::string stem(extension ? path.substr(0, dot) : path);
  bool lower = !extension || (dot + 1 < path.size() && IsLower(path[dot + 1]));
  const char* suffix = lower ? ".src" : ".SRC";
  std::string name = stem + suffix;
  for (int n = 2; RegularFileExists(name) || name == path; ++n)
    name = stem + "-" + std::to_string(n) + suffix;
  return name;
}

}  // namespace

bool LosesPicture(Warning warning) {
  switch (warning) {
    case Warning::kLongLine:
    case Warning::kRoundTrip:
    case Warning::kDropped:
    case Warning::kSourceCut:
    case Warning::kLineBreak: return true;
    default: return false;
  }
}

std::string BringInHint(std::string_view path) {
  return Printable(path) + ": note: UNKORVA loses part of this file's picture; " +
         Printable("korvaview --src -o " + ShellWord(SourceName(path)) + " " + ShellWord(path)) +
         " writes a source that KORVA compiles back to the same picture";
}
