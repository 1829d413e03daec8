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

// note [links to the output]
// A symbolic link as the output is followed only to a file that exists, as
// the system follows it: that file is replaced, and the link stays a link to
// it. A link that leads to no file is refused (EEXIST, as open() with O_EXCL
// refuses it) and never followed to make a file elsewhere: a link planted
// where an output is to be made, such as a name that korvacheck suggests,
// would otherwise have the run create a file of its choosing anywhere that
// the user may write.

namespace {

// One output a run; kept where the signal handler can reach it.
char g_temp_path[PATH_MAX + 16];
char g_target_path[PATH_MAX];
// What the unfinished output is: a temporary file, renamed over the target
// when the run ends well, or a new file made under its own name, which is
// kept then. A failure removes either.
enum Pending : sig_atomic_t { kNothing, kTemporary, kCreated };
volatile sig_atomic_t g_pending = kNothing;
// The file that the output replaces and the one that it writes.
FileId g_replaced_id;
FileId g_written_id;

// A long file name is cut in the temporary name, which must stay a name the
// file system takes.
constexpr size_t kMaxTempBase = 200;

// An existing file is opened without O_CREAT: in a sticky directory that
// flag would refuse another user's file that this user may write. A new one
// is made with O_EXCL, which follows no symbolic link put in its place since
// the name was looked at. Opening does not block, so that a FIFO without a
// reader fails (ENXIO) instead of waiting for ever; writing then waits as it
// should.
bool OpenDirectly(const char* path, bool exists, int* fd, int* error) {
  int f = open(path, O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK | (exists ? 0 : O_CREAT | O_EXCL),
               0666);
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

// Whether the entry `path`, which stat() could not follow, is there at all;
// false, with the errno value, when it is and cannot be written. See note
// [links to the output].
bool EntryIsMissing(const char* path, int stat_error, int* error) {
  struct stat st;
  if (stat_error == ENOENT && lstat(path, &st) != 0 && errno == ENOENT) return true;
  // A link that leads to no file is refused as O_EXCL refuses it.
  *error = stat_error == ENOENT ? EEXIST : stat_error;
  return false;
}

// The path to rename over: a symbolic link stays a link to the new file,
// which replaces the file `st` that the system follows the link to. False
// when there is none to be had, or the links changed since.
bool FindTarget(const char* path, bool exists, const struct stat& st) {
  if (!exists) {
    size_t n = strlen(path);
    if (n >= sizeof g_target_path) return false;
    memcpy(g_target_path, path, n + 1);
    return true;
  }
  // realpath() reads each link itself, where the system may refuse to
  // follow one (a link of another user's in a sticky directory): the file it
  // finds must be the one that stat() reached.
  struct stat target;
  return realpath(path, g_target_path) != nullptr && stat(g_target_path, &target) == 0 &&
         target.st_dev == st.st_dev && target.st_ino == st.st_ino;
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

// The output `f`, created under the name `path` (a temporary file when
// `pending` is kTemporary), replacing the file `replaced`.
bool OutputOpened(int f, const char* path, Pending pending, const FileId& replaced, int* fd) {
  g_replaced_id = replaced;
  g_written_id = DescriptorFileId(f);
  if (pending == kCreated) {
    size_t n = strlen(path);
    if (n >= sizeof g_temp_path) n = sizeof g_temp_path - 1;
    memcpy(g_temp_path, path, n);
    g_temp_path[n] = '\0';
    AddCleanupHook(&g_output_discarder);
  }
  g_pending = pending;
  *fd = f;
  return true;
}

// Opens the output `path` in place; a new file is removed again when the
// run fails.
bool OpenInPlace(const char* path, bool exists, const FileId& replaced, int* fd, int* error) {
  int f;
  if (!OpenDirectly(path, exists, &f, error)) return false;
  return OutputOpened(f, path, exists ? kNothing : kCreated, replaced, fd);
}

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
  struct stat st;
  bool exists = stat(path, &st) == 0;
  if (!exists && !EntryIsMissing(path, errno, error)) return false;
  FileId replaced = exists ? FindFileId(path) : FileId();
  if (exists && (!S_ISREG(st.st_mode) || st.st_nlink > 1))
    return OpenInPlace(path, exists, replaced, fd, error);
  if (!FindTarget(path, exists, st) || !MakeTempTemplate())
    return OpenInPlace(path, exists, replaced, fd, error);
  struct stat dir;
  if (!StatTargetDirectory(&dir, error)) return false;
  if (exists) {
    // A rename asks the directory, not the file: a file this user may not
    // write is refused here, as opening it for writing would refuse it.
    if (faccessat(AT_FDCWD, g_target_path, W_OK, AT_EACCESS) != 0) {
      *error = errno;
      return false;
    }
    if (!MayRenameOver(st, dir)) return OpenInPlace(path, exists, replaced, fd, error);
  }
  AddCleanupHook(&g_output_discarder);
  int f = mkostemp(g_temp_path, O_CLOEXEC);
  // A directory that takes no new file may still hold a file that can be
  // written: that one is written in place.
  if (f < 0) return OpenInPlace(path, exists, replaced, fd, error);
  if (exists) {
    // Keeping the owner works only for the owner or root; the mode always.
    int ignored = fchown(f, st.st_uid, st.st_gid);
    (void)ignored;
    fchmod(f, st.st_mode & 07777);
  } else {
    fchmod(f, NewFileMode());
  }
  return OutputOpened(f, g_temp_path, kTemporary, replaced, fd);
}

void CommitOutputFile() {
  if (g_pending == kTemporary && rename(g_temp_path, g_target_path) != 0)
    IoFailed(errno, IoDirection::kWrite, "CloseFile", g_target_path);
  g_pending = kNothing;
}

bool OutputIsTemporary() { return g_pending == kTemporary; }

bool DiscardOutputFile() {
  if (g_pending == kNothing) return false;
  g_pending = kNothing;
  unlink(g_temp_path);
  return true;
}

bool OutputIsATerminal(std::string_view name) {
  char path[kMaxPath];
  struct stat st;
  if (name.size() >= kMaxPath || FindDosPath(name, path) != Lookup::kFound ||
      stat(path, &st) != 0 || !S_ISCHR(st.st_mode))
    return false;
  // Only the terminal itself can tell; the run opens it to write anyway.
  int f = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (f < 0) return false;
  bool terminal = isatty(f);
  close(f);
  return terminal;
}

FileId StandardOutputFileId() {
  struct stat st;
  return fstat(1, &st) == 0 && S_ISREG(st.st_mode) ? DescriptorFileId(1) : FileId();
}

std::array<FileId, 2> RunOutputIds() {
  if (g_written_id.valid) return {g_replaced_id, g_written_id};
  return {StandardOutputFileId(), FileId()};
}
