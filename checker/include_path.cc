#include "checker/include_path.h"

#include <stdlib.h>
#include <sys/stat.h>

#include "platform/file_system.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Whether `path` is `dir` or lies below it.
bool Under(const std::string& path, const std::string& dir) {
  // The root needs its own case: in "/etc" the byte after "/" is 'e', not a slash.
  if (dir == "/") return true;
  return path.starts_with(dir) && (path.size() == dir.size() || path[dir.size()] == '/');
}

// Whether a ".." of the name climbs above where it starts.
bool GoesAbove(std::string_view name) {
  long depth = 0;
  size_t i = 0;
  while (i < name.size()) {
    size_t end = i;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    std::string_view part = name.substr(i, end - i);
    if (part == "..") {
      // a/../b goes 1, 0, 1 and stays inside; a/../../b reaches -1 and has climbed out, whatever
      // follows.
      if (--depth < 0) return true;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    i = end + 1;
  }
  return false;
}

// The path that `name` leads to, links followed; empty when there is none.
std::string RealPath(std::string_view name, DirectoryListings* listings = nullptr) {
  char path[kMaxPath];
  if (FindDosPath(name, path, listings) != Lookup::kFound) return std::string();
  char* real = realpath(path, nullptr);
  if (!real) return std::string();
  std::string result = real;
  free(real);
  return result;
}

}  // namespace

std::string OutsideTheBoard(std::string_view name, DirectoryListings* listings) {
  std::string real = RealPath(name, listings);
  for (const char* system : {"/proc", "/sys", "/dev"})
    if (!real.empty() && Under(real, system)) return std::string("is in ") + system;
  struct stat st;
  if (!real.empty() && stat(real.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)))
    return "is a device";
  if (!name.empty() && IsSeparator(name[0])) return "is named by an absolute path";
  if (GoesAbove(name)) return "goes above the current directory";
  // Found again each time: a server checks each screen in its own folder.
  std::string board = RealPath(".");
  if (!real.empty() && !board.empty() && !Under(real, board))
    return "leads outside the current directory through a link";
  return std::string();
}
