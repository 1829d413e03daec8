#include "checker/dependency_line.h"

#include "base/ascii.h"
#include "base/printable.h"
#include "platform/file_system.h"

namespace {

// The name of the display file KORVA makes of `source`: its name with the
// extension .ANS, found as KORVA finds an output name (an existing file
// whatever its case, else the upper-cased name).
std::string DisplayFileOf(const std::string& source, DirectoryListings* listings) {
  size_t slash = source.rfind('/');
  size_t dot = source.rfind('.');
  std::string target = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                           ? source.substr(0, dot)
                           : source;
  target += ".ans";
  for (char& c : target) c = UpperCaseByte(c);
  char path[kMaxPath];
  if (FindDosPath(target, path, listings) != Lookup::kPathNotFound && path[0] != '\0')
    target = path;
  return target;
}

// `name` as a rule writes it, in *out; false when make cannot take it. A
// target escapes what differs from the other names.
bool MakeName(std::string_view name, bool target, std::string* out) {
  if (name.empty() || name[0] == '~' || Printable(name) != name) return false;
  if (name.back() == ')' && name.find('(') != std::string_view::npos) return false;
  out->clear();
  for (char c : name) {
    if (c == ';' || c == '=' || c == '\\') return false;
    bool wildcard = c == '*' || c == '?' || c == '[' || c == '|';
    // A target with a wildcard is no file make can match.
    if (target && wildcard) return false;
    if (c == '$')
      *out += '$';
    else if (c == ' ' || c == '#' || c == ':' || wildcard || (target && c == '%'))
      *out += '\\';
    *out += c;
  }
  return true;
}

}  // namespace

void DependencyLine(const std::string& source, const SourceChecked& checked,
                    DirectoryListings* listings, Reporter* reporter, std::string* line) {
  std::string target, name;
  line->clear();
  const std::string& on_disk = checked.path.empty() ? source : checked.path;
  if (!MakeName(DisplayFileOf(on_disk, listings), true, &target) ||
      !MakeName(on_disk, false, &name))
    return;
  *line = target + ": " + name;
  for (const SourceChecked::Include& include : checked.includes) {
    if (MakeName(include.path, false, &name)) {
      *line += ' ' + name;
      continue;
    }
    reporter->Warn(source, Diagnostic{include.line, include.column, Warning::kIncludePath,
                                      "include file \"" + Printable(include.path) +
                                          "\" is left out of the dependency line: make cannot "
                                          "take its name"});
  }
}
