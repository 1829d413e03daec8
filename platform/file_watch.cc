#include "platform/file_watch.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "base/ascii.h"
#include "platform/file_system.h"

#ifdef __linux__
#include <sys/inotify.h>
#endif

namespace {

// "a/b.src" is the folder "a" and the name "b.src"; "b.src" is in ".".
void SplitPath(const std::string& path, std::string* folder, std::string* name) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    *folder = ".";
    *name = path;
    return;
  }
  *folder = slash == 0 ? "/" : path.substr(0, slash);
  *name = path.substr(slash + 1);
}

#ifdef __linux__
// A file in the folder written, made, renamed or deleted, or the folder
// itself gone.
constexpr uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE |
                                   IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                   IN_ONLYDIR;
#endif

}  // namespace

bool FileWatch::Look::operator==(const Look& o) const {
  return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
         mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
}

FileWatch::FileWatch(Way way) {
#ifdef __linux__
  if (way == Way::kNotified) fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
#else
  (void)way;
#endif
}

FileWatch::~FileWatch() {
  if (fd_ >= 0) close(fd_);
}

FileWatch::Look FileWatch::LookAt(const std::string& path) {
  Look look;
  char found[kMaxPath];
  struct stat st;
  if (FindDosPath(path, found) != Lookup::kFound || stat(found, &st) != 0) return look;
  look.exists = true;
  look.dev = st.st_dev;
  look.ino = st.st_ino;
  look.size = st.st_size;
  look.mtime = st.st_mtim;
  return look;
}

void FileWatch::Watch(const std::vector<std::string>& paths) {
  std::vector<Folder> folders;
  std::vector<Looked> looked;
  for (const std::string& path : paths) {
    std::string folder, name;
    SplitPath(path, &folder, &name);
    int wd = -1;
#ifdef __linux__
    if (fd_ >= 0) wd = inotify_add_watch(fd_, folder.c_str(), kFolderEvents);
#endif
    if (wd >= 0) {
      Folder* same = nullptr;
      for (Folder& f : folders) same = f.wd == wd ? &f : same;
      if (same)
        same->names.push_back(name);
      else
        folders.push_back({wd, folder, {name}});
      continue;
    }
    // A file looked at before keeps the look it had, so that a change
    // since is seen.
    Looked file = {path, LookAt(path)};
    for (const Looked& before : looked_)
      if (before.path == path) file.look = before.look;
    looked.push_back(file);
  }
#ifdef __linux__
  for (const Folder& before : folders_) {
    bool kept = false;
    for (const Folder& f : folders) kept |= f.wd == before.wd;
    if (!kept) inotify_rm_watch(fd_, before.wd);
  }
#endif
  folders_ = std::move(folders);
  looked_ = std::move(looked);
}

bool FileWatch::LookedChanged() {
  bool changed = false;
  for (Looked& file : looked_) {
    Look now = LookAt(file.path);
    if (now == file.look) continue;
    file.look = now;
    changed = true;
  }
  return changed;
}

bool FileWatch::Changed() {
  bool changed = LookedChanged();
#ifdef __linux__
  if (fd_ < 0) return changed;
  alignas(inotify_event) char events[4096];
  for (;;) {
    ssize_t n = read(fd_, events, sizeof events);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      // Events were lost: any file may have changed.
      if (event->mask & IN_Q_OVERFLOW) changed = true;
      const Folder* folder = nullptr;
      for (const Folder& f : folders_) folder = f.wd == event->wd ? &f : folder;
      if (!folder) continue;
      // The folder itself went, and its files with it.
      if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) changed = true;
      if (event->len == 0) continue;
      // Names are found in any letter case, as KORVA finds them: a file made
      // anew under another case is the same file to the compile.
      for (const std::string& name : folder->names) changed |= SameIgnoringCase(name, event->name);
    }
  }
#endif
  return changed;
}
