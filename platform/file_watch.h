// Tells when files change on disk: written in place, replaced by a rename
// as editors save, deleted, or created again. Through inotify where the
// platform has it, on each file's folder, so that a file replaced or made
// anew is seen as one written in place is; a file whose folder inotify
// cannot watch, and every file where there is no inotify, is looked at
// every kPollMs instead: its mtime, size and inode. Either way a name is
// the file that KORVA finds by it, in any letter case.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <string>
#include <vector>

class FileWatch {
 public:
  static constexpr int kPollMs = 200;

  // kLooking looks at the files alone, as where there is no inotify.
  enum class Way { kNotified, kLooking };
  explicit FileWatch(Way way = Way::kNotified);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Watches the files at `paths` from now on, in place of those before; a
  // change to one that was watched before and is still, since the last
  // Changed(), is not lost.
  void Watch(const std::vector<std::string>& paths);

  // The descriptor that is readable once a change may have come, for
  // poll(); -1 when there is none.
  int fd() const { return fd_; }
  // How long a poll() may wait before Changed() is to be asked: kPollMs
  // while a file is looked at, -1 (no end) while all are notified.
  int wait_ms() const { return looked_.empty() ? -1 : kPollMs; }

  // Whether a watched file changed since the last call; never waits.
  bool Changed();

 private:
  // A file as looked at: what tells that it changed.
  struct Look {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime = {0, 0};
    bool operator==(const Look& o) const;
  };
  struct Looked {
    std::string path;
    Look look;
  };
  // A folder that inotify watches, and the names in it that are watched.
  struct Folder {
    int wd;
    std::string path;
    std::vector<std::string> names;
  };

  static Look LookAt(const std::string& path);
  bool Notified(const std::vector<std::string>& paths);
  bool LookedChanged();

  int fd_ = -1;
  std::vector<Folder> folders_;
  std::vector<Looked> looked_;
};
