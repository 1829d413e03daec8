#include "checker/bring_in_hint.h"

#include "base/ascii.h"
#include "base/printable.h"
#include "platform/file_system.h"

namespace {

// `name` as one word of a shell's command line that names that file and
// nothing else: as it is when it holds only plain bytes, else in single
// quotes (a quote as '\''), or, when it holds a byte that the note could not
// print as it is (a control byte, a byte of no UTF-8), in $'...' with each
// byte outside printable ASCII as \xNN. A name that begins with "-" gets
// "./" before it, so that it is no option, nor, "-" alone, standard input
// for korvaview.
std::string ShellWord(std::string_view name) {
  std::string path = name.starts_with('-') ? "./" + std::string(name) : std::string(name);
  bool plain = !path.empty();
  for (char c : path)
    plain = plain && (IsDigit(c) || IsLetter(c) || c == '.' || c == '/' || c == '_' || c == '-');
  if (plain) return path;
  if (Printable(path) == path) {
    std::string word = "'";
    for (char c : path) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
  }
  static const char kHex[] = "0123456789ABCDEF";
  std::string word = "$'";
  for (char c : path) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\'' || c == '\\')
      word += {'\\', c};
    else if (byte >= 0x20 && byte < 0x7F)
      word += c;
    else
      word += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
  }
  return word + "'";
}

// The name beside `path` for what a bring-in writes, with the extension
// `lower` (".src") or, after an extension in capitals, `upper`: ART.ANS
// gives ART.SRC, art.ans art.src, and a name without an extension gets
// one. A file of that name may be one the sysop keeps (the source the
// display file was compiled from): the command must not write over it, and
// the name takes a number, as it does for any other entry of the name (a
// symbolic link, which korvaview would not follow to no file), and for the
// file itself.
std::string NameBeside(std::string_view path, const char* lower, const char* upper) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  bool extension = dot != std::string_view::npos && dot > 0 &&
                   (slash == std::string_view::npos || dot > slash + 1);
  std::string stem(extension ? path.substr(0, dot) : path);
  bool lower_case = !extension || (dot + 1 < path.size() && IsLower(path[dot + 1]));
  const char* suffix = lower_case ? lower : upper;
  std::string name = stem + suffix;
  char found[kMaxPath];
  for (int n = 2; FindDosPath(name, found) == Lookup::kFound || name == path; ++n)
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
         Printable("korvaview --src -o " + ShellWord(NameBeside(path, ".src", ".SRC")) + " " +
                   ShellWord(path)) +
         " writes a source that KORVA compiles back to the same picture";
}

std::string TerminalHint(std::string_view path, bool source) {
  std::string command = source ? "korvaview --source --ans -o " : "korvaview --ans -o ";
  return Printable(path) + ": note: the DOS console and a VT100 terminal show this file " +
         "differently; " +
         Printable(command + ShellWord(NameBeside(path, ".ans", ".ANS")) + " " + ShellWord(path)) +
         " writes a display file that shows the same on both";
}
