#include "platform/output_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fatal.h"
#include "platform/file_system.h"
#include "platform/io_failure.h"

namespace {

// One output a run; kept where the signal handler can reach it.
char g_temp_path[PATH_MAX + 16];
char g_target_path[PATH_MAX];
volatile sig_atomic_t g_pending = 0;

// A long file name is cut in the temporary name, which must stay a name the
// file system takes.
constexpr size_t kMaxTempBase = 200;

// An existing file is opened without O_CREAT: in a sticky directory that
// flag would refuse another user's file that this user may write. Opening
// does not block, so that a FIFO without a reader fails (ENXIO) instead of
// waiting for ever; writing then waits as it should.
bool OpenDirectly(const char* path, bool exists, int* fd, int* error) {
  int f = open(path, O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK | (exists ? 0 : O_CREAT), 0666);
  int flags = f < 0 ? -1 : fcntl(f, F_GETFL);
  if (flags < 0 || fcntl(f, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    *error = errno;
    if (f >= 0) close(f);
    return false;
  }
  *fd = f;
  return true;
}

// The length of the target's directory, with its last "/"; 0 for the
// current directory.
size_t TargetDirLength() {
  const char* slash = strrchr(g_target_path, '/');
  return slash ? static_cast<size_t>(slash - g_target_path) + 1 : 0;
}

// As many links in a row as the system follows.
constexpr int kMaxLinks = 40;

// The path to rename over: a symbolic link stays a link to the new file. A
// link to a file that does not exist yet leads, through any further links,
// to the name under which that file is made.
bool FindTarget(const char* path, bool exists) {
  if (exists) return realpath(path, g_target_path) != nullptr;
  size_t n = strlen(path);
  if (n >= sizeof g_target_path) return false;
  memcpy(g_target_path, path, n + 1);
  for (int links = 0; links < kMaxLinks; ++links) {
    struct stat st;
    if (lstat(g_target_path, &st) != 0) return errno == ENOENT;
    if (!S_ISLNK(st.st_mode)) return false;
    char to[PATH_MAX];
    ssize_t len = readlink(g_target_path, to, sizeof to);
    if (len <= 0 || static_cast<size_t>(len) == sizeof to) return false;
    // A relative link is read from the link's own directory.
    size_t dir_len = to[0] == '/' ? 0 : TargetDirLength();
    if (dir_len + static_cast<size_t>(len) >= sizeof g_target_path) return false;
    memcpy(g_target_path + dir_len, to, static_cast<size_t>(len));
    g_target_path[dir_len + static_cast<size_t>(len)] = '\0';
  }
  return false;
}

// The status of the target's directory, where the temporary file is made;
// false, with the errno value, when there is no such directory.
bool StatTargetDirectory(struct stat* dir, int* error) {
  char path[PATH_MAX];
  size_t dir_len = TargetDirLength();
  memcpy(path, dir_len > 0 ? g_target_path : ".", dir_len > 0 ? dir_len : 1);
  path[dir_len > 0 ? dir_len : 1] = '\0';
  if (stat(path, dir) != 0) {
    *error = errno;
    return false;
  }
  if (!S_ISDIR(dir->st_mode)) {
    *error = ENOTDIR;
    return false;
  }
  return true;
}

// Whether this user may rename a file over the existing target `st` in
// `dir`: in a sticky directory, such as /tmp, only the file's owner, the
// directory's owner and root may.
bool MayRenameOver(const struct stat& st, const struct stat& dir) {
  uid_t me = geteuid();
  return !(dir.st_mode & S_ISVTX) || me == 0 || me == st.st_uid || me == dir.st_uid;
}

// ".NAME.XXXXXX" in the target's directory.
bool MakeTempTemplate() {
  size_t dir_len = TargetDirLength();
  const char* base = g_target_path + dir_len;
  size_t base_len = strlen(base);
  if (base_len > kMaxTempBase) base_len = kMaxTempBase;
  int n = snprintf(g_temp_path, sizeof g_temp_path, "%.*s.%.*s.XXXXXX", static_cast<int>(dir_len),
                   g_target_path, static_cast<int>(base_len), base);
  return n > 0 && static_cast<size_t>(n) < sizeof g_temp_path;
}

// The unfinished output goes however the run ends.
class OutputDiscarder : public CleanupHook {
 public:
  void CleanUp() override { DiscardOutputFile(); }
};
OutputDiscarder g_output_discarder;

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool CreateOutputFile(std::string_view name, int* fd, int* error, DirectoryListings* listings) {
  // A name that no file can have ends the run here, before any work.
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    *error = ENOENT;
    return false;
  }
  if (name.size() >= kMaxPath) {
    *error = ENAMETOOLONG;
    return false;
  }
  char path[kMaxPath];
  Lookup found = FindDosPath(name, path, listings);
  if (found == Lookup::kPathNotFound) {
    *error = ENOENT;
    return false;
  }
  // A name found that leads nowhere is a link to a file still to be made.
  struct stat st;
  bool exists = found == Lookup::kFound && stat(path, &st) == 0;
  if (exists && (!S_ISREG(st.st_mode) || st.st_nlink > 1))
    return OpenDirectly(path, exists, fd, error);
  if (!FindTarget(path, exists) || !MakeTempTemplate())
    return OpenDirectly(path, exists, fd, error);
  struct stat dir;
  if (!StatTargetDirectory(&dir, error)) return false;
  if (exists) {
    // A rename asks the directory, not the file: a file this user may not
    // write is refused here, as opening it for writing would refuse it.
    if (faccessat(AT_FDCWD, g_target_path, W_OK, AT_EACCESS) != 0) {
      *error = errno;
      return false;
    }
    if (!MayRenameOver(st, dir)) return OpenDirectly(path, exists, fd, error);
  }
  AddCleanupHook(&g_output_discarder);
  int f = mkostemp(g_temp_path, O_CLOEXEC);
  // A directory that takes no new file may still hold a file that can be
  // written: that one is written in place.
  if (f < 0) return OpenDirectly(path, exists, fd, error);
  g_pending = 1;
  if (exists) {
    // Keeping the owner works only for the owner or root; the mode always.
    int ignored = fchown(f, st.st_uid, st.st_gid);
    (void)ignored;
    fchmod(f, st.st_mode & 07777);
  } else {
    fchmod(f, NewFileMode());
  }
  *fd = f;
  return true;
}

void CommitOutputFile() {
  if (!g_pending) return;
  if (rename(g_temp_path, g_target_path) != 0)
    IoFailed(errno, IoDirection::kWrite, "CloseFile", g_target_path);
  g_pending = 0;
}

bool OutputIsTemporary() { return g_pending != 0; }

void DiscardOutputFile() {
  if (!g_pending) return;
  g_pending = 0;
  unlink(g_temp_path);
}
