#include "platform/file_watch.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdio.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "test_helpers.h"

namespace {

// Waits in poll() as a program does, until the watch tells of a change or
// a generous time has passed.
bool ChangeSeen(FileWatch* watch) {
  for (int waited = 0; waited < 10000; waited += FileWatch::kPollMs) {
    struct pollfd p = {watch->fd(), POLLIN, 0};
    poll(&p, watch->fd() >= 0 ? 1 : 0, FileWatch::kPollMs);
    if (watch->Changed()) return true;
  }
  return false;
}

const char* WayName(FileWatch::Way way) {
  return way == FileWatch::Way::kNotified ? "notified" : "looked at";
}

}  // namespace

// Every way an editor or a shell changes a file is seen, by both ways of
// watching: in place, replaced by a rename, deleted, made anew, and made
// where it was not before, also in a folder that was not there.
TEST(FileWatch, EveryWayAFileChangesIsSeen) {
  const struct {
    const char* what;
    const char* watched;  // below the folder
    std::function<void(const TempDir&)> change;
  } cases[] = {
      {"written in place", "a.src", [](const TempDir& d) { d.Write("a.src", "two, longer"); }},
      {"replaced by a rename", "a.src",
       [](const TempDir& d) {
         d.Write("a.src.new", "two");
         rename((d / "a.src.new").c_str(), (d / "a.src").c_str());
       }},
      {"deleted", "a.src", [](const TempDir& d) { unlink((d / "a.src").c_str()); }},
      {"made where it was not", "new.inc", [](const TempDir& d) { d.Write("new.inc", "x"); }},
      {"made in another letter case", "NEW.INC", [](const TempDir& d) { d.Write("new.inc", "x"); }},
      {"in a folder made later", "sub/b.inc",
       [](const TempDir& d) {
         mkdir((d / "sub").c_str(), 0755);
         d.Write("sub/b.inc", "x");
       }},
      {"in a folder", "in/c.inc", [](const TempDir& d) { d.Write("in/c.inc", "two, longer"); }},
  };
  for (FileWatch::Way way : {FileWatch::Way::kNotified, FileWatch::Way::kLooking}) {
    for (const auto& c : cases) {
      TempDir dir;
      dir.Write("a.src", "one");
      dir.Write("other", "one");
      mkdir((dir / "in").c_str(), 0755);
      dir.Write("in/c.inc", "one");
      FileWatch watch(way);
      watch.Watch({dir / c.watched, dir / "other"});
      EXPECT_FALSE(watch.Changed()) << WayName(way) << ", " << c.what;
      c.change(dir);
      EXPECT_TRUE(ChangeSeen(&watch)) << WayName(way) << ", " << c.what;
      EXPECT_FALSE(watch.Changed()) << WayName(way) << ", " << c.what;
    }
  }
}

// A file beside the watched ones, in their folder, is no change; and a
// file that stays watched keeps a change that came before the new list,
// as one that came while the files were read.
TEST(FileWatch, OnlyTheWatchedFilesCountAndAChangeBeforeANewListIsKept) {
  for (FileWatch::Way way : {FileWatch::Way::kNotified, FileWatch::Way::kLooking}) {
    TempDir dir;
    dir.Write("a.src", "one");
    dir.Write("b.inc", "one");
    FileWatch watch(way);
    watch.Watch({dir / "a.src"});
    dir.Write("beside", "x");
    dir.Write("b.inc", "two, longer");
    if (way == FileWatch::Way::kNotified) {
      EXPECT_GE(watch.fd(), 0);
      EXPECT_EQ(watch.wait_ms(), -1);
      EXPECT_FALSE(watch.Changed()) << WayName(way);
    } else {
      EXPECT_EQ(watch.fd(), -1);
      EXPECT_EQ(watch.wait_ms(), FileWatch::kPollMs);
      EXPECT_FALSE(watch.Changed()) << WayName(way);
    }
    dir.Write("a.src", "two, longer");
    watch.Watch({dir / "a.src", dir / "b.inc"});
    EXPECT_TRUE(ChangeSeen(&watch)) << WayName(way);
    // No longer watched.
    watch.Watch({dir / "b.inc"});
    dir.Write("a.src", "three, longer still");
    dir.Write("b.inc", "three, longer still");
    EXPECT_TRUE(ChangeSeen(&watch)) << WayName(way);
    EXPECT_FALSE(watch.Changed()) << WayName(way);
  }
}
