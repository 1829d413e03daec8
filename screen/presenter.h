// Where a preview goes: a terminal, a web page or plain text. The player
// tells it, screen by screen, what a caller sees.
//
// A screen runs from the start of a file or a clear screen to the next clear
// screen or the end of the file. Rows count from the first row of the screen,
// so that the rows that scrolled off its top come first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "art/sauce.h"
#include "screen/screen.h"

enum class StopKind { kPause, kMore };

// Something that happened at a cell and leaves no character: the BBS waited
// for a key there, or rang the bell.
enum class MarkKind { kPause, kMore, kBell };
struct Mark {
  MarkKind kind;
  int64_t row;  // from the first row of the screen, scrolled-off rows included
  int column;
};

// How a screen ended.
enum class ScreenEnd { kClear, kFileEnd };

class Presenter {
 public:
  virtual ~Presenter() = default;

  virtual void FileBegins(std::string_view name) = 0;
  // The file's SAUCE record, when it has one: who made it and when.
  virtual void FileInfo(const SauceRecord& /*record*/) {}
  // A row scrolled off the top of the screen; it will not change again.
  virtual void RowScrolled(const ScreenRow& row) = 0;
  virtual void Marked(const Mark& mark) = 0;
  // The BBS shows its prompt, which is on `screen`, and waits for a key.
  // False: the caller declines to see the rest of the file.
  virtual bool Stop(const Screen& screen, StopKind kind) = 0;
  // How many bytes at a time the screen takes while the presenter paces
  // them, as a caller's modem carries them; 0: it does not pace them.
  virtual size_t PaceSlice() const { return 0; }
  // While it paces them: `bytes` more bytes have reached `screen`. False:
  // the caller declines to see the rest of the file.
  virtual bool Arrived(const Screen& /*screen*/, size_t /*bytes*/) { return true; }
  // The screen as it stood last, before it is cleared or the file ends.
  virtual void ScreenEnds(const Screen& screen, ScreenEnd end) = 0;
  virtual void FileEnds() = 0;
  // The last file has ended: what the output needs to be complete.
  virtual void Finish() {}
};
